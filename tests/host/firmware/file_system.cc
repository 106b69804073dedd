// A FAT-like file system in memory.

#include <algorithm>
#include <list>

#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/uefi/file.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

// Protocol object and test-visible state in one, so that a call gets from its protocol pointer to
// the files by a cast.
struct Drive : EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, FileSystem {
  size_t FreeSpace() const {
    size_t used = 0;
    for (const auto& [path, content] : files) used += content.size();
    // A test may set the capacity below what is stored. The minimum then gives 0 free bytes
    // instead of wrapping round.
    return capacity - std::min(capacity, used);
  }

  // The stored spelling of a file's or folder's path; empty when there is none.
  std::u16string Lookup(const std::u16string& wanted) const {
    // The second comparison finds folders named without their last backslash: a search for \efi
    // returns the stored \EFI\, which also tells the caller that it is a folder.
    for (const auto& [path, content] : files) {
      if (EqualsIgnoringCase(path, wanted) || EqualsIgnoringCase(path, wanted + u'\\')) return path;
    }
    return {};
  }
};

// The last backslash is the only thing that marks a folder, so paths must keep it.
bool IsFolder(const std::u16string& path) { return path.ends_with('\\'); }

// With its last backslash. The root has none.
std::u16string ParentOf(const std::u16string& path) {
  return path.size() == 1 ? u"" : path.substr(0, path.rfind('\\', path.size() - 2) + 1);
}

std::u16string NameOf(const std::u16string& path) {
  const std::u16string name = path.substr(ParentOf(path).size());
  return IsFolder(name) ? name.substr(0, name.size() - 1) : name;
}

EFI_STATUS DeliverFileInfo(const std::u16string& name, bool folder, size_t file_size, size_t* size,
                           void* buffer) {
  // The size includes the name and its terminator: a.efi adds 6 characters, or 12 bytes.
  const EFI_FILE_INFO info = {.Size = sizeof info + (name.size() + 1) * sizeof(char16_t),
                              .FileSize = file_size,
                              .ModificationTime = {.Year = 2026, .Month = 1, .Day = 2},
                              .Attribute = folder ? EFI_FILE_DIRECTORY : EFI_FILE_ARCHIVE};
  return Deliver(ByteWriter().Write(info).TerminatedText(name).bytes(), size, buffer);
}

// One open handle, with its own position and write permission. The content stays in the drive and
// is looked up by path at each call, so handles to the same file see each other's changes. The
// object belongs to whoever opened it and ends with Close or Delete.
class OpenFile : public EFI_FILE_PROTOCOL {
 public:
  OpenFile(Drive& drive, std::u16string path, bool writable)
      : EFI_FILE_PROTOCOL(), drive_(drive), path_(std::move(path)), writable_(writable) {
    ++drive_.open_files;
    Open = Member<&OpenFile::OpenOther>;
    Read = Member<&OpenFile::ReadNext>;
    Write = Member<&OpenFile::WriteNext>;
    GetPosition = Member<&OpenFile::Tell>;
    SetPosition = Member<&OpenFile::Seek>;
    GetInfo = Member<&OpenFile::Describe>;
    SetInfo = Member<&OpenFile::Change>;
    Flush = [](This* self) {
      return static_cast<OpenFile*>(self)->drive_.present ? EFI_SUCCESS : EFI_NO_MEDIA;
    };
    Close = [](This* self) {
      delete static_cast<OpenFile*>(self);
      return EFI_SUCCESS;
    };
    // The handle is closed even when the deletion fails, as the unique_ptr frees it on either
    // result.
    Delete = [](This* self) {
      const std::unique_ptr<OpenFile> file(static_cast<OpenFile*>(self));
      const bool deleted =
          file->writable_ && file->drive_.present && file->drive_.files.erase(file->path_);
      return deleted ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
    };
  }
  ~OpenFile() { --drive_.open_files; }

