#include "engine/board_boot_hooks.h"

#include <array>

#include "core/boot/order.h"
#include "core/boot/short_paths.h"
#include "core/variables/cache.h"
#include "engine/boot/launch.h"
#include "forms/defaults.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocols/boot_event_hook.h"
#include "platform/protocols/chipset_register.h"
#include "platform/protocols/os_loader_policy.h"
#include "platform/protocols/post_key_callback.h"
#include "platform/protocols/table_pointer_receiver.h"
#include "platform/protocols/tpm_status.h"
#include "platform/text.h"
#include "platform/uefi/acpi.h"
#include "platform/uefi/block.h"
#include "platform/uefi/console.h"
#include "platform/uefi/file.h"

namespace {

// --- Console ---

constexpr EFI_GUID kConsoleReadyGroup = Guid("1BB13967-8B24-411B-9828-18D285A9CC4D");

Event console_input_arrival;

void OnConsoleInputArrival(EFI_EVENT /*event*/, void* /*context*/) {
  if (!gST->ConIn) return;
  console_input_arrival.Close();
  SignalEventGroup(kConsoleReadyGroup);
}

// --- Compatibility support ---

constexpr SetupVariable::CsmPolicy kAutomaticCsmPolicy = {
    .boot_devices = 0, .network = 5, .storage = 5, .video = 2, .other_devices = 5};

Event before_save;
CsmSetting CsmSettingAtEntry = CsmSetting::kEnabled;
bool ForceCsmPresent = false;

void ApplyDefaultCsmPolicy(EFI_EVENT /*event*/, void* /*context*/) {
  before_save.Close();
  auto* setup = FindCachedVariable<SetupVariable>();
  if (!setup) return;

  setup->csm_effective = setup->csm_choice;
  if (setup->csm_choice == CsmSetting::kAuto) {
    const auto* secure_boot = FindCachedVariable<SecureBootSetup>();
    const bool secure = secure_boot && secure_boot->enabled == 1;
    setup->csm_effective =
        secure && !ForceCsmPresent ? CsmSetting::kDisabled : CsmSetting::kEnabled;
    setup->csm_policy = kAutomaticCsmPolicy;
  }

  // The default orders were made without the legacy devices.
  if (CsmSettingAtEntry == CsmSetting::kDisabled && setup->csm_effective == CsmSetting::kEnabled) {
    DeleteVariable(kDefaultBootOrderName, kDefaultBootOrderGuid);
    DeleteVariable(kDefaultLegacyOrderName, kDefaultLegacyOrderGuid);
  }
}

// --- Table pointers in the legacy BIOS area ---

constexpr size_t kAcpi2RsdpSize = 36;
constexpr size_t kAcpi1RsdpSize = 20;
constexpr size_t kSmbiosEntryPointSize = 31;
constexpr size_t kParagraph = 16;  // Where a search of the area looks.

MutableByteSpan legacy_rsdp_copy;

// Makes the legacy BIOS area writable for a scope, through the fixed-range memory types.
class ScopedShadowRamAccess {
 public:
  ScopedShadowRamAccess() {
    types_.fill(kReadWriteDram);
    ExchangeTypes();
  }
  ScopedShadowRamAccess(const ScopedShadowRamAccess&) = delete;
  ScopedShadowRamAccess& operator=(const ScopedShadowRamAccess&) = delete;
  ~ScopedShadowRamAccess() { ExchangeTypes(); }

 private:
  static constexpr uint32_t kSystemConfigMsr = 0xC0010010;
  static constexpr uint64_t kFixedRangeDramBits = 0xC0000;  // Unlocks the DRAM attributes.
  static constexpr std::array<uint32_t, 4> kFixedRangeMsrs = {0x26E, 0x26F, 0x26C, 0x26D};
  static constexpr uint64_t kReadWriteDram = 0x1818181818181818;

  void ExchangeTypes() {
    const uint64_t config = hw::ReadMsr(kSystemConfigMsr);
    hw::WriteMsr(kSystemConfigMsr, config | kFixedRangeDramBits);
    for (size_t i = 0; i < types_.size(); ++i) {
      hw::WriteMsr(kFixedRangeMsrs[i], std::exchange(types_[i], hw::ReadMsr(kFixedRangeMsrs[i])));
    }
    hw::WriteMsr(kSystemConfigMsr, config);
  }

