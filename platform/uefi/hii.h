// The Human Interface Infrastructure: package lists, and the protocols that store, show and
// configure them. The opcodes of a form package are in ifr.h.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/graphics.h"

using EFI_STRING = char16_t*;
using EFI_IMAGE_ID = uint16_t;
using EFI_QUESTION_ID = uint16_t;
using EFI_FORM_ID = uint16_t;
using EFI_VARSTORE_ID = uint16_t;

// Packages.

struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;  // Of the whole list, this header included.
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
  uint32_t LengthAndType;

  constexpr uint32_t Length() const { return LengthAndType & 0xFFFFFF; }  // With this header.
  constexpr uint8_t Type() const { return static_cast<uint8_t>(LengthAndType >> 24); }
};

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// Installed on the handle of an image that carries an HII resource; the interface is the list.
struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC");

  EFI_HII_PACKAGE_LIST_HEADER Header;
};

// The database.

using EFI_HII_DATABASE_NOTIFY_TYPE = size_t;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS (*)(uint8_t PackageType, const EFI_GUID* PackageGuid,
                                               const EFI_HII_PACKAGE_HEADER* Package,
                                               EFI_HII_HANDLE Handle,
                                               EFI_HII_DATABASE_NOTIFY_TYPE NotifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("EF9FC172-A1B2-4693-B327-6D32FC416042");
  using Self = const EFI_HII_DATABASE_PROTOCOL;

  EFI_STATUS(*NewPackageList)
  (Self*, const EFI_HII_PACKAGE_LIST_HEADER* PackageList, EFI_HANDLE DriverHandle,
   EFI_HII_HANDLE* Handle);
  EFI_STATUS (*RemovePackageList)(Self*, EFI_HII_HANDLE Handle);
  EFI_STATUS(*UpdatePackageList)
  (Self*, EFI_HII_HANDLE Handle, const EFI_HII_PACKAGE_LIST_HEADER* PackageList);
  EFI_STATUS(*ListPackageLists)
  (Self*, uint8_t PackageType, const EFI_GUID* PackageGuid, size_t* HandleBufferLength,
   EFI_HII_HANDLE* Handles);
  EFI_STATUS(*ExportPackageLists)
  (Self*, EFI_HII_HANDLE Handle, size_t* BufferSize, EFI_HII_PACKAGE_LIST_HEADER* Buffer);
  EFI_STATUS(*RegisterPackageNotify)
  (Self*, uint8_t PackageType, const EFI_GUID* PackageGuid, EFI_HII_DATABASE_NOTIFY PackageNotifyFn,
   EFI_HII_DATABASE_NOTIFY_TYPE NotifyType, EFI_HANDLE* NotifyHandle);
  EFI_STATUS (*UnregisterPackageNotify)(Self*, EFI_HANDLE NotifyHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS(*GetPackageListHandle)
  (Self*, EFI_HII_HANDLE PackageListHandle, EFI_HANDLE* DriverHandle);
};
static_assert(offsetof(EFI_HII_DATABASE_PROTOCOL, GetPackageListHandle) == 80);

// Strings.

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

struct EFI_HII_STRING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("0FD96974-23AA-4CDC-B9CB-98D17750322A");
  using Self = const EFI_HII_STRING_PROTOCOL;

  EFI_STATUS(*NewString)
  (Self*, EFI_HII_HANDLE PackageList, EFI_STRING_ID* StringId, const char* Language,
   const char16_t* LanguageName, const char16_t* String, const EFI_FONT_INFO* StringFontInfo);
  EFI_STATUS(*GetString)
  (Self*, const char* Language, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId,
   char16_t* String, size_t* StringSize, EFI_FONT_INFO** StringFontInfo);
  EFI_STATUS(*SetString)
  (Self*, EFI_HII_HANDLE PackageList, EFI_STRING_ID StringId, const char* Language,
   const char16_t* String, const EFI_FONT_INFO* StringFontInfo);
  EFI_STATUS(*GetLanguages)
  (Self*, EFI_HII_HANDLE PackageList, char* Languages, size_t* LanguagesSize);
  EFI_STATUS(*GetSecondaryLanguages)
  (Self*, EFI_HII_HANDLE PackageList, const char* PrimaryLanguage, char* SecondaryLanguages,
   size_t* SecondaryLanguagesSize);
};

