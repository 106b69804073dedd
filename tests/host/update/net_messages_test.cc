// What the update server and the name server may send.

#include <gmock/gmock.h>
#include <zlib.h>

#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/index.h"
#include "update/net/transport.h"
#include "update/net/zip.h"

namespace {

using namespace std::string_literals;
using Bytes = std::vector<uint8_t>;

constexpr EFI_IPv4_ADDRESS kServer = {10, 1, 2, 3};

TEST(Address, IsFourDecimalOctets) {
  EXPECT_EQ(ParseIp4Address(u" 10.1.2.003\r\n"), kServer);
  for (const char16_t* text :
       {u"10.1.2.256", u"10.1.2", u"10.1.2.3.4", u"10..2.3", u"10.1.2.3x", u""})
    EXPECT_FALSE(ParseIp4Address(text));
}

TEST(Dns, AsksForAnAddressLabelByLabel) {
  const std::string expected = "\x12\x34\1\0\0\1\0\0\0\0\0\0\1a\2bc\0\0\1\0\1"s;
  EXPECT_TRUE(SameBytes(*BuildDnsQuery(0x1234, "a.bc"), BytesOf(expected)));
  const std::string label(31, 'x');
  for (const std::string& name :
       {""s, "a..b"s, label + "x", label + "." + label + "." + label + "." + label})
    EXPECT_FALSE(BuildDnsQuery(1, name)) << name;
}

TEST(Dns, TakesTheFirstAddressOfAMatchingAnswer) {
  const Bytes query = *BuildDnsQuery(0x1234, "a.bc");
  const std::string question = "\1a\2bc\0\0\1\0\1"s;
  const std::string alias = "\1a\2bc\0\0\5\0\1\0\0\0\0\0\3\1z\0"s;
  const std::string short_address = "\xC0\x0C\0\1\0\1\0\0\0\0\0\2\x09\x09"s;
  const std::string address = "\xC0\x0C\0\1\0\1\0\0\0\0\0\4\x0A\1\2\3"s;
  const std::string good =
      "\x12\x34\x81\x80\0\1\0\3\0\0\0\0"s + question + alias + short_address + address;
  EXPECT_EQ(DNSParseResponse(query, BytesOf(good)), kServer);

  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_FALSE(DNSParseResponse(query, BytesOf(good).first(size))) << size;
  const std::pair<size_t, char> damage[] = {{1, 0x35}, {2, 0x01}, {3, 0},
                                            {5, 2},    {7, 0},    {13, 'b'}};
  for (const auto& [offset, value] : damage) {
    std::string bad = good;
    bad[offset] = value;
    EXPECT_FALSE(DNSParseResponse(query, BytesOf(bad))) << offset;
  }
}

// The body, or nothing when the response is refused or incomplete.
std::optional<std::string> Receive(std::string_view text, size_t piece_size) {
  HttpResponse response(100);
  while (!text.empty() && !response.complete()) {
    const size_t count = CopyBytes(response.Room(), BytesOf(text.substr(0, piece_size)));
    if (!response.Advance(count)) return std::nullopt;
    text.remove_prefix(count);
  }
  if (!response.complete()) return std::nullopt;
  const Buffer body = response.TakeBody();
  return std::string(body.begin(), body.end());
}

TEST(Http, TakesExactlyTheAnnouncedBodyInPiecesOfAnySize) {
  const std::string ok = "HTTP/1.1 200 OK\r\n";
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {ok + "content-length:  5\r\nServer: x\r\n\r\nhello, and more", "hello"},
      {ok + "Content-Length: 0\r\n\r\n", ""},
      {ok + "Content-Length: 9\r\n\r\nshort", std::nullopt},
      {ok + "Content-Length: 101\r\n\r\n" + std::string(101, 'x'), std::nullopt},
      {ok + "Content-Length: -1\r\n\r\nx", std::nullopt},
      {ok + "X: Content-Length: 1\r\n\r\nContent-Length: 1\r\n", std::nullopt},
      {ok + "X: " + std::string(5000, 'x') + "\r\nContent-Length: 0\r\n\r\n", std::nullopt},
      {"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", std::nullopt},
      {"SSH-2.0 200\r\nContent-Length: 0\r\n\r\n", std::nullopt},
  };
  for (const auto& [text, body] : cases) {
    for (const size_t piece_size : {1, 7, 10'000})
      EXPECT_EQ(Receive(text, piece_size), body) << text;
  }
}

TEST(Http, RefusesAPathThatWouldLeaveTheRequestLine) {
  EXPECT_EQ(BuildGetRequest("h", "/a.zip"),
            "GET /a.zip HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: h\r\n"
            "Connection: Keep-Alive\r\n\r\n");
  EXPECT_FALSE(BuildGetRequest("h", "/a\rCookie: x"));
  EXPECT_FALSE(BuildGetRequest("h", std::string(1000, 'a')));
}

TEST(Index, OffersTheFirstOfTheHighestCompleteVersions) {
  const std::string_view text =
      "<version> 0810\r\n<release-date> 01/01/2019\r\n<path> \\pub\\old\\A.zip\r\n"
      "<version> 9999\r\n<release-date> 01/01/2020\r\n"
      "<version>\t0900\r\nA note.\r\n<release-date> 28/02/2019\r\n<path> /pub/dir/B.zip\n"
      "<version> 900\r\n<release-date> 01/03/2019\r\n<path> \\pub\\C.zip\r\n"
      "<version> 9998\r\n<release-date> 01/01/2020\r\n<path> nowhere\r\n";
  const UpdateIndex index = AnalyzeIdx(BytesOf(text));
  EXPECT_EQ(index.count, 3u);
  EXPECT_THAT(index.newest, testing::FieldsAre("B.zip", 900, 19, 2, 28, "/pub/dir"));
  EXPECT_EQ(AnalyzeIdx({}).newest.Version, UPDATE_INDEX_ENTRY::kNoVersion);
}

TEST(Zip, UnpacksOnlyAnIntactFirstMember) {
  const std::string_view content = "image";
  const Bytes stored_block = {1, 5, 0, 0xFA, 0xFF, 'i', 'm', 'a', 'g', 'e'};
  ByteWriter out;
  out.U32(Signature("PK\3\4"))
      .U16(20)
      .U16(0)
      .U16(8)
      .U32(0)
      .U32(crc32_z(0, BytesOf(content).data(), content.size()));
  const Bytes good = out.U32(10).U32(5).U16(1).U16(2).U8('A').Zeros(2).Bytes(stored_block).Take();

  ZipMember member;
  ASSERT_EQ(UnzipRom(good, 5, member), EFI_SUCCESS);
  EXPECT_EQ(member.name, u"A");
  EXPECT_TRUE(SameBytes(member.content.bytes(), BytesOf(content)));
  EXPECT_EQ(UnzipRom(good, 4, member), EFI_VOLUME_CORRUPTED);

  const struct {
    size_t offset;
    uint8_t value;
    EFI_STATUS status;
  } cases[] = {
      {0, 'X', EFI_VOLUME_CORRUPTED},    // Signature
      {8, 0, EFI_VOLUME_CORRUPTED},      // Method
      {18, 11, EFI_VOLUME_CORRUPTED},    // More compressed bytes than came
      {22, 4, EFI_VOLUME_CORRUPTED},     // Unpacks to more than it says
      {22, 6, EFI_VOLUME_CORRUPTED},     // And to less
      {27, 0xFF, EFI_VOLUME_CORRUPTED},  // Name past the end
      {40, 'X', EFI_CRC_ERROR},
  };
  for (const auto& [offset, value, status] : cases) {
    Bytes bad = good;
    bad[offset] = value;
    EXPECT_EQ(UnzipRom(bad, 100, member), status) << offset;
  }
}

}  // namespace
