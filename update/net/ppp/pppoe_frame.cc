#include "update/net/ppp/pppoe_frame.h"

#include <algorithm>

#include "platform/debug.h"
#include "update/net/ppp/packet.h"

namespace {

constexpr size_t kMaxTagsSize = 1484;
constexpr size_t kTagHeaderSize = 4;
constexpr size_t kLoggedBytes = 30;

// A PAP packet holds the password, and so does a rejection that quotes one.
bool MayHoldPassword(ByteSpan payload) {
  ByteReader in(payload);
  const auto protocol = static_cast<PppProtocol>(in.BigU16());
  const auto code = in.Read<ControlCode>();
  return protocol == PppProtocol::kPap || code == ControlCode::kCodeReject ||
         code == ControlCode::kProtocolReject;
}

}  // namespace

bool PppoeFrame::PPPOECheckFrame(ByteSpan bytes) {
  ByteReader in(bytes);
  const uint8_t version_and_type = in.U8();
  code = in.Read<PppoeCode>();
  session_id = in.BigU16();
  const uint16_t length = in.BigU16();
  payload = in.Bytes(length);
  if (version_and_type != kPppoeVersionAndType) {
    DebugPrint("Wrong Type: 0x%x\n", version_and_type);
    return false;
  }
  if (!in.ok()) DebugPrint("Wrong Length: %d\n", length);
  return in.ok();
}

SecretBytes PppoeFrame::PPPOEBuildFrame() const {
  ByteWriter header;
  header.Bytes(destination).Bytes(source).BigU16(ether_type);
  header.U8(kPppoeVersionAndType)
      .Write(code)
      .BigU16(session_id)
      .BigU16(static_cast<uint16_t>(payload.size()));
  SecretBytes frame(header.bytes().begin(), header.bytes().end());
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

void PppoeFrame::Log(const char* caller) const {
  DebugPrint("%a: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, Length=%04x\n",
             caller, ether_type, kPppoeVersionAndType, code, session_id, payload.size());
  if (MayHoldPassword(payload)) return;
  std::string dump;
  for (const uint8_t byte : payload.first(std::min(payload.size(), kLoggedBytes))) {
    dump += Format("%02x ", byte);
  }
  DebugPrint("data(first 30 bytes)= %a\n", dump);
}

std::optional<PppoeTags> PppoeTags::Parse(ByteSpan payload) {
  PppoeTags tags;
  for (ByteReader in(payload); !in.empty();) {
    const auto type = static_cast<PppoeTag>(in.BigU16());
    const ByteSpan value = in.Bytes(in.BigU16());
    if (!in.ok()) return std::nullopt;
    switch (type) {
      case PppoeTag::kEndOfList:
        return value.empty() ? std::optional(tags) : std::nullopt;
      case PppoeTag::kServiceName:
        tags.service_names.push_back(value);
        break;
      case PppoeTag::kConcentratorName:
        tags.concentrator_name = value;
        break;
      case PppoeTag::kHostUniq:
        tags.host_uniq = value;
        break;
      case PppoeTag::kCookie:
        tags.cookie = value;
        break;
      case PppoeTag::kServiceNameError:
        tags.error = "Service-Name-Error";
        break;
      case PppoeTag::kSystemError:
        tags.error = "AC-System-Error";
        break;
      case PppoeTag::kGenericError:
        tags.error = "Generic-Error";
        break;
    }
  }
  return tags;
}

bool PPPOEAddTag(ByteWriter& payload, PppoeTag type, ByteSpan value) {
  if (payload.size() + kTagHeaderSize + value.size() > kMaxTagsSize) return false;
  payload.BigU16(static_cast<uint16_t>(type))
      .BigU16(static_cast<uint16_t>(value.size()))
      .Bytes(value);
  return true;
}
