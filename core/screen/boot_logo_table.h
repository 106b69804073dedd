// The ACPI Boot Graphics Resource Table, through which the operating system goes on showing the
// logo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pool.h"

struct [[gnu::packed]] BootLogoTable {
  char signature[4];
  uint32_t length;
  uint8_t revision;
  uint8_t checksum;
  char oem_id[6];
  char oem_table_id[8];
  uint32_t oem_revision;
  char creator_id[4];
  uint32_t creator_revision;
  uint16_t version;
  uint8_t displayed;
  uint8_t image_type;
  uint64_t image_address;
  uint32_t image_x;
  uint32_t image_y;
};
static_assert(sizeof(BootLogoTable) == 56 && offsetof(BootLogoTable, image_address) == 40);

// Null while no table is published.
inline BootLogoTable* PublishedBootLogoTable = nullptr;
inline size_t BootLogoTableKey = 0;

// The logo's part of the screen as a 24-bit BMP file; empty when nothing was drawn.
Buffer CaptureScreenToBmp();

BootLogoTable BuildBootLogoTable(const void* bmp, uint32_t x, uint32_t y, bool displayed);
// Keeps the BMP for as long as the table is published.
void PublishBootLogoTable(Buffer bmp, uint32_t x, uint32_t y, bool displayed);
// Marks the logo as no longer on the screen.
void InvalidateBootLogoTable();
void RemoveBootLogoTable();
