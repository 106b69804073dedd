// Walking through the folders of a drive, for the update utility and the profile page.
#pragma once

#include "app/files/files.h"

// The global list. A screenshot frees it, so it is built again when it is empty.
const USB_VOLUME_LIST& KnownVolumes();

class FileBrowser {
 public:
  static constexpr size_t kMaxPathLength = 349;

  FileBrowser(const NamePatterns& patterns, std::u16string_view first_folder);

  // Ends in a backslash.
  const std::u16string& path() const { return path_; }
  // One for each entry: its time, its size and its name.
  const std::vector<std::u16string>& rows() const { return rows_; }

  // Nothing changes when the folder cannot be read or its path is too long.
  void Open(std::u16string folder);
  // Opens the row's folder, or gives the path of its file. The drive may have changed since the
  // rows were made, so a row that is no longer there does nothing.
  std::optional<std::u16string> Choose(size_t row);

 private:
  NamePatterns patterns_;
  std::u16string path_;
  std::vector<std::u16string> rows_;
};
