// The basic UEFI types: status codes, GUIDs, handles and time.
//
// No declaration carries a calling convention: the firmware compiler's default is already the
// UEFI one, and on the host both sides of every call are ours.
#pragma once

#include <cstddef>
#include <cstdint>

using EFI_STATUS = uint64_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = size_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;
using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = uint16_t;

inline constexpr EFI_STATUS kErrorBit = 1ull << 63;
constexpr bool EFI_ERROR(EFI_STATUS status) { return (status & kErrorBit) != 0; }

inline constexpr EFI_STATUS EFI_SUCCESS = 0;
inline constexpr EFI_STATUS EFI_LOAD_ERROR = kErrorBit | 1;
inline constexpr EFI_STATUS EFI_INVALID_PARAMETER = kErrorBit | 2;
inline constexpr EFI_STATUS EFI_UNSUPPORTED = kErrorBit | 3;
inline constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kErrorBit | 4;
inline constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kErrorBit | 5;
inline constexpr EFI_STATUS EFI_NOT_READY = kErrorBit | 6;
inline constexpr EFI_STATUS EFI_DEVICE_ERROR = kErrorBit | 7;
inline constexpr EFI_STATUS EFI_WRITE_PROTECTED = kErrorBit | 8;
inline constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kErrorBit | 9;
inline constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kErrorBit | 10;
inline constexpr EFI_STATUS EFI_VOLUME_FULL = kErrorBit | 11;
inline constexpr EFI_STATUS EFI_NO_MEDIA = kErrorBit | 12;
inline constexpr EFI_STATUS EFI_MEDIA_CHANGED = kErrorBit | 13;
inline constexpr EFI_STATUS EFI_NOT_FOUND = kErrorBit | 14;
inline constexpr EFI_STATUS EFI_ACCESS_DENIED = kErrorBit | 15;
inline constexpr EFI_STATUS EFI_NO_RESPONSE = kErrorBit | 16;
inline constexpr EFI_STATUS EFI_NO_MAPPING = kErrorBit | 17;
inline constexpr EFI_STATUS EFI_TIMEOUT = kErrorBit | 18;
inline constexpr EFI_STATUS EFI_NOT_STARTED = kErrorBit | 19;
inline constexpr EFI_STATUS EFI_ALREADY_STARTED = kErrorBit | 20;
inline constexpr EFI_STATUS EFI_ABORTED = kErrorBit | 21;
inline constexpr EFI_STATUS EFI_ICMP_ERROR = kErrorBit | 22;
inline constexpr EFI_STATUS EFI_TFTP_ERROR = kErrorBit | 23;
inline constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kErrorBit | 24;
inline constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kErrorBit | 25;
inline constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kErrorBit | 26;
inline constexpr EFI_STATUS EFI_CRC_ERROR = kErrorBit | 27;
inline constexpr EFI_STATUS EFI_END_OF_MEDIA = kErrorBit | 28;
inline constexpr EFI_STATUS EFI_END_OF_FILE = kErrorBit | 31;
inline constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kErrorBit | 32;
inline constexpr EFI_STATUS EFI_COMPROMISED_DATA = kErrorBit | 33;
inline constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
inline constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;

struct EFI_GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  friend constexpr bool operator==(const EFI_GUID&, const EFI_GUID&) = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// A GUID from its registry form, "8BE4DF61-93CA-11D2-AA0D-00E098032B8C".
consteval EFI_GUID Guid(const char (&text)[37]) {
  const auto hex = [&](int start, int digits) {
    uint32_t value = 0;
    for (int i = start; i < start + digits; ++i) {
      value = value * 16 + (text[i] <= '9' ? text[i] - '0' : (text[i] | 0x20) - 'a' + 10);
    }
    return value;
  };
  EFI_GUID guid{hex(0, 8), static_cast<uint16_t>(hex(9, 4)), static_cast<uint16_t>(hex(14, 4)), {}};
  for (int i = 0; i < 8; ++i)
    guid.Data4[i] = static_cast<uint8_t>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  return guid;
}

// Four characters as the little-endian word that marks a table or a file.
consteval uint32_t Signature(const char (&text)[5]) {
  return text[0] | text[1] << 8 | text[2] << 16 | static_cast<uint32_t>(text[3]) << 24;
}

struct EFI_TIME {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
  uint8_t Pad1;
  uint32_t Nanosecond;
  int16_t TimeZone;
  uint8_t Daylight;
  uint8_t Pad2;
};
static_assert(sizeof(EFI_TIME) == 16);
