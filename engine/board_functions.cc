#include "engine/board_functions.h"

#include <algorithm>
#include <array>

#include "core/boot/legacy_bios.h"
#include "core/boot/options.h"
#include "core/form_database.h"
#include "core/post/quiet_logo.h"
#include "core/variables/cache.h"
#include "engine/boot/launch.h"
#include "graphics/codec/bmp.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/hardware.h"
#include "platform/protocols/pending_reset.h"
#include "platform/ranges.h"
#include "platform/uefi/block.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/pci.h"

namespace {

bool IsPromptSwitchedOff() {
  const auto switches = ReadBoardVariable<SIBoardItemControl>();
  return switches && !switches->prompt_line_shown;
}

// Processors.

constexpr uint32_t kCpuidExtendedSignature = 0x80000001;

// The settings of one processor variant as they were when setup prepared its pages.
struct CpuVariant {
  uint32_t signature;
  bool present = false;
  Buffer settings = {};
};

void CaptureCpuVariantSetting(CpuVariant& variant) {
  constexpr EFI_GUID kSettingsGuid = Guid("3A997502-647A-4C82-998E-52EF9486A247");

  if (DesktopCpuSignature() != variant.signature) return;
  const std::optional<VariableNumber> variable = FindFormVariable(kSettingsGuid);
  if (!variable) return;
  variant.settings = GetVariableCacheBuffer(*variable);
  variant.present = true;
}

// Storage controllers.

bool IsChipsetSataController(uint8_t bus, uint8_t device, uint8_t function) {
  constexpr std::array<uint32_t, 6> kChipsetIds = {0x43B51022, 0x43B61022, 0x43B71022,
                                                   0x43B81022, 0x43BD1022, 0x43C81022};
  return device == 0 && function == 1 &&
         Contains(kChipsetIds, hw::Read32(hw::PciAddress(bus, device, function, 0)));
}

}  // namespace

void BlankPromptLine() {
  constexpr size_t kPromptLength = 50;
  if (IsLargeScreen() || !IsPromptSwitchedOff()) return;
  DrawPromptLine(std::u16string(kPromptLength, u' ').c_str());
}

void BlankPromptImage() {
  if (!IsLargeScreen() || !IsPromptSwitchedOff()) return;
  Buffer image = ReadFvFileSection(kLargeScreenPromptFile);
  if (image.size() <= sizeof(gfx::BmpHeader) || !gfx::IsBmpFile(image.bytes())) return;
  std::ranges::fill(image.bytes().subspan(sizeof(gfx::BmpHeader)), 0);
  DrawPromptImage(image.bytes());
}

void ResetWhenPending() {
  auto* request = LocateProtocol<PENDING_RESET_PROTOCOL>();
  if (!request || !std::exchange(request->pending, 0)) return;
  gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->reset_type), EFI_SUCCESS, 0, nullptr);
}

void RetryLegacyGroupBoot() {
  BbsInfo bbs;
  if (EFI_ERROR(GetBbsInfo(bbs))) return;
  const auto current = ReadVariable<uint16_t>(kBootCurrentName, kGlobalVariableGuid);
  const BOOT_OPTION* option = current ? FindBootOption(*current) : nullptr;
  if (!option || !option->IsLegacyGroup()) return;
  for (size_t tried = 1; tried < option->devices.size(); ++tried) {
    LegacyBios->LegacyBoot(LegacyBios, option->path.get(), 0, nullptr);
  }
}

void CaptureCpuVariantSettingA() {
  constexpr uint32_t kFamily17Models00To0F = 0x00800F00;
  static CpuVariant variant = {.signature = kFamily17Models00To0F};
  CaptureCpuVariantSetting(variant);
}

void CaptureCpuVariantSettingB() {
  constexpr uint32_t kFamily17Models10To1F = 0x00810F00;
  static CpuVariant variant = {.signature = kFamily17Models10To1F};
  CaptureCpuVariantSetting(variant);
}

void ClearCmosBootFlag() {
  constexpr uint16_t kExtendedCmosIndexPort = 0x72;
  constexpr uint16_t kExtendedCmosDataPort = 0x73;
  constexpr uint8_t kBootFlagsRegister = 0x84;
  constexpr uint8_t kBootFlag = 0x02;
  hw::Out8(kExtendedCmosIndexPort, kBootFlagsRegister);
  hw::Out8(kExtendedCmosDataPort, hw::In8(kExtendedCmosDataPort) & ~kBootFlag);
}

bool IsCpuModelMatch() {
  constexpr uint32_t kFamilyAndModelMask = 0x00FF0FF0;
  constexpr uint32_t kFamily17Model08 = 0x00800F80;
  return (hw::Cpuid(kCpuidExtendedSignature).eax & kFamilyAndModelMask) == kFamily17Model08;
}

std::optional<uint32_t> DesktopCpuSignature() {
  constexpr uint32_t kSignatureMask = 0x0FFF0F00;
  constexpr uint32_t kDesktopPackage = 2;
  constexpr int kPackageShift = 28;
  const hw::CpuidResult cpu = hw::Cpuid(kCpuidExtendedSignature);
  if (cpu.ebx >> kPackageShift != kDesktopPackage) return std::nullopt;
  return cpu.eax & kSignatureMask;
}

uint16_t ClassifyStorageController(const DevicePath& path) {
  constexpr uint16_t kClassRegister = 0x0A;
  constexpr uint16_t kBaseClassMask = 0xFF00;
  constexpr uint16_t kAhciClass = 0x0106;
  constexpr uint16_t kNvmeClass = 0x0108;

  auto* pci = HandleProtocol<EFI_PCI_IO_PROTOCOL>(path.Locate(EFI_PCI_IO_PROTOCOL::kGuid));
  size_t segment = 0, bus = 0, device = 0, function = 0;
  if (!pci || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) return 0;
  const uint16_t pci_class = hw::Read16(hw::PciAddress(bus, device, function, kClassRegister));
  const bool is_add_on = (pci_class == kAhciClass || pci_class == kNvmeClass) &&
                         !IsChipsetSataController(bus, device, function);
  return (pci_class & kBaseClassMask) | is_add_on;
}