 private:
  // Turns a method into a plain function that fits the protocol's table, with the checks that all
  // of them share. A file that was deleted or renamed through another handle gives
  // EFI_DEVICE_ERROR, so content() can rely on its entry being there.
  template <auto kMember, typename... Arguments>
  static EFI_STATUS Member(This* self, Arguments... arguments) {
    auto* file = static_cast<OpenFile*>(self);
    if (!file->drive_.present) return EFI_NO_MEDIA;
    return file->drive_.files.contains(file->path_) ? (file->*kMember)(arguments...)
                                                    : EFI_DEVICE_ERROR;
  }

  std::vector<uint8_t>& content() { return drive_.files.at(path_); }

  // The full path that a name means from here; empty when a folder on the way is missing.
  std::u16string Resolve(std::u16string name) const {
    // A leading backslash starts at the root. Other names start at this folder or, from a file, at
    // the folder that holds it.
    std::u16string path = name.starts_with('\\') ? u"\\"
                          : IsFolder(path_)      ? path_
                                                 : ParentOf(path_);
    while (!name.empty() && IsFolder(path)) {
      const std::u16string step = name.substr(0, name.find('\\'));
      name.erase(0, step.size() + 1);
      if (step == u"..") {
        // Going above the root gives an empty path, which is no folder and so ends the loop.
        path = ParentOf(path);
      } else if (!step.empty() && step != u".") {
        const std::u16string stored = drive_.Lookup(path + step);
        path = stored.empty() ? path + step : stored;
      }
    }
    return name.empty() ? path : u"";
  }

  EFI_STATUS OpenOther(This** file, const char16_t* name, uint64_t mode, uint64_t attributes) {
    std::u16string path = Resolve(name);
    const bool writable = mode & EFI_FILE_MODE_WRITE;
    if (writable && drive_.write_protected) return EFI_WRITE_PROTECTED;
    if (!drive_.files.contains(path)) {
      if (path.empty() || !(mode & EFI_FILE_MODE_CREATE)) return EFI_NOT_FOUND;
      // Resolve returns a missing name without a last backslash, so a new folder gets it here.
      if (attributes & EFI_FILE_DIRECTORY) path += '\\';
      drive_.files[path];
    }
    *file = new OpenFile(drive_, path, writable);
    return EFI_SUCCESS;
  }

  EFI_STATUS ReadEntry(size_t* size, void* buffer) {
    std::vector<std::u16string> entries;
    // Every folder but the root lists itself and its parent first, which NameOf turns into . and
    // .. entries.
    if (path_.size() > 1) entries = {path_ + u".\\", path_ + u"..\\"};
    for (const auto& [path, content] : drive_.files) {
      // Keeps direct children only. The root's parent is empty, so it does not list itself.
      if (ParentOf(path) == path_) entries.push_back(path);
    }
    if (position_ >= entries.size()) return Deliver({}, size, buffer);
    const std::u16string& path = entries[position_];
    // The folder test must come first, or the lookup would add the . and .. paths to the drive as
    // files.
    const size_t file_size = IsFolder(path) ? 0 : drive_.files[path].size();
    const EFI_STATUS status =
        DeliverFileInfo(NameOf(path), IsFolder(path), file_size, size, buffer);
    // The position is an index into the entries here. It stays put on failure, so a caller can try
    // again for the same entry with a larger buffer.
    if (status == EFI_SUCCESS) ++position_;
    return status;
  }

