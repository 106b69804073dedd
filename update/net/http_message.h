// The HTTP/1.1 that the client speaks: GET, answered by 200 with a Content-Length.
#pragma once

#include <array>
#include <optional>

#include "platform/pool.h"

// Nothing when the path, which the server's index gave, could break out of the request line.
std::optional<std::string> BuildGetRequest(std::string_view host, std::string_view path);

// Takes a response in pieces of any size. The body is allocated once and received in place.
class HttpResponse {
 public:
  explicit HttpResponse(size_t max_body_size) : max_body_size_(max_body_size) {}

  // Where the next bytes go. Not empty before the response is complete or refused.
  MutableByteSpan Room();
  // Takes in `count` bytes that were put there. False when the response is refused.
  [[nodiscard]] bool Advance(size_t count);

  bool started() const { return header_size_ != 0; }
  bool complete() const { return body_ && received_ == body_.size(); }
  size_t body_size() const { return body_.size(); }
  size_t received() const { return received_; }
  Buffer TakeBody() { return std::move(body_); }

 private:
  static constexpr size_t kMaxHeaderSize = 4096;

  size_t max_body_size_;
  std::array<char, kMaxHeaderSize> header_;
  size_t header_size_ = 0;
  Buffer body_;
  size_t received_ = 0;
};
