#include "update/net/http_message.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxRequestSize = 1023;
constexpr uint64_t kStatusOk = 200;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kHeaderEnd = "\r\n\r\n";

bool IsControl(char character) {
  return static_cast<uint8_t>(character) < ' ' || character == 0x7F;
}

// The 200 of "HTTP/1.1 200 OK".
std::optional<uint64_t> GetResponseCode(std::string_view header) {
  constexpr size_t kOffset = 9;
  constexpr size_t kDigits = 3;
  if (!header.starts_with("HTTP/") || header.size() < kOffset + kDigits) return std::nullopt;
  return ParseUnsigned(header.substr(kOffset, kDigits));
}

// Only a field of that very name counts, so the words cannot be slipped into another one's value.
std::optional<uint64_t> ContentLength(std::string_view header) {
  constexpr std::string_view kName = "Content-Length:";
  for (size_t end = header.find(kLineEnd); end != std::string_view::npos;) {
    header.remove_prefix(end + kLineEnd.size());
    end = header.find(kLineEnd);
    const std::string_view line = header.substr(0, end);
    if (EqualsIgnoringCase(line.substr(0, kName.size()), kName)) {
      return ParseUnsigned(Trim(line.substr(kName.size())));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> BuildGetRequest(std::string_view host, std::string_view path) {
  std::string request = Format(
      "GET %a HTTP/1.1\r\n"
      "Accept: */*\r\n"
      "Accept-Encoding: gzip, deflate\r\n"
      "Host: %a\r\n"
      "Connection: Keep-Alive\r\n"
      "\r\n",
      path, host);
  if (std::ranges::any_of(path, IsControl) || request.size() > kMaxRequestSize) return std::nullopt;
  return request;
}

MutableByteSpan HttpResponse::Room() {
  return body_ ? body_.bytes().subspan(received_) : WritableBytesOf(header_).subspan(header_size_);
}

bool HttpResponse::Advance(size_t count) {
  if (count > Room().size()) return false;
  if (body_) {
    received_ += count;
    return true;
  }

  header_size_ += count;
  const std::string_view text(header_.data(), header_size_);
  const size_t end = text.find(kHeaderEnd);
  if (end == std::string_view::npos) return header_size_ < kMaxHeaderSize;

  const std::optional<uint64_t> length = ContentLength(text.substr(0, end));
  if (GetResponseCode(text) != kStatusOk || !length || *length > max_body_size_) return false;
  body_ = Buffer::Allocate(*length);
  received_ = CopyBytes(body_.bytes(), BytesOf(text.substr(end + kHeaderEnd.size())));
  return static_cast<bool>(body_);
}
