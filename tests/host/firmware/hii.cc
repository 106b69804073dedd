#include "tests/host/firmware/hii.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <map>

#include "platform/device_path.h"
#include "platform/firmware.h"

namespace sim {
namespace {

constexpr size_t kPackageHeaderSize = sizeof(EFI_HII_PACKAGE_HEADER);
constexpr size_t kLanguageOffset = 46;

enum StringBlock : uint8_t { kEnd = 0x00, kText = 0x14, kSkipWord = 0x21, kSkipByte = 0x22 };

struct Language {
  std::string code;
  std::map<EFI_STRING_ID, std::u16string> strings;
};

struct PackageList {
  EFI_GUID guid;
  EFI_HANDLE driver;
  std::vector<Package> packages;
  std::vector<Language> languages;
  EFI_STRING_ID last_string_id = 0;
};

struct Listener {
  uint8_t package_type;
  EFI_HII_DATABASE_NOTIFY function;
  EFI_HII_DATABASE_NOTIFY_TYPE notify_type;
};

// Removed lists keep their memory, so that a handle is never given out twice.
std::list<PackageList> lists;
std::list<PackageList> removed_lists;
std::list<Listener> listeners;

PackageList* Find(EFI_HII_HANDLE handle) {
  for (PackageList& list : lists) {
    if (&list == handle) return &list;
  }
  return nullptr;
}

uint8_t TypeOf(const Package& package) { return package[kPackageHeaderSize - 1]; }

// The size protocol of every HII service: report what is needed, and copy only if it fits.
EFI_STATUS Deliver(ByteSpan result, void* buffer, size_t* size) {
  const size_t room = std::exchange(*size, result.size());
  if (room < result.size()) return EFI_BUFFER_TOO_SMALL;
  if (!buffer) return EFI_INVALID_PARAMETER;
  std::memcpy(buffer, result.data(), result.size());
  return EFI_SUCCESS;
}

// The database.

std::vector<Package> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* list) {
  ByteReader in({reinterpret_cast<const uint8_t*>(list), list->PackageLength});
  in.Skip(sizeof *list);
  std::vector<Package> packages;
  while (!in.empty()) {
    const auto header = ByteReader(in).Read<EFI_HII_PACKAGE_HEADER>();
    if (header.Type() == EFI_HII_PACKAGE_END || header.Length() < kPackageHeaderSize) break;
    const ByteSpan bytes = in.Bytes(header.Length());
    if (in.ok()) packages.emplace_back(bytes.begin(), bytes.end());
  }
  return packages;
}

void LoadStrings(PackageList& list, const Package& package) {
  ByteReader in(package);
  in.Skip(kPackageHeaderSize + sizeof(uint32_t));
  const uint32_t first_block = in.U32();
  in.Seek(kLanguageOffset);
  Language language{std::string(in.TerminatedAscii()), {}};
  in.Seek(first_block);
  EFI_STRING_ID last = 0;
  for (uint8_t block = in.U8(); block != kEnd; block = in.U8()) {
    if (block == kText) language.strings[++last] = in.TerminatedText();
    if (block == kSkipWord) last += in.U16();
    if (block == kSkipByte) last += in.U8();
  }
  list.last_string_id = std::max(list.last_string_id, last);
  list.languages.push_back(std::move(language));
}

void Notify(PackageList& list, const Package& package, EFI_HII_DATABASE_NOTIFY_TYPE type) {
  const ScopedTpl locked(TPL_NOTIFY);
  for (const Listener& listener : std::list(listeners)) {
    if (listener.notify_type != type || listener.package_type != TypeOf(package)) continue;
    listener.function(TypeOf(package), nullptr,
                      reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(package.data()), &list, type);
  }
}

void AddPackages(PackageList& list, const std::vector<Package>& packages,
                 EFI_HII_DATABASE_NOTIFY_TYPE type) {
  for (const Package& package : packages) {
    list.packages.push_back(package);
    if (TypeOf(package) == EFI_HII_PACKAGE_STRINGS) LoadStrings(list, package);
    Notify(list, package, type);
  }
}

void RemovePackages(PackageList& list, uint8_t type) {
  const auto chosen = [type](const Package& package) {
    return type == EFI_HII_PACKAGE_TYPE_ALL || TypeOf(package) == type;
  };
  for (const Package& package : list.packages) {
    if (chosen(package)) Notify(list, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
  }
  std::erase_if(list.packages, chosen);
  if (type == EFI_HII_PACKAGE_STRINGS) list.languages.clear();
}

Package JoinPackages(std::span<const Package> packages, const EFI_GUID& guid) {
  ByteWriter body;
  for (const Package& package : packages) body.Bytes(package);
  body.Bytes(MakePackage(EFI_HII_PACKAGE_END, {}));
  const auto length = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + body.size());
  return ByteWriter().Write(guid).U32(length).Bytes(body.bytes()).Take();
}

using Database = const EFI_HII_DATABASE_PROTOCOL;

EFI_STATUS NewList(Database*, const EFI_HII_PACKAGE_LIST_HEADER* content, EFI_HANDLE driver,
                   EFI_HII_HANDLE* handle) {
  if (!content || !handle) return EFI_INVALID_PARAMETER;
  PackageList& list = lists.emplace_back(PackageList{content->PackageListGuid, driver, {}, {}});
  *handle = &list;
  AddPackages(list, SplitPackages(content), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS RemoveList(Database*, EFI_HII_HANDLE handle) {
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  RemovePackages(*list, EFI_HII_PACKAGE_TYPE_ALL);
  removed_lists.splice(
      removed_lists.end(), lists,
      std::ranges::find_if(lists, [list](const PackageList& each) { return &each == list; }));
  return EFI_SUCCESS;
}

EFI_STATUS UpdateList(Database*, EFI_HII_HANDLE handle,
                      const EFI_HII_PACKAGE_LIST_HEADER* content) {
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  const std::vector<Package> packages = SplitPackages(content);
  for (const Package& package : packages) RemovePackages(*list, TypeOf(package));
  AddPackages(*list, packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
  return EFI_SUCCESS;
}

EFI_STATUS ListLists(Database*, uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* out) {
  std::vector<EFI_HII_HANDLE> handles;
  for (PackageList& list : lists) {
    if (type == EFI_HII_PACKAGE_TYPE_ALL || std::ranges::count(list.packages, type, TypeOf)) {
      handles.push_back(&list);
    }
  }
  return handles.empty() ? EFI_NOT_FOUND : Deliver(BytesOf(handles), out, size);
}

EFI_STATUS ExportList(Database*, EFI_HII_HANDLE handle, size_t* size,
                      EFI_HII_PACKAGE_LIST_HEADER* out) {
  const PackageList* list = Find(handle);
  return list ? Deliver(JoinPackages(list->packages, list->guid), out, size) : EFI_NOT_FOUND;
}

EFI_STATUS Listen(Database*, uint8_t package_type, const EFI_GUID*,
                  EFI_HII_DATABASE_NOTIFY function, EFI_HII_DATABASE_NOTIFY_TYPE notify_type,
                  EFI_HANDLE* registration) {
  *registration = &listeners.emplace_back(Listener{package_type, function, notify_type});
  return EFI_SUCCESS;
}

EFI_STATUS StopListening(Database*, EFI_HANDLE registration) {
  const auto registered = [registration](const Listener& each) { return &each == registration; };
  return std::erase_if(listeners, registered) ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS DriverOfList(Database*, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
  const PackageList* list = Find(handle);
  if (!list) return EFI_INVALID_PARAMETER;
  *driver = list->driver;
  return EFI_SUCCESS;
}

Database database = {NewList,       RemoveList, UpdateList, ListLists, ExportList,  Listen,
                     StopListening, nullptr,    nullptr,    nullptr,   DriverOfList};

// Strings.

using Strings = const EFI_HII_STRING_PROTOCOL;

Language* FindLanguage(PackageList& list, std::string_view code) {
  const auto found = std::ranges::find(list.languages, code, &Language::code);
  return found == list.languages.end() ? nullptr : &*found;
}

// A new id exists in every language of the list, with an empty text in the others.
EFI_STATUS NewString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* code,
                     const char16_t*, const char16_t* text, const EFI_FONT_INFO*) {
  if (!id || !code || !text) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  if (!FindLanguage(*list, code)) list->languages.push_back({code, {}});
  *id = ++list->last_string_id;
  for (Language& each : list->languages) each.strings[*id] = each.code == code ? text : u"";
  return EFI_SUCCESS;
}

EFI_STATUS GetString(Strings*, const char* code, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                     char16_t* text, size_t* size, EFI_FONT_INFO**) {
  if (!code || id == 0 || !size) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  if (!list) return EFI_NOT_FOUND;
  if (const Language* language = FindLanguage(*list, code);
      language && language->strings.count(id)) {
    return Deliver(ByteWriter().TerminatedText(language->strings.at(id)).bytes(), text, size);
  }
  const auto has_it = [id](const Language& each) { return each.strings.contains(id); };
  return std::ranges::any_of(list->languages, has_it) ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS SetString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* code,
                     const char16_t* text, const EFI_FONT_INFO*) {
  if (!code || id == 0 || !text) return EFI_INVALID_PARAMETER;
  PackageList* list = Find(handle);
  Language* language = list ? FindLanguage(*list, code) : nullptr;
  if (!language || id > list->last_string_id) return EFI_NOT_FOUND;
  language->strings[id] = text;
  return EFI_SUCCESS;
}

EFI_STATUS GetLanguages(Strings*, EFI_HII_HANDLE handle, char* out, size_t* size) {
  const PackageList* list = Find(handle);
  if (!list || list->languages.empty()) return EFI_NOT_FOUND;
  std::string codes;
  for (const Language& language : list->languages) codes += language.code + ';';
  codes.back() = '\0';
  return Deliver(BytesOf(codes), out, size);
}

EFI_STATUS GetSecondaryLanguages(Strings*, EFI_HII_HANDLE, const char*, char* out, size_t* size) {
  return Deliver(AsBytes('\0'), out, size);
}

Strings strings = {NewString, GetString, SetString, GetLanguages, GetSecondaryLanguages};

// The font.

using Font = const EFI_HII_FONT_PROTOCOL;

template <typename T>
T* NewInPool(size_t count = 1) {
  return static_cast<T*>(AllocateZeroPool(count * sizeof(T)));
}

// Null when pool runs out, as a firmware's would be.
EFI_IMAGE_OUTPUT* NewImage(size_t width, size_t height) {
  auto* image = NewInPool<EFI_IMAGE_OUTPUT>();
  if (!image) return nullptr;
  image->Width = static_cast<uint16_t>(width);
  image->Height = static_cast<uint16_t>(height);
  image->Image.Bitmap = NewInPool<EFI_GRAPHICS_OUTPUT_BLT_PIXEL>(width * height);
  if (!image->Image.Bitmap) {
    FreePool(image);
    return nullptr;
  }
  return image;
}

size_t GlyphWidth(char16_t character) {
  constexpr char16_t kFirstWide = 0x2E80;
  return character >= kFirstWide ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH;
}

EFI_STATUS StringToImage(Font*, EFI_HII_OUT_FLAGS flags, const char16_t* text,
                         const EFI_FONT_DISPLAY_INFO* colors, EFI_IMAGE_OUTPUT** image, size_t left,
                         size_t top, EFI_HII_ROW_INFO** rows, size_t* row_count, size_t*) {
  if (!text || !colors || (flags & EFI_HII_DIRECT_TO_SCREEN)) return EFI_INVALID_PARAMETER;
  if (!*image) *image = NewImage(800, 600);
  if (!*image) return EFI_OUT_OF_RESOURCES;
  EFI_IMAGE_OUTPUT& out = **image;
  const std::u16string_view line = text;
  size_t x = left;
  for (const char16_t character : line) {
    const auto color = character == u' ' ? colors->BackgroundColor : colors->ForegroundColor;
    for (const size_t end = x + GlyphWidth(character); x < end && x < out.Width; ++x) {
      for (size_t y = top; y < top + EFI_GLYPH_HEIGHT && y < out.Height; ++y) {
        out.Image.Bitmap[y * out.Width + x] = color;
      }
    }
  }
  if (row_count) *row_count = line.empty() ? 0 : 1;
  if (rows) *rows = line.empty() ? nullptr : NewInPool<EFI_HII_ROW_INFO>();
  if (rows && *rows) **rows = {0, line.size() - 1, EFI_GLYPH_HEIGHT, x - left, 0};
  return EFI_SUCCESS;
}

EFI_STATUS GetGlyph(Font*, char16_t character, const EFI_FONT_DISPLAY_INFO*,
                    EFI_IMAGE_OUTPUT** image, size_t*) {
  *image = NewImage(GlyphWidth(character), EFI_GLYPH_HEIGHT);
  if (!*image) return EFI_OUT_OF_RESOURCES;
  const bool cyrillic = character >= u'Ѐ' && character <= u'ӿ';
  return cyrillic ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
}

Font font = {StringToImage, nullptr, GetGlyph, nullptr};

const EFI_HII_PACKAGE_LIST_HEADER* AsList(ByteSpan bytes) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes.data());
}

}  // namespace

void InstallHii() {
  if (IsInstalled(EFI_HII_DATABASE_PROTOCOL::kGuid)) return;
  InstallProtocol(&database);
  InstallProtocol(&strings);
  InstallProtocol(&font);
  InstallConfigRouting();
}

Package MakePackage(uint8_t type, ByteSpan body) {
  const auto length = static_cast<uint32_t>(kPackageHeaderSize + body.size());
  return ByteWriter().U32(length | uint32_t{type} << 24).Bytes(body).Take();
}

Package MakeStringPackage(std::string_view language, const std::vector<std::u16string>& texts) {
  const auto header_size = static_cast<uint32_t>(kLanguageOffset + language.size() + 1);
  ByteWriter out;
  out.U32(header_size).U32(header_size).Zeros(kLanguageOffset - kPackageHeaderSize - out.size());
  out.Bytes(BytesOf(language)).U8(0);
  for (const std::u16string& text : texts) out.U8(kText).TerminatedText(text);
  return MakePackage(EFI_HII_PACKAGE_STRINGS, out.U8(kEnd).bytes());
}

Package MakePackageList(std::initializer_list<Package> packages, const EFI_GUID& guid) {
  return JoinPackages(packages, guid);
}

EFI_HANDLE NewHiiDriver(const EFI_HII_CONFIG_ACCESS_PROTOCOL* access) {
  static std::list<DevicePath> paths;
  const auto vendor = ByteWriter().U64(paths.size() + 1).U64(0).Take();
  paths.push_back(DevicePath().AppendNode(kHardwareVendorNode, vendor));
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, paths.back().get());
  if (access) InstallProtocol(driver, access);
  return driver;
}

EFI_HII_HANDLE AddPackageList(ByteSpan list, EFI_HANDLE driver) {
  InstallHii();
  EFI_HII_HANDLE handle = nullptr;
  NewList(&database, AsList(list), driver, &handle);
  return handle;
}

EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, ByteSpan list) {
  return UpdateList(&database, handle, AsList(list));
}

EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle) { return RemoveList(&database, handle); }

std::vector<std::u16string> AllHiiStrings(EFI_HII_HANDLE handle) {
  std::vector<std::u16string> all;
  for (const Language& language : Find(handle)->languages) {
    for (const auto& [id, text] : language.strings) all.push_back(text);
  }
  return all;
}

}  // namespace sim