  std::array<uint64_t, kFixedRangeMsrs.size()> types_;
};

// --- The installed system's loader ---

bool IsFixedDisk(EFI_HANDLE handle) {
  const auto* block_io = HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block_io && !block_io->Media->RemovableMedia;
}

bool HasFile(EFI_HANDLE handle, const std::u16string& name) {
  auto* volume = HandleProtocol<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (!volume || EFI_ERROR(volume->OpenVolume(volume, &root))) return false;
  EFI_FILE_PROTOCOL* file = nullptr;
  const bool found = !EFI_ERROR(root->Open(root, &file, name.c_str(), EFI_FILE_MODE_READ, 0));
  if (found) file->Close(file);
  root->Close(root);
  return found;
}

bool StartLoader(EFI_HANDLE file_system, const std::u16string& name) {
  const std::optional<DevicePath> path = BuildFileDevicePath(file_system, name);
  EFI_HANDLE image = nullptr;
  if (!path || EFI_ERROR(LoadBootImage(*path, image))) return false;
  SignalEventGroup(BOOT_IMAGE_STARTING_EVENT);
  return !EFI_ERROR(gBS->StartImage(image, nullptr, nullptr));
}

// --- TPM ---

constexpr uint64_t kTpmAccessRegister = 0xFED40000;
constexpr uint8_t kFloatingBus = 0xFF;  // What is read where no device answers.
constexpr EFI_GUID kPcrBitmapGuid = Guid("70FFF0FF-A543-45B9-8BE3-1BDB90412080");

// Which byte of "Setup" shows which byte of the status record.
constexpr struct {
  uint8_t setup;
  uint8_t state;
} kTpmStateBytes[] = {{20, 19}, {17, 3},  {9, 4},   {16, 8},  {10, 9}, {11, 10},
                      {12, 11}, {14, 12}, {15, 13}, {19, 14}, {25, 23}};

// Both are followed by a byte for each further bank.
constexpr size_t kSupportedPcrBanksOffset = 28;
constexpr size_t kActivePcrBanksOffset = 33;
constexpr size_t kPcrBankCount = 5;

void SetSetupByte(size_t offset, uint8_t value) {
  SetVariableCacheValue(kVarSetup, offset, AsBytes(value));
}

void ReportPcrBanks(size_t offset, uint32_t banks) {
  for (size_t bank = 0; bank < kPcrBankCount; ++bank) {
    SetSetupByte(offset + bank, banks >> bank & 1);
  }
}

}  // namespace

void SignalConsoleReadyGroup() {
  if (gST->ConIn) {
    SignalEventGroup(kConsoleReadyGroup);
  } else if (!console_input_arrival) {
    console_input_arrival =
        Event::OnProtocol(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, OnConsoleInputArrival);
  }
}

void CallPostKeyCallback() {
  if (auto* board = LocateProtocol<POST_KEY_CALLBACK_PROTOCOL>()) board->Poll(board, 0);
}

void ClearLegacyRsdpCopy() {
  if (legacy_rsdp_copy.empty()) return;
  const auto setup = ReadBoardVariable<SetupVariable>();
  if (!setup || setup->csm_effective != CsmSetting::kEnabled) return;
  const ScopedShadowRamAccess writable;
  std::fill(legacy_rsdp_copy.begin(), legacy_rsdp_copy.end(), 0);
}

void HandOffFirmwareTables() {
  const auto* receiver = LocateProtocol<TABLE_POINTER_RECEIVER_PROTOCOL>();
  if (!receiver || ReadVariableToBuffer(u"Exitflag", receiver->kGuid)) return;
  const void* acpi2 = FindConfigurationTable(kAcpi2TableGuid);
  const void* rsdp = acpi2 ? acpi2 : FindConfigurationTable(kAcpi1TableGuid);
  if (!rsdp) return;

  const size_t size = acpi2 ? kAcpi2RsdpSize : kAcpi1RsdpSize;
  void* copy = nullptr;
  if (!EFI_ERROR(receiver->Place(rsdp, kParagraph, size, &copy)) && copy) {
    legacy_rsdp_copy = {static_cast<uint8_t*>(copy), size};
  }
  constexpr char kUefiBootMark[] = "IFE$";
  receiver->Place(kUefiBootMark, kParagraph, sizeof kUefiBootMark, nullptr);
  if (const void* smbios = FindConfigurationTable(kSmbiosTableGuid)) {
    receiver->Place(smbios, kParagraph, kSmbiosEntryPointSize, nullptr);
  }
}

