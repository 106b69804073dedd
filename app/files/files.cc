#include "app/files/files.h"

#include <algorithm>

#include "platform/firmware.h"
#include "platform/text.h"

namespace {

constexpr uint64_t kWriteMode = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
constexpr uint64_t kCreateMode = kWriteMode | EFI_FILE_MODE_CREATE;

// A damaged folder can be a circle.
constexpr size_t kMaxFolderEntries = 1 << 16;

struct FileInfo : EFI_FILE_INFO {
  bool IsDirectory() const { return Attribute & EFI_FILE_DIRECTORY; }

  std::u16string name;
};

// `fetch` takes a size and a buffer, and may ask for a larger one. Nothing at the end of a folder.
template <typename Fetch>
std::optional<FileInfo> FetchFileInfo(Fetch fetch) {
  constexpr size_t kUsualSize = 288;
  size_t size = kUsualSize;
  for (int attempt = 0; attempt < 2; ++attempt) {
    Buffer record = Buffer::Allocate(size);
    if (!record) break;
    const EFI_STATUS status = fetch(&size, record.data());
    if (size > record.size()) continue;
    if (EFI_ERROR(status) || size < sizeof(EFI_FILE_INFO)) break;
    ByteReader in(record.bytes().first(size));
    return FileInfo{in.Read<EFI_FILE_INFO>(), TextInField(in.Rest())};
  }
  return std::nullopt;
}

std::optional<FileInfo> GetFileInfo(EFI_FILE_PROTOCOL& file) {
  return FetchFileInfo([&](size_t* size, void* record) {
    return file.GetInfo(&file, &EFI_FILE_INFO::kGuid, size, record);
  });
}

std::optional<FileInfo> ReadNextEntry(EFI_FILE_PROTOCOL& folder) {
  return FetchFileInfo(
      [&](size_t* size, void* record) { return folder.Read(&folder, size, record); });
}

bool SetFileInfo(EFI_FILE_PROTOCOL& file, FileInfo info) {
  info.Size = sizeof(EFI_FILE_INFO) + (info.name.size() + 1) * sizeof(char16_t);
  ByteWriter record;
  record.Write<EFI_FILE_INFO>(info).TerminatedText(info.name);
  return !EFI_ERROR(
      file.SetInfo(&file, &EFI_FILE_INFO::kGuid, record.size(), record.bytes().data()));
}

bool Rename(EFI_FILE_PROTOCOL& file, std::u16string_view name) {
  std::optional<FileInfo> info = GetFileInfo(file);
  if (!info) return false;
  info->name = name;
  return SetFileInfo(file, *info) && !EFI_ERROR(file.Flush(&file));
}

SaveResult CreateFile(const USB_VOLUME_LIST& list, std::u16string_view path, ByteSpan bytes) {
  File file = OpenVolumeFile(list, path, kCreateMode);
  if (!file) return SaveResult::kCannotCreate;
  if (WriteWholeFile(*file, bytes)) return SaveResult::kSaved;
  DeleteFile(std::move(file));
  return SaveResult::kCannotWrite;
}

// The old file goes only when its successor is on the drive in full.
SaveResult ReplaceFile(const USB_VOLUME_LIST& list, std::u16string_view path, ByteSpan bytes) {
  const size_t name_start = path.rfind(u'\\') + 1;
  const std::u16string draft_path = std::u16string(path.substr(0, name_start)) + u"~VORN.TMP";
  File old_file = OpenVolumeFile(list, path, kWriteMode);
  const std::optional<FileInfo> old_info = old_file ? GetFileInfo(*old_file) : std::nullopt;
  if (!old_info || old_info->IsDirectory()) return SaveResult::kCannotCreate;

  if (const SaveResult result = CreateFile(list, draft_path, bytes); result != SaveResult::kSaved) {
    return result;
  }
  File draft = OpenVolumeFile(list, draft_path, kWriteMode);
  if (!draft) return SaveResult::kCannotWrite;
  if (!DeleteFile(std::move(old_file))) {
    DeleteFile(std::move(draft));
    return SaveResult::kCannotWrite;
  }
  return Rename(*draft, path.substr(name_start)) ? SaveResult::kSaved : SaveResult::kCannotWrite;
}

bool IsListed(const FileInfo& entry, const NamePatterns& patterns) {
  if (entry.IsDirectory()) return entry.name != u".";
  return std::ranges::any_of(patterns, [&](std::u16string_view pattern) {
    return entry.name.find(pattern) != std::u16string::npos;
  });
}

}  // namespace

File OpenVolumeFile(const USB_VOLUME_LIST& list, std::u16string_view path, uint64_t mode) {
  const uint64_t number = GetVolumeIndexFromPath(path);
  const size_t inner_start = path.find(u'\\');
  if (number >= list.volumes.size() || inner_start == path.npos) return nullptr;

  auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(list.volumes[number].handle);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (volume == nullptr || EFI_ERROR(volume->OpenVolume(volume, &opened))) return nullptr;
  const File root(opened);
  const std::u16string inner_path(path.substr(inner_start));
  if (EFI_ERROR(root->Open(root.get(), &opened, inner_path.c_str(), mode, 0))) return nullptr;
  return File(opened);
}

bool DeleteFile(File file) {
  EFI_FILE_PROTOCOL* doomed = file.release();
  return doomed->Delete(doomed) == EFI_SUCCESS;
}

Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file) {
  const std::optional<FileInfo> info = GetFileInfo(file);
  if (!info || EFI_ERROR(file.SetPosition(&file, 0))) return {};
  Buffer content = Buffer::Allocate(info->FileSize);
  size_t size = content.size();
  if (!content || EFI_ERROR(file.Read(&file, &size, content.data())) || size != content.size()) {
    return {};
  }
  return content;
}

bool WriteWholeFile(EFI_FILE_PROTOCOL& file, ByteSpan bytes) {
  size_t size = bytes.size();
  if (EFI_ERROR(file.SetPosition(&file, 0)) || EFI_ERROR(file.Write(&file, &size, bytes.data())) ||
      size != bytes.size()) {
    return false;
  }
  std::optional<FileInfo> info = GetFileInfo(file);
  if (!info) return false;
  if (std::exchange(info->FileSize, size) != size && !SetFileInfo(file, *info)) return false;
  // Until now the bytes may only have reached a cache.
  return !EFI_ERROR(file.Flush(&file));
}

SaveResult SaveFile(const USB_VOLUME_LIST& list, std::u16string_view path, ByteSpan bytes) {
  const bool exists = OpenVolumeFile(list, path, EFI_FILE_MODE_READ) != nullptr;
  return exists ? ReplaceFile(list, path, bytes) : CreateFile(list, path, bytes);
}

std::optional<DIRECTORY_LISTING> ReadDirectoryEntries(const USB_VOLUME_LIST& list,
                                                      std::u16string_view path,
                                                      const NamePatterns& patterns) {
  const File folder = OpenVolumeFile(list, path, EFI_FILE_MODE_READ);
  if (!folder) return std::nullopt;
  DIRECTORY_LISTING listing;
  for (size_t i = 0; i < kMaxFolderEntries; ++i) {
    const std::optional<FileInfo> entry = ReadNextEntry(*folder);
    if (!entry) break;
    if (!IsListed(*entry, patterns)) continue;
    listing.push_back({entry->name, entry->IsDirectory(),
                       entry->IsDirectory() ? 0 : entry->FileSize, entry->ModificationTime});
  }
  return listing;
}
