#include "update/browser/file_browser.h"

#include <algorithm>

#include "platform/format.h"

namespace {

// The names line up because these blanks are as wide as digits.
constexpr char16_t kFigureSpace = u'\u2007';
constexpr char16_t kFolderMark[] =
    u"\u2007\u2007\u2007\u2007\u2007 <DIR>";  // As wide as ten digits.

// To fit on the row. The end stays, as that is where names tend to differ.
std::u16string Shortened(const std::u16string& name) {
  constexpr size_t kKeptAtEachEnd = 26;
  if (name.size() <= 2 * kKeptAtEachEnd + 1) return name;
  return name.substr(0, kKeptAtEachEnd) + u'…' + name.substr(name.size() - kKeptAtEachEnd);
}

std::u16string RowText(const DirectoryEntry& entry) {
  std::u16string size = Format(u"%10d", static_cast<uint32_t>(entry.size));
  std::ranges::replace(size, u' ', kFigureSpace);
  const EFI_TIME& time = entry.modified;
  return Format(u"%02d/%02d/%d %02d:%02d     %s        %s", time.Month, time.Day, time.Year,
                time.Hour, time.Minute, entry.is_directory ? kFolderMark : size,
                Shortened(entry.name));
}

// The root is its own parent.
std::u16string ParentOf(const std::u16string& folder) {
  const size_t end = folder.rfind(u'\\', folder.size() - 2);
  return end == folder.npos ? folder : folder.substr(0, end + 1);
}

}  // namespace

const USB_VOLUME_LIST& KnownVolumes() {
  if (UsbVolumeList.volumes.empty()) RefreshUsbVolumeList();
  return UsbVolumeList;
}

FileBrowser::FileBrowser(const NamePatterns& patterns, std::u16string_view first_folder)
    : patterns_(patterns), path_(first_folder) {
  Open(path_);
}

void FileBrowser::Open(std::u16string folder) {
  if (folder.size() > kMaxPathLength) return;
  const auto listing = ReadDirectoryEntries(KnownVolumes(), folder, patterns_);
  if (!listing) return;
  path_ = std::move(folder);
  rows_.clear();
  for (const DirectoryEntry& entry : *listing) rows_.push_back(RowText(entry));
}

std::optional<std::u16string> FileBrowser::Choose(size_t row) {
  const auto listing = ReadDirectoryEntries(KnownVolumes(), path_, patterns_);
  if (!listing || row >= listing->size()) return std::nullopt;
  const DirectoryEntry& entry = (*listing)[row];
  if (!entry.is_directory) return path_ + entry.name;
  Open(entry.name == u".." ? ParentOf(path_) : path_ + entry.name + u'\\');
  return std::nullopt;
}
