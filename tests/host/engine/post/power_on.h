// A simulated board on which the whole driver is loaded.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/passwords.h"
#include "engine/entry.h"
#include "platform/protocols/console_mode.h"
#include "tests/host/firmware/board_forms.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/key_code.h"

namespace power_on {

inline constexpr EFI_GUID kLogoFile = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");
inline constexpr EFI_GUID kSmallLogoFile = Guid("63819805-67BB-46EF-AA8D-1524A19A01E4");

template <Plain T>
void Put(const char16_t* name, const T& value, const EFI_GUID& vendor = kGlobalVariableGuid,
         uint32_t attributes = kStoredRuntime) {
  sim::PutVariable(name, vendor, ByteWriter().Write(value).Take(), attributes);
}

inline void PutRecord(QuietBoot quiet_boot, std::u16string_view user = u"",
                      std::u16string_view administrator = u"") {
  PASSWORD_RECORD record{.quiet_boot = quiet_boot};
  CopyBytes(record.user, EncodePasswordCopy(user, record.user.size()));
  CopyBytes(record.administrator, EncodePasswordCopy(administrator, record.administrator.size()));
  Put(PASSWORD_RECORD::kName, record, PASSWORD_RECORD::kGuid, kStoredBootOnly);
}

// A 32-bit BMP file of one colour.
inline std::vector<uint8_t> SolidBmp(uint32_t width, uint32_t height, uint32_t color) {
  ByteWriter out;
  out.U8('B').U8('M').U32(54 + width * height * 4).U32(0).U32(54);
  out.U32(40).U32(width).U32(height).U16(1).U16(32).Zeros(24);
  for (uint32_t i = 0; i < width * height; ++i) out.U32(color);
  return out.Take();
}

// The driver's own file and the board's forms; no consoles. Returns the volume.
inline sim::FirmwareVolume& InstallBoard() {
  constexpr EFI_GUID kDriverFile = Guid("C8E2F5B7-1A6D-4E30-B4C9-7D58A0F3126E");
  constexpr EFI_GUID kSetupDataSection = Guid("FE612B72-203C-47B1-8560-A66D946EB371");
  static const std::vector<uint8_t> strings =
      sim::ReadHostFile(BUILD_FOLDER "generated/strings.hii");

  sim::InstallBoardForms();
  sim::FirmwareVolume& volume = sim::InstallFirmwareVolume();
  volume.Add(kDriverFile, ByteWriter().Write(kSetupDataSection).Bytes(sim::BoardSetupData()).Take(),
             EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  sim::InstallLoadedImage(volume, kDriverFile);
  InstallProtocol(gImageHandle, EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, strings.data());
  sim::InstallCollation();
  return volume;
}

inline void InstallConsoleMode() {
  static CONSOLE_MODE_PROTOCOL protocol = {.SetMode = [](auto...) { return EFI_SUCCESS; }};
  InstallProtocol(&protocol);
}

inline void InstallConsoles(std::vector<std::pair<uint32_t, uint32_t>> modes = {{1024, 768}}) {
  sim::InstallDisplay(std::move(modes));
  sim::InstallTextConsole();
  sim::InstallKeyCode();
  InstallConsoleMode();
}

inline void LoadDriver() { ASSERT_EQ(SetupEngineEntry(gImageHandle), EFI_SUCCESS); }

}  // namespace power_on
