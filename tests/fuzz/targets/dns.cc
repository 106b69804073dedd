// A name server's answer.

#include "tests/fuzz/fuzz.h"
#include "update/net/dns_message.h"

using namespace std::string_literals;

std::vector<fuzz::Bytes> fuzz::Seeds() {
  // The header has the query's number, 0x1234, and announces one question and two answers. The `s`
  // literals keep the zero bytes within.
  const std::string header = "\x12\x34\x81\x80\0\1\0\2\0\0\0\0"s;
  const std::string question = "\1a\2bc\0\0\1\0\1"s;
  const std::string alias = "\1a\2bc\0\0\5\0\1\0\0\0\0\0\3\1z\0"s;
  // The name is a pointer to offset 12, the question's name right behind the header.
  const std::string address = "\xC0\x0C\0\1\0\1\0\0\0\0\0\4\x0A\1\2\3"s;
  return {Join({BytesOf(header + question + alias + address)})};
}

void fuzz::Run(ByteSpan response) {
  static const Bytes query = *BuildDnsQuery(0x1234, "a.bc");
  DNSParseResponse(query, response);
}
