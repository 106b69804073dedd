#include "toolkit/images/image_cache.h"

#include <string>

#include "graphics/codec/image_decoder.h"
#include "platform/firmware.h"
#include "toolkit/images/file_stream.h"

#define uthash_malloc(size) ::operator new(size)
#define uthash_free(block, size) ::operator delete(block)
#define uthash_fatal(message) __builtin_unreachable()  // Our `new` never returns null.
#include <uthash.h>

namespace {

constexpr size_t kMaxNameLength = 255;
constexpr std::string_view kPlaceholderName = "file://invalid.png";

// Ids in these runs are the frames of an animation, which the provider wants by their index.
constexpr uint16_t kFirstAnimationFrames[] = {2385, 2415};
constexpr uint16_t kFramesPerAnimation = 30;

// Bitmaps by a key of any bytes. Each keeps its address for as long as the table lives.
class ImageTable {
 public:
  ImageTable() = default;
  ImageTable(const ImageTable&) = delete;
  ImageTable& operator=(const ImageTable&) = delete;

  // The whole table goes at once: the buckets first, then the entries along their own links,
  // which clearing the table leaves as they were.
  ~ImageTable() {
    Entry* entry = entries_;
    HASH_CLEAR(hh, entries_);
    while (entry != nullptr) {
      Entry* next = static_cast<Entry*>(entry->hh.next);
      delete entry;
      entry = next;
    }
  }

  gfx::Bitmap* Find(std::string_view key) const {
    Entry* entry = nullptr;
    HASH_FIND(hh, entries_, key.data(), key.size(), entry);
    return entry != nullptr ? &entry->bitmap : nullptr;
  }

  const gfx::Bitmap* Store(std::string_view key, gfx::Bitmap bitmap) {
    if (gfx::Bitmap* existing = Find(key)) return &(*existing = std::move(bitmap));
    auto* entry = new Entry{std::string(key), std::move(bitmap), {}};
    HASH_ADD_KEYPTR(hh, entries_, entry->key.data(), entry->key.size(), entry);
    return &entry->bitmap;
  }

 private:
  struct Entry {
    std::string key;
    gfx::Bitmap bitmap;
    UT_hash_handle hh;
  };

  Entry* entries_ = nullptr;
};

struct CImageCache {
  ImageTable by_name;
  ImageTable by_id;  // The package is no part of the key.
  ImageTable by_guid;
};

CImageCache& GetImageCache() {
  static CImageCache cache;
  return cache;
}

template <typename T>
std::string_view KeyOf(const T& value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

gfx::Bitmap LoadImageFile(std::string_view name) {
  const std::unique_ptr<gfx::Stream> stream = OpenFileStream(name);
  return stream ? gfx::DecodeImage(*stream) : gfx::Bitmap();
}

gfx::Bitmap LoadFirmwareVolumeImage(const EFI_GUID& file) {
  return gfx::DecodeImage(ReadFvFileSection(file).bytes());
}

EFI_STATUS RequestImage(const IMAGE_PROVIDER_PROTOCOL& provider, const IMAGE_KEY& key,
                        const uint8_t** data, size_t* size) {
  for (const uint16_t first : kFirstAnimationFrames) {
    if (key.id >= first && key.id < first + kFramesPerAnimation) {
      return provider.GetImageFrame(&key.guid, key.id, IMAGE_PROVIDER_PROTOCOL::kAnimationFrame,
                                    key.id - first, data, size);
    }
  }
  return provider.GetImage(&key.guid, key.id, data, size);
}

gfx::Bitmap LoadPackageImage(const IMAGE_KEY& key) {
  const auto* provider = LocateProtocol<IMAGE_PROVIDER_PROTOCOL>();
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (provider == nullptr || RequestImage(*provider, key, &data, &size) != EFI_SUCCESS ||
      data == nullptr) {
    return {};
  }
  return gfx::DecodeImage({data, size});
}

// Looked for only when an image is missing, as that opens every volume.
const gfx::Bitmap* Placeholder() {
  static const gfx::Bitmap placeholder = LoadImageFile(kPlaceholderName);
  return placeholder ? &placeholder : nullptr;
}

// A failure is not remembered, so the next request tries again.
template <typename Load>
const gfx::Bitmap* FindOrLoad(ImageTable& table, std::string_view key, Load load) {
  if (const gfx::Bitmap* cached = table.Find(key)) return cached;
  gfx::Bitmap bitmap = load();
  return bitmap ? table.Store(key, std::move(bitmap)) : Placeholder();
}

}  // namespace

const gfx::Bitmap* GetImageById(const IMAGE_KEY& key) {
  CImageCache& cache = GetImageCache();
  if (key.id != 0) {
    return FindOrLoad(cache.by_id, KeyOf(key.id), [&] { return LoadPackageImage(key); });
  }
  return FindOrLoad(cache.by_guid, KeyOf(key.guid),
                    [&] { return LoadFirmwareVolumeImage(key.guid); });
}

const gfx::Bitmap* GetImageByName(std::string_view file_name) {
  if (file_name.size() > kMaxNameLength) return Placeholder();
  return FindOrLoad(GetImageCache().by_name, file_name, [&] { return LoadImageFile(file_name); });
}

const gfx::Bitmap* GetImageFromPixels(const EFI_GUID& key, std::span<const uint8_t> pixels,
                                      int width, int height) {
  if (pixels.empty()) return Placeholder();
  gfx::Bitmap bitmap = gfx::Bitmap::FromBytes(width, height, pixels);
  if (!bitmap) return Placeholder();
  bitmap.MakeOpaque();
  return GetImageCache().by_guid.Store(KeyOf(key), std::move(bitmap));
}
