// Simulated devices: a display, file systems and firmware volumes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/device_path.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/pi.h"

namespace sim {

// A new handle that carries the path.
EFI_HANDLE AddDevice(const DevicePath& path);

struct Display {
  // 0x00RRGGBB
  uint32_t At(size_t x, size_t y) const { return pixels.at(y * width + x) & 0xFFFFFF; }

  EFI_HANDLE handle = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  std::vector<std::pair<uint32_t, uint32_t>> modes;
  size_t width = 0;
  size_t height = 0;
  std::vector<uint32_t> pixels;
  size_t pixels_presented = 0;
};

// A graphics output with a device path, in its first mode. A Blt outside the screen is refused.
Display& InstallDisplay(std::vector<std::pair<uint32_t, uint32_t>> modes = {
                            {1024, 768}, {800, 600}, {640, 480}});
Display& display();

// Files by path, as in u"\\EFI\\a.efi", matched in either case. A folder's path ends in '\\'.
struct FileSystem {
  void Put(const std::u16string& path, std::vector<uint8_t> content);  // Makes its folders too.

  EFI_HANDLE handle = nullptr;
  std::map<std::u16string, std::vector<uint8_t>> files = {{u"\\", {}}};
  std::u16string label = u"STICK";
  size_t capacity = 64 << 20;  // A write past it is short and fails with EFI_VOLUME_FULL.
  bool write_protected = false;
  bool present = true;  // Clear it to pull the drive.
  size_t open_files = 0;
};

DevicePath UsbDrivePath(uint8_t port = 0);
FileSystem& InstallFileSystem(const DevicePath& path = UsbDrivePath());

struct FirmwareVolume {
  struct Section {
    EFI_GUID file;
    uint8_t type;
    std::vector<uint8_t> data;
  };
  void Add(const EFI_GUID& file, std::vector<uint8_t> data, uint8_t type = EFI_SECTION_RAW) {
    sections.push_back({file, type, std::move(data)});
  }

  EFI_HANDLE handle = nullptr;
  std::vector<Section> sections;
};

FirmwareVolume& InstallFirmwareVolume();

// Gives gImageHandle the Loaded Image of a file in that volume.
void InstallLoadedImage(const FirmwareVolume& volume, const EFI_GUID& file);

}  // namespace sim
