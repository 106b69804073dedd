#include "core/screen/boot_logo_table.h"

#include <algorithm>
#include <numeric>

#include "core/screen/image_placement.h"
#include "graphics/codec/bmp.h"
#include "platform/firmware.h"
#include "platform/uefi/acpi.h"

namespace {

constexpr uint32_t kBytesPerPixel = 3;
// Leaves a POST UI override, which is given the table, room for a logo of its own.
constexpr size_t kMinBmpAllocation = 0x400000;

BootLogoTable published_table;
Buffer published_bmp;

void UpdateChecksum(BootLogoTable& table) {
  table.checksum = 0;
  const ByteSpan bytes = AsBytes(table);
  table.checksum = static_cast<uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0));
}

bool InstallTable(const BootLogoTable& table) {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  return acpi && !EFI_ERROR(acpi->InstallAcpiTable(acpi, &table, sizeof table, &BootLogoTableKey));
}

bool UninstallTable() {
  auto* acpi = LocateProtocol<EFI_ACPI_TABLE_PROTOCOL>();
  if (!acpi || EFI_ERROR(acpi->UninstallAcpiTable(acpi, BootLogoTableKey))) return false;
  BootLogoTableKey = 0;
  return true;
}

}  // namespace

Buffer CaptureScreenToBmp() {
  const gfx::Bitmap logo = ReadScreenPixels(LogoBounds());
  if (!logo) return {};

  // Three bytes for each pixel and this many more make a row a multiple of four.
  const uint32_t padding = logo.width() % 4;
  const gfx::BmpHeader header = gfx::MakeBmpHeader(
      logo, 8 * kBytesPerPixel, (logo.width() + padding) * logo.height() * kBytesPerPixel);

  Buffer file = Buffer::Allocate(std::max(size_t{header.file_size}, kMinBmpAllocation));
  if (!file) return {};
  file.Truncate(header.file_size);
  uint8_t* out = file.data() + CopyBytes(file.bytes(), AsBytes(header));
  for (int y = logo.height() - 1; y >= 0; --y, out += padding) {
    for (const gfx::Pixel pixel : std::span(logo.row(y), logo.width())) {
      out = std::copy_n(AsBytes(pixel).begin(), kBytesPerPixel, out);
    }
  }
  return file;
}

BootLogoTable BuildBootLogoTable(const void* bmp, uint32_t x, uint32_t y, bool displayed) {
  BootLogoTable table{
      .signature = {'B', 'G', 'R', 'T'},
      .length = sizeof(BootLogoTable),
      .revision = 1,
      .checksum = 0,
      .oem_id = {'B', 'O', 'R', 'E', 'A', 'L'},
      .oem_table_id = "O L M ",
      .oem_revision = 0x01072009,
      .creator_id = {'O', 'L', 'M', ' '},
      .creator_revision = 0x00010013,
      .version = 1,
      .displayed = displayed,
      .image_type = 0,
      .image_address = reinterpret_cast<uintptr_t>(bmp),
      .image_x = x,
      .image_y = y,
  };
  UpdateChecksum(table);
  return table;
}

void PublishBootLogoTable(Buffer bmp, uint32_t x, uint32_t y, bool displayed) {
  RemoveBootLogoTable();
  const BootLogoTable table = BuildBootLogoTable(bmp.data(), x, y, displayed);
  if (PublishedBootLogoTable != nullptr || !InstallTable(table)) return;
  published_table = table;
  published_bmp = std::move(bmp);
  PublishedBootLogoTable = &published_table;
}

void InvalidateBootLogoTable() {
  if (PublishedBootLogoTable == nullptr) return;
  PublishedBootLogoTable->displayed = 0;
  UpdateChecksum(*PublishedBootLogoTable);
  if (UninstallTable()) InstallTable(*PublishedBootLogoTable);
}

void RemoveBootLogoTable() {
  if (PublishedBootLogoTable == nullptr || !UninstallTable()) return;
  PublishedBootLogoTable = nullptr;
  published_bmp = {};
}
