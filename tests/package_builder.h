// Wraps forms and strings into the package list that a test's driver gives the HII database.
#pragma once

#include "platform/uefi/hii.h"
#include "tests/ifr_builder.h"

namespace ifr {

inline Code ToCode(ByteSpan bytes) { return Code(bytes.begin(), bytes.end()); }

inline Code Package(uint8_t type, const Code& body) {
  const uint32_t header = (sizeof(EFI_HII_PACKAGE_HEADER) + body.size()) | type << 24;
  return ToCode(AsBytes(header)) + body;
}

// In English, with ids from 1 on.
Code StringPackage(const auto& texts) {
  constexpr char kLanguage[] = "en-US";
  constexpr size_t kLanguageWindowSize = 32;
  constexpr uint32_t kHeaderSize = 46 + sizeof kLanguage;
  constexpr uint8_t kUcs2Block = 0x14;
  ByteWriter out;
  out.U32(kHeaderSize).U32(kHeaderSize).Zeros(kLanguageWindowSize).U16(kTitle).Write(kLanguage);
  for (const std::u16string_view text : texts) out.U8(kUcs2Block).TerminatedText(text);
  return Package(EFI_HII_PACKAGE_STRINGS, ToCode(out.U8(0).bytes()));
}

inline Code PackageList(const EFI_GUID& guid, const Code& packages) {
  const Code body = packages + Package(EFI_HII_PACKAGE_END, {});
  EFI_HII_PACKAGE_LIST_HEADER header = {guid, sizeof header};
  header.PackageLength += body.size();
  return ToCode(AsBytes(header)) + body;
}

inline const EFI_HII_PACKAGE_LIST_HEADER* AsList(const Code& list) {
  return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data());
}

}  // namespace ifr
