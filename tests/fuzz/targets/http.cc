// The update server's response, whose parts are the pieces in which it arrives, and the index.

#include <algorithm>

#include "tests/fuzz/fuzz.h"
#include "update/net/http_message.h"
#include "update/net/index.h"

namespace {

constexpr size_t kLimit = 4096;

void ReadIndex(ByteSpan file) {
  const UPDATE_INDEX_ENTRY entry = AnalyzeIdx(file).newest;
  const auto lines = [](const std::string& request) { return std::ranges::count(request, '\r'); };
  // The path and the name come from the index, and a line break in them could add a header. The
  // request for "/" shows how many lines are normal. Refusing to build a request is fine too.
  if (const auto request = BuildGetRequest("host", entry.ROMPath + "/" + entry.Name)) {
    fuzz::Require(lines(*request) == lines(*BuildGetRequest("host", "/")),
                  "the index adds no line to the request");
  }
}

}  // namespace

std::vector<fuzz::Bytes> fuzz::Seeds() {
  // One entry has backslashes and ends its lines with \r\n, the other has slashes and a bare \n,
  // so the seed covers both styles.
  const std::string_view index =
      "<version> 0810\r\n<release-date> 01/01/2019\r\n<path> \\pub\\A.zip\r\n"
      "<version> 0900\n<release-date> 28/02/2019\n<path> /pub/B.zip\n";
  const std::string header =
      "HTTP/1.1 200 OK\r\nServer: x\r\nContent-Length: " + std::to_string(index.size()) +
      "\r\n\r\n";
  return {Join({BytesOf(header), BytesOf(index)})};
}

void fuzz::Run(ByteSpan input) {
  // Reads the raw input as an index too, so that the index parser is reached without a valid
  // response around it.
  ReadIndex(input);

  HttpResponse response(kLimit);
  for (const Bytes& piece : Split(input)) {
    for (ByteSpan rest = piece; !rest.empty() && !response.complete();) {
      // A piece that is larger than the room goes in over several turns. A count of zero would
      // repeat this loop forever.
      const size_t count = CopyBytes(response.Room(), rest);
      Require(count != 0, "there is room until the response is complete");
      if (!response.Advance(count)) return;
      rest = rest.subspan(count);
    }
  }
  Require(response.body_size() <= kLimit, "the limit holds");
  if (response.complete()) ReadIndex(response.TakeBody().bytes());
}