void CallBootEventHookBefore() {
  if (const auto* board = LocateProtocol<BOOT_EVENT_HOOK_PROTOCOL>()) board->BeforeBoot();
}

void CallBootEventHookAfter() {
  if (const auto* board = LocateProtocol<BOOT_EVENT_HOOK_PROTOCOL>()) board->AfterBoot();
}

void StartOsLoaderFromFixedDisk() {
  const auto* policy = LocateProtocol<OS_LOADER_POLICY_PROTOCOL>();
  OS_LOADER_POLICY_PROTOCOL::Loader loader = {};
  if (!policy || EFI_ERROR(policy->GetLoader(&loader)) || loader.enabled != 1 ||
      !policy->ShouldStartLoader()) {
    return;
  }
  const std::u16string directory = TextInField(AsBytes(loader).subspan(sizeof loader.enabled));
  const std::u16string name = Format(u"EFI\\%s\\Boot\\bootmgfw.efi", directory);
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    if (IsFixedDisk(handle) && HasFile(handle, name) && StartLoader(handle, name)) return;
  }
}

void CallOsLoaderPolicy() {
  if (const auto* policy = LocateProtocol<OS_LOADER_POLICY_PROTOCOL>()) policy->SetupEntered();
}

void InstallCsmPolicyNotify() {
  DeleteVariable(u"VgaNotFoundFlag", kSetupVariableGuid);
  const auto setup = ReadBoardVariable<SetupVariable>();
  CsmSettingAtEntry = setup ? setup->csm_effective : CsmSetting::kEnabled;
  ForceCsmPresent = !ReadVariableToBuffer(u"ForceCsmEnable", kSetupVariableGuid).empty();
  before_save = Event::OnProtocol(BEFORE_SAVE_EVENT, ApplyDefaultCsmPolicy);
}

void IncrementUpdateCount() {
  constexpr char16_t kName[] = u"SetUpdateCountVar";
  constexpr EFI_GUID kGuid = Guid("81C76078-BFDE-4368-9790-570914C01A65");
  const uint32_t count = ReadVariable<uint32_t>(kName, kGuid).value_or(0) + 1;
  WriteVariable(kName, kGuid, kStoredRuntime, AsBytes(count));
}

void ReportTpmStatus() {
  const auto* tpm = LocateProtocol<TPM_STATUS_PROTOCOL>();
  if (!tpm) return;
  for (const auto& byte : kTpmStateBytes) SetSetupByte(byte.setup, tpm->state[byte.state]);

  const bool wanted = GetVariableCacheNumber(kVarSetup, offsetof(SetupVariable, tpm_support), 1);
  SetSetupByte(offsetof(SetupVariable, tpm_missing),
               wanted && hw::Read8(kTpmAccessRegister) == kFloatingBus);

  const Buffer bitmap = ReadVariableToBuffer(u"PCRBitmap", kPcrBitmapGuid);
  ReportPcrBanks(kSupportedPcrBanksOffset, ByteReader(bitmap.bytes()).U8());
  ReportPcrBanks(kActivePcrBanksOffset, tpm->active_pcr_banks);
}

std::optional<ChipsetRegister83B0> ReadChipsetRegister83B0() {
  constexpr uint32_t kRegister = 0x83B0;
  auto* chipset = LocateProtocol<CHIPSET_REGISTER_PROTOCOL>();
  uint8_t value = 0;
  if (!chipset || EFI_ERROR(chipset->Read8(chipset, kRegister, &value))) return std::nullopt;
  return ChipsetRegister83B0{.memory_kind = static_cast<uint8_t>(value & 0x0F),
                             .high_bit = (value & 0x80) != 0};
}
