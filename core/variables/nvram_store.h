// Reads an NVRAM store image held in memory: a run of "NVAR" records, with a table of GUIDs growing
// towards them from the end. The board's default values come in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/base.h"

enum NVAR_ATTRIBUTES : uint8_t {
  NVAR_ASCII_NAME = 0x02,
  NVAR_INLINE_GUID = 0x04,
  NVAR_DATA_ONLY = 0x08,  // A newer value of the variable that links here.
  NVAR_EXTENDED_HEADER = 0x10,
  NVAR_VALID = 0x80,
};

// A record that has passed every check. Its spans point into the image.
struct NVAR_RECORD {
  // Whether it is the first record of a variable that exists.
  bool IsCurrent() const { return (attributes & (NVAR_VALID | NVAR_DATA_ONLY)) == NVAR_VALID; }

  size_t offset = 0;
  std::optional<size_t> newer_offset;  // Of the record with the variable's next value.
  uint8_t attributes = 0;
  EFI_GUID guid = {};
  ByteSpan name;  // Without the terminator.
  ByteSpan data;
};

struct NVRAM_STORE_DESCRIPTOR {
  ByteSpan image;
  size_t first_record = 0;
};

NVRAM_STORE_DESCRIPTOR NvramStoreInit(ByteSpan image, size_t start_offset = 0);

// The record at an offset; nothing when it is damaged.
std::optional<NVAR_RECORD> NvramStoreRecordValid(const NVRAM_STORE_DESCRIPTOR& store,
                                                 size_t offset);

// The walk over the current records. It steps over a damaged record whose size can be trusted.
std::optional<NVAR_RECORD> NvramStoreFirstRecord(const NVRAM_STORE_DESCRIPTOR& store);
std::optional<NVAR_RECORD> NvramStoreNextRecord(const NVRAM_STORE_DESCRIPTOR& store,
                                                const NVAR_RECORD& record);

bool NvramStoreMatch(const NVAR_RECORD& record, std::u16string_view name, const EFI_GUID& guid);
std::optional<NVAR_RECORD> NvramStoreFindVariable(const NVRAM_STORE_DESCRIPTOR& store,
                                                  std::u16string_view name, const EFI_GUID& guid);

// The last good value in the chain that starts at the record.
ByteSpan NvramStoreRecordData(const NVRAM_STORE_DESCRIPTOR& store, NVAR_RECORD record);

std::optional<ByteSpan> NvramStoreGetVariable(const NVRAM_STORE_DESCRIPTOR& store,
                                              std::u16string_view name, const EFI_GUID& guid);
