#include "platform/device_path.h"

#include <algorithm>

#include "platform/firmware.h"

namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr EFI_DEVICE_PATH_PROTOCOL kEnd = {kEndNode, kHeaderSize};

// A load option counts its path's bytes in 16 bits, so no usable path is longer.
constexpr size_t kMaxPathSize = UINT16_MAX;

std::optional<DevicePathNode> ReadNode(ByteReader& in) {
  const auto header = ByteReader(in).Read<EFI_DEVICE_PATH_PROTOCOL>();
  const ByteSpan bytes = in.Bytes(header.Length);
  // A node shorter than its header would keep the walk in one place for ever.
  if (bytes.size() < kHeaderSize) return std::nullopt;
  return DevicePathNode{header.Kind, bytes};
}

}  // namespace

DevicePath::DevicePath() : DevicePath(ByteSpan()) {}

DevicePath::DevicePath(ByteSpan nodes) : bytes_(ByteWriter().Bytes(nodes).Write(kEnd).Take()) {}

std::optional<DevicePath> DevicePath::Parse(ByteSpan bytes) {
  ByteReader in(bytes);
  while (const std::optional<DevicePathNode> node = ReadNode(in)) {
    if (node->kind == kEndNode) return DevicePath(bytes.first(in.position() - node->bytes.size()));
  }
  return std::nullopt;
}

std::optional<DevicePath> DevicePath::FromFirmware(const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (!path) return std::nullopt;
  return Parse({reinterpret_cast<const uint8_t*>(path), kMaxPathSize});
}

std::optional<DevicePath> DevicePath::OfHandle(EFI_HANDLE handle) {
  return FromFirmware(HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle));
}

ByteSpan DevicePath::NodeBytes() const { return bytes().first(bytes_.size() - kHeaderSize); }

std::vector<DevicePathNode> DevicePath::nodes() const {
  std::vector<DevicePathNode> nodes;
  ByteReader in(NodeBytes());
  while (const std::optional<DevicePathNode> node = ReadNode(in)) nodes.push_back(*node);
  return nodes;
}

std::optional<DevicePathNode> DevicePath::Find(NodeKind kind) const {
  for (const DevicePathNode& node : nodes()) {
    if (node.kind == kind) return node;
  }
  return std::nullopt;
}

DevicePath DevicePath::Slice(size_t first, size_t count) const {
  const std::vector<DevicePathNode> all = nodes();
  ByteWriter out;
  for (size_t i = first; i < all.size() && i - first < count; ++i) out.Bytes(all[i].bytes);
  return DevicePath(out.bytes());
}

DevicePath DevicePath::Append(const DevicePath& tail) const {
  return DevicePath(ByteWriter().Bytes(NodeBytes()).Bytes(tail.NodeBytes()).bytes());
}

DevicePath DevicePath::AppendNode(NodeKind kind, ByteSpan body) const {
  body = body.first(std::min(body.size(), UINT16_MAX - kHeaderSize));
  const EFI_DEVICE_PATH_PROTOCOL header = {kind, static_cast<uint16_t>(kHeaderSize + body.size())};
  return DevicePath(ByteWriter().Bytes(NodeBytes()).Write(header).Bytes(body).bytes());
}

DevicePath DevicePath::AppendFile(std::u16string_view name) const {
  return AppendNode(kFilePathNode, ByteWriter().TerminatedText(name).bytes());
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
  const ByteSpan head = prefix.NodeBytes();
  return head.size() <= NodeBytes().size() && SameBytes(head, NodeBytes().first(head.size()));
}

EFI_HANDLE DevicePath::Locate(const EFI_GUID& protocol, DevicePath* rest) const {
  const EFI_DEVICE_PATH_PROTOCOL* remaining = get();
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(gBS->LocateDevicePath(&protocol, &remaining, &handle))) return nullptr;
  if (rest) *rest = FromFirmware(remaining).value_or(DevicePath());
  return handle;
}

std::u16string DevicePath::ToText(bool display_only, bool allow_shortcuts) const {
  const auto* converter = LocateProtocol<EFI_DEVICE_PATH_TO_TEXT_PROTOCOL>();
  if (!converter) return {};
  const PoolPtr<char16_t> text(
      converter->ConvertDevicePathToText(get(), display_only, allow_shortcuts));
  return text ? text.get() : u"";
}
