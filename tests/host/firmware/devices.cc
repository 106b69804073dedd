/*
 * Puts a simulated display and firmware volumes behind the same protocols that real firmware
 * offers. Each install function fills in an object that outlives the call, gives it a handle with
 * a device path, and installs the protocol on that handle. The graphics calls all work on the one
 * object from display(), so a test can read pixels and sizes straight from it after the code under
 * test has drawn. Section reads instead find their volume from the protocol pointer, so several
 * volumes can exist side by side.
 */
#include "tests/host/firmware/devices.h"

#include <algorithm>
#include <list>

#include "platform/firmware.h"
#include "platform/uefi/image.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using ModeInformation = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

// graphics_mode.Info points here, so when SetMode overwrites it, callers that read the mode
// through the protocol see the new one.
ModeInformation current_information;
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE graphics_mode = {.Info = &current_information,
                                                   .SizeOfInfo = sizeof current_information};

// The mode must be in range, as nothing is checked here. The scan line is as long as the width, so
// rows have no padding.
ModeInformation InformationOf(uint32_t mode) {
  const auto [width, height] = display().modes[mode];
  return {0, width, height, PixelBlueGreenRedReserved8BitPerColor, {}, width};
}

EFI_STATUS QueryMode(Graphics*, uint32_t mode, size_t* size, ModeInformation** information) {
  if (mode >= display().modes.size()) return EFI_INVALID_PARAMETER;
  *size = sizeof **information;
  *information =
      reinterpret_cast<ModeInformation*>(Buffer::CopyOf(AsBytes(InformationOf(mode))).Release());
  return *information ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Also blanks the screen: mode 1 of the default list leaves 800 * 600 = 480,000 zero pixels.
// pixels_presented keeps counting across modes.
EFI_STATUS SetMode(Graphics*, uint32_t mode) {
  Display& screen = display();
  if (mode >= screen.modes.size()) return EFI_UNSUPPORTED;
  graphics_mode.Mode = mode;
  current_information = InformationOf(mode);
  std::tie(screen.width, screen.height) = screen.modes[mode];
  screen.pixels.assign(screen.width * screen.height, 0);
  return EFI_SUCCESS;
}

EFI_STATUS Blt(Graphics*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
               EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t from_x, size_t from_y,
               size_t to_x, size_t to_y, size_t width, size_t height, size_t row_bytes) {
  Display& screen = display();
  const bool reads = operation == EfiBltVideoToBltBuffer;
  const size_t x = reads ? from_x : to_x;
  const size_t y = reads ? from_y : to_y;
  if (operation == EfiBltVideoToVideo) return EFI_UNSUPPORTED;
  // Subtracting instead of adding keeps huge arguments from wrapping round. On a screen 1024 wide,
  // x = 1000 allows a width of 24 but not 25.
  if (width == 0 || height == 0 || x > screen.width || width > screen.width - x ||
      y > screen.height || height > screen.height - y) {
    return EFI_INVALID_PARAMETER;
  }
  // Zero means that the buffer's rows are packed. Otherwise bytes become pixels of 4 bytes, so 400
  // gives a stride of 100.
  const size_t stride = row_bytes ? row_bytes / sizeof *buffer : width;
  for (size_t row = 0; row < height; ++row) {
    uint32_t* video = &screen.pixels[(y + row) * screen.width + x];
    if (reads) {
      std::memcpy(buffer + (to_y + row) * stride + to_x, video, width * sizeof *video);
    } else if (operation == EfiBltBufferToVideo) {
      std::memcpy(video, buffer + (from_y + row) * stride + from_x, width * sizeof *video);
    } else {
      // A fill takes its colour from the first pixel of the buffer alone and ignores from_x and
      // from_y.
      std::fill_n(video, width, static_cast<uint32_t>(LoadUnsigned(AsBytes(*buffer))));
    }
  }
  if (!reads) screen.pixels_presented += width * height;
  return EFI_SUCCESS;
}

struct Volume : EFI_FIRMWARE_VOLUME2_PROTOCOL, FirmwareVolume {};

EFI_STATUS ReadSection(EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* file, uint8_t type,
                       size_t instance, void** buffer, size_t* size, uint32_t*) {
  for (const FirmwareVolume::Section& section : static_cast<Volume*>(self)->sections) {
    // Only a section that matches file and type counts instance down. Instance 1 skips the first
    // match and returns the second.
    if (section.file != *file || section.type != type || instance-- > 0) continue;
    *size = section.data.size();
    *buffer = Buffer::CopyOf(section.data).Release();
    return *buffer ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
  }
  return EFI_NOT_FOUND;
}

// Installed protocols hold bare pointers to paths, so the copies live in a list, where adding more
// does not move them.
const EFI_DEVICE_PATH_PROTOCOL* Keep(const DevicePath& path) {
  return Immortal<std::list<DevicePath>>().emplace_back(path).get();
}

}  // namespace

EFI_HANDLE AddDevice(const DevicePath& path) {
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, Keep(path));
  return handle;
}

Display& display() { return Immortal<Display>(); }

Display& InstallDisplay(std::vector<std::pair<uint32_t, uint32_t>> modes) {
  static Graphics output = {QueryMode, SetMode, Blt, &graphics_mode};
  graphics_mode.MaxMode = static_cast<uint32_t>(modes.size());
  // This must come before SetMode, which reads the list of modes from display(). It also resets
  // whatever an earlier display left, its pixel count included.
  display() = {AddDevice(DevicePath().AppendNode(PCI_DEVICE_PATH{0, 1})), &output,
               std::move(modes)};
  SetMode(&output, 0);
  InstallProtocol(display().handle, &output);
  return display();
}

FirmwareVolume& InstallFirmwareVolume() {
  auto& volumes = Immortal<std::list<Volume>>();
  Volume& volume = volumes.emplace_back();
  // The count makes each name different, starting at 1, so that no two volumes share a device
  // path.
  const EFI_GUID name = {.Data1 = static_cast<uint32_t>(volumes.size())};
  volume.handle = AddDevice(DevicePath().AppendNode(kFirmwareVolumeNode, AsBytes(name)));
  volume.ReadSection = ReadSection;
  volume.ReadFile = [](auto...) { return EFI_NOT_FOUND; };
  volume.GetNextFile = [](auto...) { return EFI_NOT_FOUND; };
  InstallProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume.handle, &volume);
  return volume;
}

void InstallLoadedImage(const FirmwareVolume& volume, const EFI_GUID& file) {
  // There is one image for the whole run; a second call changes it in place.
  static EFI_LOADED_IMAGE_PROTOCOL image;
  image.DeviceHandle = volume.handle;
  image.FilePath = Keep(DevicePath().AppendNode(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH{file}));
  InstallProtocol(gImageHandle, &image);
}

}  // namespace sim