// Fonts and images.

struct EFI_IMAGE_INPUT {
  uint32_t Flags;
  uint16_t Width;
  uint16_t Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
};

struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

using EFI_HII_OUT_FLAGS = uint32_t;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x80;

inline constexpr size_t EFI_GLYPH_WIDTH = 8;
inline constexpr size_t EFI_GLYPH_HEIGHT = 19;

struct EFI_HII_FONT_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("E9CA4775-8657-47FC-97E7-7ED65A084324");
  using Self = const EFI_HII_FONT_PROTOCOL;

  EFI_STATUS(*StringToImage)
  (Self*, EFI_HII_OUT_FLAGS Flags, const char16_t* String, const EFI_FONT_DISPLAY_INFO* StringInfo,
   EFI_IMAGE_OUTPUT** Blt, size_t BltX, size_t BltY, EFI_HII_ROW_INFO** RowInfoArray,
   size_t* RowInfoArraySize, size_t* ColumnInfoArray);
  void* StringIdToImage;
  EFI_STATUS(*GetGlyph)
  (Self*, char16_t Char, const EFI_FONT_DISPLAY_INFO* StringInfo, EFI_IMAGE_OUTPUT** Blt,
   size_t* Baseline);
  void* GetFontInfo;
};

struct EFI_HII_IMAGE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("31A6406A-6BDF-4E46-B2A2-EBAA89C40920");
  using Self = const EFI_HII_IMAGE_PROTOCOL;

  EFI_STATUS(*NewImage)
  (Self*, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID* ImageId, const EFI_IMAGE_INPUT* Image);
  EFI_STATUS(*GetImage)
  (Self*, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId, EFI_IMAGE_INPUT* Image);
  EFI_STATUS(*SetImage)
  (Self*, EFI_HII_HANDLE PackageList, EFI_IMAGE_ID ImageId, const EFI_IMAGE_INPUT* Image);
  void* DrawImage;
  void* DrawImageId;
};

// The value of a question.

enum EFI_IFR_TYPE : uint8_t {
  EFI_IFR_TYPE_NUM_SIZE_8 = 0x00,
  EFI_IFR_TYPE_NUM_SIZE_16 = 0x01,
  EFI_IFR_TYPE_NUM_SIZE_32 = 0x02,
  EFI_IFR_TYPE_NUM_SIZE_64 = 0x03,
  EFI_IFR_TYPE_BOOLEAN = 0x04,
  EFI_IFR_TYPE_TIME = 0x05,
  EFI_IFR_TYPE_DATE = 0x06,
  EFI_IFR_TYPE_STRING = 0x07,
  EFI_IFR_TYPE_OTHER = 0x08,
  EFI_IFR_TYPE_UNDEFINED = 0x09,
  EFI_IFR_TYPE_ACTION = 0x0A,
  EFI_IFR_TYPE_BUFFER = 0x0B,
  EFI_IFR_TYPE_REF = 0x0C,
};

struct [[gnu::packed]] EFI_HII_TIME {
  uint8_t Hour;
  uint8_t Minute;
  uint8_t Second;
};

struct [[gnu::packed]] EFI_HII_DATE {
  uint16_t Year;
  uint8_t Month;
  uint8_t Day;
};

struct [[gnu::packed]] EFI_HII_REF {
  EFI_QUESTION_ID QuestionId;
  EFI_FORM_ID FormId;
  EFI_GUID FormSetGuid;
  EFI_STRING_ID DevicePath;
};

union [[gnu::packed]] EFI_IFR_TYPE_VALUE {
  EFI_HII_REF ref;  // The widest comes first, so that `{}` clears all of it.
  uint8_t u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  bool b;
  EFI_HII_TIME time;
  EFI_HII_DATE date;
  EFI_STRING_ID string;
};
static_assert(sizeof(EFI_IFR_TYPE_VALUE) == 22);

