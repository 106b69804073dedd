/*
 * Turns a name into a stream, over a file on one of the firmware's volumes or over the built-in
 * font in memory. A name with the file scheme leads to a volume, then to its root directory, then
 * to the file, whose handle and size move into the stream. Failures come back as null, and handles
 * are closed by their owners.
 */
#include "toolkit/images/file_stream.h"

#include <algorithm>
#include <optional>

#include "graphics/text.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/uefi/file.h"
#include "platform/uefi/image.h"

namespace {

constexpr std::string_view kFileScheme = "file://";

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};
using FILE_HANDLE = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

class FILE_STREAM final : public gfx::Stream {
 public:
  FILE_STREAM(FILE_HANDLE file, size_t size) : file_(std::move(file)), size_(size) {}

  size_t size() const override { return size_; }

  // All or nothing: with 10 bytes left, a read of 16 gives 0 and takes none. position_ never
  // exceeds size_, so the subtraction cannot wrap.
  size_t Read(std::span<uint8_t> buffer) override {
    size_t count = buffer.size();
    if (count > size_ - position_) return 0;
    if (EFI_ERROR(file_->Read(file_.get(), &count, buffer.data()))) return 0;
    // The firmware has overwritten count with what it read. A short read counts as failed, yet it
    // has moved the file, so position_ follows.
    position_ += std::min(count, buffer.size());
    return count == buffer.size() ? count : 0;
  }

  bool Rewind() override {
    if (EFI_ERROR(file_->SetPosition(file_.get(), 0))) return false;
    position_ = 0;
    return true;
  }

 private:
  FILE_HANDLE file_;
  size_t size_;
  size_t position_ = 0;
};

// Nothing for a directory.
std::optional<uint64_t> GetFileHandleSize(EFI_FILE_PROTOCOL* file) {
  // GetInfo writes the file's name behind the fixed fields, and fails if the buffer cannot hold
  // it.
  constexpr size_t kMaxNameLength = 256;
  struct {
    EFI_FILE_INFO info;
    char16_t name[kMaxNameLength];
  } record = {};
  size_t size = sizeof record;
  if (EFI_ERROR(file->GetInfo(file, &EFI_FILE_INFO::kGuid, &size, &record))) return std::nullopt;
  if ((record.info.Attribute & EFI_FILE_DIRECTORY) != 0) return std::nullopt;
  return record.info.FileSize;
}

std::unique_ptr<gfx::Stream> OpenDevicePath(EFI_HANDLE volume, std::string_view path) {
  auto* file_system = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  EFI_FILE_PROTOCOL* opened = nullptr;
  if (file_system == nullptr || EFI_ERROR(file_system->OpenVolume(file_system, &opened))) {
    return nullptr;
  }
  // Takes over the root before `opened` is used again for the file.
  const FILE_HANDLE root(opened);
  const std::u16string name = u"\\" + Widen(path);
  if (EFI_ERROR(root->Open(root.get(), &opened, name.c_str(), EFI_FILE_MODE_READ, 0))) {
    return nullptr;
  }
  FILE_HANDLE file(opened);
  const std::optional<uint64_t> size = GetFileHandleSize(file.get());
  if (!size || *size > UINT32_MAX) return nullptr;
  return std::make_unique<FILE_STREAM>(std::move(file), *size);
}

// Takes "fsN:\" off the path.
std::optional<uint64_t> TakeVolumeNumber(std::string_view& path) {
  constexpr std::string_view kPrefix = "fs";
  constexpr std::string_view kSeparator = ":\\";
  const size_t end = path.find(kSeparator);
  if (!path.starts_with(kPrefix) || end == std::string_view::npos) return std::nullopt;
  // In "fs1:\img\a.png" the separator is at 3, so the number is the one character at 2, and taking
  // off 5 leaves "img\a.png". Without a number the path stays whole.
  const std::optional<uint64_t> number =
      ParseUnsigned(path.substr(kPrefix.size(), end - kPrefix.size()));
  if (number) path.remove_prefix(end + kSeparator.size());
  return number;
}

std::unique_ptr<gfx::Stream> OpenOnAnyVolume(std::string_view path) {
  std::vector<EFI_HANDLE> volumes = LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  if (const std::optional<uint64_t> number = TakeVolumeNumber(path)) {
    // The number counts in the order the volumes were located, so this comes before the rotation
    // below. A numbered volume has no fallback.
    if (*number >= volumes.size()) return nullptr;
    return OpenDevicePath(volumes[*number], path);
  }
  if (const auto* image = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle)) {
    const auto own = std::find(volumes.begin(), volumes.end(), image->DeviceHandle);
    // The others keep their order: A, B, own, C becomes own, A, B, C.
    if (own != volumes.end()) std::rotate(volumes.begin(), own, own + 1);
  }
  for (EFI_HANDLE volume : volumes) {
    if (auto stream = OpenDevicePath(volume, path)) return stream;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<gfx::Stream> OpenFileStream(std::string_view name) {
  if (EqualsIgnoringCase(name.substr(0, kFileScheme.size()), kFileScheme)) {
    return OpenOnAnyVolume(name.substr(kFileScheme.size()));
  }
  if (name != gfx::kBuiltInFontName) return nullptr;
  return std::make_unique<gfx::MemoryStream>(gfx::BuiltInFont());
}
