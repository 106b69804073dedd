// Whole files and folder listings, by paths such as "fs1:\folder\name". Nothing here shows a
// message.
#pragma once

#include <array>
#include <optional>

#include "app/files/volumes.h"
#include "platform/pool.h"
#include "platform/uefi/file.h"

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};
using File = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

// Null on failure.
File OpenVolumeFile(const USB_VOLUME_LIST& list, std::u16string_view path, uint64_t mode);

// Closes it in any case.
bool DeleteFile(File file);

// Empty unless every byte was read.
Buffer ReadWholeFile(EFI_FILE_PROTOCOL& file);
// True when the file holds these bytes and no others.
[[nodiscard]] bool WriteWholeFile(EFI_FILE_PROTOCOL& file, ByteSpan bytes);

enum class SaveResult { kSaved, kCannotCreate, kCannotWrite };

// Creates or replaces a file. A failure leaves no half-written file, and an older one as it was.
SaveResult SaveFile(const USB_VOLUME_LIST& list, std::u16string_view path, ByteSpan bytes);

struct DirectoryEntry {
  std::u16string name;
  bool is_directory;
  uint64_t size;
  EFI_TIME modified;
};
using DIRECTORY_LISTING = std::vector<DirectoryEntry>;
using NamePatterns = std::array<std::u16string_view, 2>;

// In the folder's own order: its folders, with "..", and the files whose name holds a pattern.
std::optional<DIRECTORY_LISTING> ReadDirectoryEntries(const USB_VOLUME_LIST& list,
                                                      std::u16string_view path,
                                                      const NamePatterns& patterns);