  EFI_STATUS ReadNext(size_t* size, void* buffer) {
    if (IsFolder(path_)) return ReadEntry(size, buffer);
    // Seek accepts any position, so this guards the subspan below. Exactly at the end, a read
    // succeeds with 0 bytes.
    if (position_ > content().size()) return EFI_DEVICE_ERROR;
    *size =
        CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteSpan(content()).subspan(position_));
    position_ += *size;
    return EFI_SUCCESS;
  }

  EFI_STATUS WriteNext(size_t* size, const void* buffer) {
    if (!writable_ || IsFolder(path_)) return EFI_ACCESS_DENIED;
    // Ends the write where the drive is full. With 100 bytes in the file, 50 free and the position
    // at 100, a write of 80 ends at 150: 50 bytes are stored, *size becomes 50 and the result is
    // EFI_VOLUME_FULL.
    const size_t end = std::min(position_ + *size, content().size() + drive_.FreeSpace());
    // The position itself may lie beyond what fits, and the subtraction below would then wrap
    // round.
    if (end < position_) return EFI_VOLUME_FULL;
    // The maximum keeps a write in the middle from cutting off the rest. A gap left by seeking
    // past the end fills with zeros.
    content().resize(std::max(content().size(), end));
    const size_t wanted = std::exchange(*size, end - position_);
    position_ += CopyBytes(MutableByteSpan(content()).subspan(position_),
                           {static_cast<const uint8_t*>(buffer), *size});
    return *size == wanted ? EFI_SUCCESS : EFI_VOLUME_FULL;
  }

  EFI_STATUS Tell(uint64_t* position) {
    *position = position_;
    return EFI_SUCCESS;
  }

  EFI_STATUS Seek(uint64_t position) {
    // The highest value stands for the end of the file. For a folder, 0 starts the listing again.
    position_ = position == UINT64_MAX ? content().size() : position;
    return EFI_SUCCESS;
  }

  EFI_STATUS Describe(const EFI_GUID* type, size_t* size, void* buffer) {
    if (*type == EFI_FILE_INFO::kGuid)
      return DeliverFileInfo(NameOf(path_), IsFolder(path_), content().size(), size, buffer);
    if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info = {
        .Size = sizeof info + (drive_.label.size() + 1) * sizeof(char16_t),
        .ReadOnly = drive_.write_protected,
        .VolumeSize = drive_.capacity,
        .FreeSpace = drive_.FreeSpace(),
        .BlockSize = 512};
    return Deliver(ByteWriter().Write(info).TerminatedText(drive_.label).bytes(), size, buffer);
  }

  // Resizes and renames.
  EFI_STATUS Change(const EFI_GUID* type, size_t size, const void* buffer) {
    ByteReader in({static_cast<const uint8_t*>(buffer), size});
    const auto info = in.Read<EFI_FILE_INFO>();
    const std::u16string path = Resolve(in.TerminatedText());
    if (*type != EFI_FILE_INFO::kGuid || !in.ok() || path.empty()) return EFI_UNSUPPORTED;
    // Keeping the same path is allowed, for a plain resize. A new name in another case resolves to
    // the stored spelling and so counts as the same path.
    if (!writable_ || (path != path_ && drive_.files.contains(path))) return EFI_ACCESS_DENIED;
    // Checked before anything changes, so a refused request leaves size and name as they were.
    if (info.FileSize > content().size() + drive_.FreeSpace()) return EFI_VOLUME_FULL;
    content().resize(info.FileSize);
    // Moves the entry with its content to the new key. path_ changes along with it, so that this
    // handle still finds its file.
    auto entry = drive_.files.extract(path_);
    entry.key() = path_ = path;
    drive_.files.insert(std::move(entry));
    return EFI_SUCCESS;
  }

  Drive& drive_;
  std::u16string path_;
  bool writable_;
  size_t position_ = 0;
};

}  // namespace

void FileSystem::Put(const std::u16string& path, std::vector<uint8_t> content) {
  // Stops after the root, whose parent is empty. Folders that exist already are left alone.
  for (auto folder = ParentOf(path); !folder.empty(); folder = ParentOf(folder)) files[folder];
  files[path] = std::move(content);
}

DevicePath UsbDrivePath(uint8_t port) {
  return DevicePath()
      .AppendNode(PCI_DEVICE_PATH{0, 3})
      .AppendNode(kUsbNode, AsBytes(uint16_t{port}));
}

FileSystem& InstallFileSystem(const DevicePath& path) {
  // The protocol and open files point into the drive, so drives live in a list that does not move
  // them.
  Drive& drive = Immortal<std::list<Drive>>().emplace_back();
  drive.handle = AddDevice(path);
  drive.OpenVolume = [](EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root) {
    Drive& opened = *static_cast<Drive*>(self);
    if (!opened.present) return EFI_NO_MEDIA;
    *root = new OpenFile(opened, u"\\", false);
    return EFI_SUCCESS;
  };
  InstallProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(drive.handle, &drive);
  return drive;
}

}  // namespace sim
