#include "tests/host/firmware/booting.h"

#include <algorithm>
#include <deque>
#include <map>

#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/uefi/hii.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

bool IsInSet(char16_t character, std::u16string_view set) {
  for (size_t i = 0; i < set.size(); ++i) {
    const char16_t low = UpcaseAscii(set[i]);
    if (i + 2 < set.size() && set[i + 1] == '-') i += 2;
    if (character >= low && character <= UpcaseAscii(set[i])) return true;
  }
  return false;
}

bool Matches(std::u16string_view text, std::u16string_view pattern) {
  for (const char16_t character : text) {
    if (pattern.empty()) return false;
    const bool is_set = pattern.front() == '[';
    const size_t length = is_set ? pattern.find(']') + 1 : 1;
    const auto set = is_set ? pattern.substr(1, length - 2) : pattern.substr(0, 1);
    if (!IsInSet(UpcaseAscii(character), set)) return false;
    pattern.remove_prefix(length);
  }
  return pattern.empty();
}

struct Image {
  DevicePath path;
  std::function<EFI_STATUS(const EFI_LOADED_IMAGE_PROTOCOL&)> main;
  EFI_LOADED_IMAGE_PROTOCOL loaded = {};
};

struct Images {
  std::deque<Image> known;
  std::map<EFI_HANDLE, Image*> pending;
};

EFI_STATUS LoadImage(bool, EFI_HANDLE, const EFI_DEVICE_PATH_PROTOCOL* path, const void*, size_t,
                     EFI_HANDLE* handle) {
  Images& images = Immortal<Images>();
  const auto image = std::ranges::find(images.known, DevicePath::FromFirmware(path), &Image::path);
  if (image == images.known.end()) return EFI_NOT_FOUND;
  *handle = nullptr;
  image->loaded = {};
  InstallProtocol(*handle, &image->loaded);
  images.pending[*handle] = &*image;
  return EFI_SUCCESS;
}

EFI_STATUS StartImage(EFI_HANDLE handle, size_t*, char16_t**) {
  const auto node = Immortal<Images>().pending.extract(handle);
  return node ? node.mapped()->main(node.mapped()->loaded) : EFI_INVALID_PARAMETER;
}

EFI_STATUS UnloadImage(EFI_HANDLE handle) {
  return Immortal<Images>().pending.erase(handle) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

}  // namespace

void InstallCollation() {
  static EFI_UNICODE_COLLATION_PROTOCOL collation = {
      .MetaiMatch = [](auto*, const char16_t* text, const char16_t* pattern) {
        return Matches(text, pattern);
      }};
  InstallProtocol(&collation);
}

void AddBlockIo(EFI_HANDLE handle, uint64_t blocks, bool partition) {
  struct Disk {
    EFI_BLOCK_IO_MEDIA media;
    EFI_BLOCK_IO_PROTOCOL io;
  };
  Disk& disk = Immortal<std::deque<Disk>>().emplace_back();
  disk.media = {.MediaPresent = true,
                .LogicalPartition = partition,
                .BlockSize = 512,
                .LastBlock = blocks - 1};
  disk.io = {.Media = &disk.media, .ReadBlocks = [](auto...) { return EFI_SUCCESS; }};
  InstallProtocol(handle, &disk.io);
}

EFI_HANDLE AddBlockDevice(const DevicePath& path, uint64_t blocks, bool partition) {
  EFI_HANDLE handle = AddDevice(path);
  AddBlockIo(handle, blocks, partition);
  return handle;
}

void AddImage(const DevicePath& path,
              std::function<EFI_STATUS(const EFI_LOADED_IMAGE_PROTOCOL&)> main) {
  gBS->LoadImage = LoadImage;
  gBS->StartImage = StartImage;
  gBS->UnloadImage = UnloadImage;
  Immortal<Images>().known.push_back({path, std::move(main)});
}

size_t PendingImageCount() { return Immortal<Images>().pending.size(); }

uint16_t LegacyBios::AddDevice(uint16_t type, EFI_HANDLE handle) {
  table.push_back(
      {.BootPriority = BBS_UNPRIORITIZED_ENTRY, .DeviceType = type, .DeviceHandle = handle});
  return static_cast<uint16_t>(table.size() - 1);
}

std::vector<uint16_t> LegacyBios::Priorities() const {
  std::vector<uint16_t> priorities;
  for (const BBS_TABLE& entry : table) priorities.push_back(uint16_t{entry.BootPriority});
  return priorities;
}

LegacyBios& InstallLegacyBios() {
  static EFI_LEGACY_BIOS_PROTOCOL protocol = {
      .LegacyBoot =
          [](auto...) {
            ++Immortal<LegacyBios>().boots;
            return EFI_DEVICE_ERROR;
          },
      .GetBbsInfo =
          [](auto*, uint16_t* drive_count, HDD_INFO** drives, uint16_t* count, BBS_TABLE** table) {
            LegacyBios& bios = Immortal<LegacyBios>();
            *drive_count = static_cast<uint16_t>(bios.drives.size());
            *drives = bios.drives.data();
            *count = static_cast<uint16_t>(bios.table.size());
            *table = bios.table.data();
            return EFI_SUCCESS;
          }};
  InstallProtocol(&protocol);
  return Immortal<LegacyBios>();
}

std::vector<uint8_t> LoadOption(uint32_t attributes, std::u16string_view description,
                                ByteSpan path_list, ByteSpan optional_data) {
  ByteWriter out;
  out.U32(attributes).U16(static_cast<uint16_t>(path_list.size())).TerminatedText(description);
  return out.Bytes(path_list).Bytes(optional_data).Take();
}

}  // namespace sim
