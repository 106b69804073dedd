// Device path nodes. Walk a path only through DevicePath (platform/device_path.h).
#pragma once

#include "platform/uefi/base.h"

enum class DevicePathType : uint8_t {
  kHardware = 0x01,
  kAcpi = 0x02,
  kMessaging = 0x03,
  kMedia = 0x04,
  kBbs = 0x05,
  kEnd = 0x7F,
};

// What a node is: its type and sub-type.
struct NodeKind {
  DevicePathType type;
  uint8_t sub_type;

  friend constexpr bool operator==(NodeKind, NodeKind) = default;
};

inline constexpr NodeKind kPciNode = {DevicePathType::kHardware, 0x01};
inline constexpr NodeKind kPcCardNode = {DevicePathType::kHardware, 0x02};
inline constexpr NodeKind kMemoryMappedNode = {DevicePathType::kHardware, 0x03};
inline constexpr NodeKind kHardwareVendorNode = {DevicePathType::kHardware, 0x04};
inline constexpr NodeKind kAcpiNode = {DevicePathType::kAcpi, 0x01};
inline constexpr NodeKind kAtapiNode = {DevicePathType::kMessaging, 0x01};
inline constexpr NodeKind kScsiNode = {DevicePathType::kMessaging, 0x02};
inline constexpr NodeKind kUsbNode = {DevicePathType::kMessaging, 0x05};
inline constexpr NodeKind kMessagingVendorNode = {DevicePathType::kMessaging, 0x0A};
inline constexpr NodeKind kMacAddressNode = {DevicePathType::kMessaging, 0x0B};
inline constexpr NodeKind kIpv4Node = {DevicePathType::kMessaging, 0x0C};
inline constexpr NodeKind kIpv6Node = {DevicePathType::kMessaging, 0x0D};
inline constexpr NodeKind kUsbClassNode = {DevicePathType::kMessaging, 0x0F};
inline constexpr NodeKind kUsbWwidNode = {DevicePathType::kMessaging, 0x10};
inline constexpr NodeKind kSataNode = {DevicePathType::kMessaging, 0x12};
inline constexpr NodeKind kNvmeNode = {DevicePathType::kMessaging, 0x17};
inline constexpr NodeKind kHardDriveNode = {DevicePathType::kMedia, 0x01};
inline constexpr NodeKind kCdromNode = {DevicePathType::kMedia, 0x02};
inline constexpr NodeKind kMediaVendorNode = {DevicePathType::kMedia, 0x03};
inline constexpr NodeKind kFilePathNode = {DevicePathType::kMedia, 0x04};
inline constexpr NodeKind kFirmwareFileNode = {DevicePathType::kMedia, 0x06};
inline constexpr NodeKind kFirmwareVolumeNode = {DevicePathType::kMedia, 0x07};
inline constexpr NodeKind kBbsNode = {DevicePathType::kBbs, 0x01};
inline constexpr NodeKind kLegacyDriveNode = {DevicePathType::kBbs, 0x09};
inline constexpr NodeKind kEndInstanceNode = {DevicePathType::kEnd, 0x01};
inline constexpr NodeKind kEndNode = {DevicePathType::kEnd, 0xFF};

#pragma pack(push, 1)

// The header of every node.
struct EFI_DEVICE_PATH_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("09576E91-6D3F-11D2-8E39-00A0C969723B");

  NodeKind Kind;
  uint16_t Length;
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

// The bodies of the nodes, without the header.

struct PCI_DEVICE_PATH {
  static constexpr NodeKind kKind = kPciNode;
  uint8_t Function;
  uint8_t Device;
};

struct ACPI_HID_DEVICE_PATH {
  static constexpr NodeKind kKind = kAcpiNode;
  uint32_t HID;
  uint32_t UID;
};

struct ATAPI_DEVICE_PATH {
  static constexpr NodeKind kKind = kAtapiNode;
  uint8_t PrimarySecondary;
  uint8_t SlaveMaster;
  uint16_t Lun;
};

struct USB_CLASS_DEVICE_PATH {
  static constexpr NodeKind kKind = kUsbClassNode;
  uint16_t VendorId;
  uint16_t ProductId;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
};

// The serial number follows, in UCS-2.
struct USB_WWID_DEVICE_PATH {
  static constexpr NodeKind kKind = kUsbWwidNode;
  uint16_t InterfaceNumber;
  uint16_t VendorId;
  uint16_t ProductId;
};

struct SATA_DEVICE_PATH {
  static constexpr NodeKind kKind = kSataNode;
  uint16_t HBAPortNumber;
  uint16_t PortMultiplierPortNumber;
  uint16_t Lun;
};

struct HARDDRIVE_DEVICE_PATH {
  static constexpr NodeKind kKind = kHardDriveNode;
  uint32_t PartitionNumber;
  uint64_t PartitionStart;
  uint64_t PartitionSize;
  uint8_t Signature[16];
  uint8_t MBRType;
  uint8_t SignatureType;
};
static_assert(sizeof(HARDDRIVE_DEVICE_PATH) == 38);

// An ASCII description follows.
struct BBS_BBS_DEVICE_PATH {
  static constexpr NodeKind kKind = kBbsNode;
  uint16_t DeviceType;
  uint16_t StatusFlag;
};

// Not of the standard: a drive that an option ROM of the legacy BIOS serves.
struct LEGACY_DRIVE_DEVICE_PATH {
  static constexpr NodeKind kKind = kLegacyDriveNode;
  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
  uint64_t DriveNumber;
};

#pragma pack(pop)

struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  static constexpr NodeKind kKind = kFirmwareFileNode;
  EFI_GUID FvFileName;
};

// Both return pool memory that the caller frees.
struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8B843E20-8132-4852-90CC-551A4E4A7F1C");

  char16_t* (*ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* node, bool display_only,
                                       bool allow_shortcuts);
  char16_t* (*ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* path, bool display_only,
                                       bool allow_shortcuts);
};