// Configuration.

using EFI_BROWSER_ACTION = size_t;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGING = 0;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_CHANGED = 1;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_RETRIEVE = 2;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_OPEN = 3;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_FORM_CLOSE = 4;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_STANDARD = 0x1000;
inline constexpr EFI_BROWSER_ACTION EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING = 0x1001;

using EFI_BROWSER_ACTION_REQUEST = size_t;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_NONE = 0;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_RESET = 1;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_SUBMIT = 2;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_EXIT = 3;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT = 4;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT = 5;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_APPLY = 6;
inline constexpr EFI_BROWSER_ACTION_REQUEST EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD = 7;

struct EFI_HII_CONFIG_ACCESS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("330D4706-F2A0-4E4F-A369-B66FA8D54385");
  using Self = const EFI_HII_CONFIG_ACCESS_PROTOCOL;

  EFI_STATUS(*ExtractConfig)
  (Self*, const char16_t* Request, const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*RouteConfig)(Self*, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS(*Callback)
  (Self*, EFI_BROWSER_ACTION Action, EFI_QUESTION_ID QuestionId, uint8_t Type,
   EFI_IFR_TYPE_VALUE* Value, EFI_BROWSER_ACTION_REQUEST* ActionRequest);
};

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("587E72D7-CC50-4F79-8209-CA291FC1A10F");
  using Self = const EFI_HII_CONFIG_ROUTING_PROTOCOL;

  EFI_STATUS(*ExtractConfig)
  (Self*, const char16_t* Request, const char16_t** Progress, char16_t** Results);
  EFI_STATUS (*ExportConfig)(Self*, char16_t** Results);
  EFI_STATUS (*RouteConfig)(Self*, const char16_t* Configuration, const char16_t** Progress);
  EFI_STATUS(*BlockToConfig)
  (Self*, const char16_t* ConfigRequest, const uint8_t* Block, size_t BlockSize, char16_t** Config,
   const char16_t** Progress);
  EFI_STATUS(*ConfigToBlock)
  (Self*, const char16_t* ConfigResp, uint8_t* Block, size_t* BlockSize, const char16_t** Progress);
  void* GetAltConfig;
};

struct EFI_SCREEN_DESCRIPTOR {
  size_t LeftColumn;
  size_t RightColumn;
  size_t TopRow;
  size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("B9D4C360-BCFB-4F9B-9298-53C136982258");
  using Self = const EFI_FORM_BROWSER2_PROTOCOL;

  EFI_STATUS(*SendForm)
  (Self*, EFI_HII_HANDLE* Handles, size_t HandleCount, const EFI_GUID* FormSetGuid,
   EFI_FORM_ID FormId, const EFI_SCREEN_DESCRIPTOR* ScreenDimensions,
   EFI_BROWSER_ACTION_REQUEST* ActionRequest);
  EFI_STATUS(*BrowserCallback)
  (Self*, size_t* ResultsDataSize, char16_t* ResultsData, bool RetrieveData,
   const EFI_GUID* VariableGuid, const char16_t* VariableName);
};

// Case and pattern rules for text. The first edition has the same members under kFirstEditionGuid.
struct EFI_UNICODE_COLLATION_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A4C751FC-23AE-4C3E-92E9-4964CF63F349");
  static constexpr EFI_GUID kFirstEditionGuid = Guid("1D85CD7F-F43D-11D2-9A0C-0090273FC14D");
  using Self = EFI_UNICODE_COLLATION_PROTOCOL;

  ptrdiff_t (*StriColl)(Self*, const char16_t* Left, const char16_t* Right);
  bool (*MetaiMatch)(Self*, const char16_t* String, const char16_t* Pattern);
  void (*StrLwr)(Self*, char16_t* String);
  void (*StrUpr)(Self*, char16_t* String);
  void* FatToStr;
  void* StrToFat;
  const char* SupportedLanguages;
};
