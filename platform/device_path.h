// The one checked walker of device paths. A DevicePath exists only if it is well formed: every
// node at least a header long and inside the bytes, and an end node last.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/device_path.h"

// One node, viewed in the path that holds it.
struct DevicePathNode {
  NodeKind kind;
  ByteSpan bytes;  // With the header.

  ByteSpan body() const { return bytes.subspan(sizeof(EFI_DEVICE_PATH_PROTOCOL)); }

  // The body, when the node is of that kind and long enough to hold it.
  template <typename Body>
  std::optional<Body> As() const {
    if (kind != Body::kKind || body().size() < sizeof(Body)) return std::nullopt;
    return ByteReader(body()).Read<Body>();
  }
};

class DevicePath {
 public:
  // A path of no nodes.
  DevicePath();

  // Copies the path at the start of the bytes; what follows its end node is ignored.
  static std::optional<DevicePath> Parse(ByteSpan bytes);
  // Copies a path that the firmware gave without a length.
  static std::optional<DevicePath> FromFirmware(const EFI_DEVICE_PATH_PROTOCOL* path);
  static std::optional<DevicePath> OfHandle(EFI_HANDLE handle);

  const EFI_DEVICE_PATH_PROTOCOL* get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
  }
  ByteSpan bytes() const { return bytes_; }  // With the end node.
  bool empty() const { return bytes_.size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }

  // The nodes before the end node. They point into this path.
  std::vector<DevicePathNode> nodes() const;
  std::optional<DevicePathNode> Find(NodeKind kind) const;
  template <typename Body>
  std::optional<Body> Find() const {
    const std::optional<DevicePathNode> node = Find(Body::kKind);
    return node ? node->As<Body>() : std::nullopt;
  }

  // Up to `count` nodes from node number `first` on.
  DevicePath Slice(size_t first, size_t count = SIZE_MAX) const;
  DevicePath Append(const DevicePath& tail) const;
  // A body too long for a node is cut.
  DevicePath AppendNode(NodeKind kind, ByteSpan body) const;
  template <typename Body>
  DevicePath AppendNode(const Body& body) const {
    return AppendNode(Body::kKind, AsBytes(body));
  }
  DevicePath AppendFile(std::u16string_view name) const;

  bool StartsWith(const DevicePath& prefix) const;
  friend bool operator==(const DevicePath&, const DevicePath&) = default;

  // The handle with the protocol that matches most of this path, or null; `rest` gets what it
  // leaves over.
  EFI_HANDLE Locate(const EFI_GUID& protocol, DevicePath* rest = nullptr) const;

  // The firmware's text form; empty when it has no converter.
  std::u16string ToText(bool display_only = false, bool allow_shortcuts = false) const;

 private:
  explicit DevicePath(ByteSpan nodes);
  ByteSpan NodeBytes() const;

  std::vector<uint8_t> bytes_;
};
