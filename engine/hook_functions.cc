#include "engine/hook_functions.h"

#include "core/post/message_area.h"
#include "engine/post/boot_flow_table.h"
#include "forms/actions.h"
#include "forms/build.h"
#include "platform/board_form_ids.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/protocols/disk_device.h"

namespace {

constexpr char16_t kOsIndications[] = u"OsIndications";
constexpr uint64_t kBootToFirmwareUi = 0x1;

struct BoardPage {
  EFI_GUID formset;
  EFI_FORM_ID form_id;
};

constexpr BoardPage kTopLevelPages[] = {
    {kBoardFormsetGuid, kFormFavorites}, {kBoardFormsetGuid, kFormMain},
    {kBoardFormsetGuid, kFormTuning},    {kBoardFormsetGuid, kFormAdvanced},
    {kBoardFormsetGuid, kFormMonitor},   {kBoardFormsetGuid, kFormBoot},
    {kBoardFormsetGuid, kFormTools},     {kBoardFormsetGuid, kFormExit},
};

constexpr BoardPage kUnlistedPages[] = {
    {kBoardFormsetGuid, kFormRoot},
    {kBoardFormsetGuid, kFormUnlisted},
    {Guid("941BC855-BF7E-4FCB-882F-7AEAD15C9D47"), 0x0000},
};

bool IsAmong(const FORM_PAGE& page, std::span<const BoardPage> table) {
  return std::ranges::any_of(table, [&](const BoardPage& row) {
    return page.form_id == row.form_id && page.FormsetGuid() == row.formset;
  });
}

// An unlocked SATA drive with a password, which would stay unlocked across a reset.
bool PreservesUnlockedState(const DISK_DEVICE& drive) {
  constexpr uint16_t kNotSata = 0xFFFF;
  constexpr uint8_t kSettingsPreservation = 0x40;
  constexpr uint16_t kSecurityEnabled = 0x2;
  constexpr uint16_t kLocked = 0x4;
  return drive.sata_capabilities != kNotSata && (drive.sata_features & kSettingsPreservation) &&
         (drive.security_status & (kSecurityEnabled | kLocked)) == kSecurityEnabled;
}

void DisableSettingsPreservation(DISK_DEVICE_PROTOCOL& controller) {
  constexpr uint8_t kSetFeatures = 0xEF;
  constexpr uint8_t kDisableSataFeature = 0x90;
  constexpr uint16_t kSettingsPreservationFeature = 6;
  ATA_COMMAND_BLOCK command{};
  command.command = kSetFeatures;
  command.features = kDisableSataFeature;
  command.sector_count = kSettingsPreservationFeature;

  for (DISK_DEVICE_LINK* link = controller.first_device; link != nullptr; link = link->next) {
    auto* drive = reinterpret_cast<DISK_DEVICE*>(reinterpret_cast<uint8_t*>(link) -
                                                 offsetof(DISK_DEVICE, link));
    if (PreservesUnlockedState(*drive)) controller.SendCommand(drive, command);
  }
}

}  // namespace

void EngineLoadedHook() {
  PostMessageArea = {.bottom_limit = kFallbackGeometry.rows,
                     .width_limit = kFallbackGeometry.columns};
  ApplyOsIndications();
}

EFI_STATUS ApplyOsIndications() {
  const EFI_STATUS status = WriteVariable(u"OsIndicationsSupported", kGlobalVariableGuid,
                                          kVolatileRuntime, AsBytes(kBootToFirmwareUi));
  if (EFI_ERROR(status)) return status;

  uint32_t attributes = 0;
  Buffer indications = ReadVariableToBuffer(kOsIndications, kGlobalVariableGuid, &attributes);
  if (indications.empty() || indications.size() > sizeof(uint64_t)) {
    return WriteVariable(kOsIndications, kGlobalVariableGuid, kStoredRuntime, AsBytes(uint64_t{0}));
  }
  const uint64_t requests = LoadUnsigned(indications.bytes());
  if ((requests & kBootToFirmwareUi) == 0) return EFI_SUCCESS;

  WriteBootFlow(BootFlow::kFirmwareUi);
  StoreUnsigned(indications.bytes(), requests & ~kBootToFirmwareUi);
  return WriteVariable(kOsIndications, kGlobalVariableGuid, attributes, indications.bytes());
}

void LoadDefaultsHook(const VariableCache& defaults, const CONFIRM_PRESET* ask) {
  EngineLoadDefaults(defaults, ask);
}

void AdjustBoardPages() {
  for (size_t index = 0; index < FormPageCount(); ++index) {
    FORM_PAGE& page = *GetPageRecord(index);
    if (IsAmong(page, kTopLevelPages)) page.parent = kRootPage;
    if (IsAmong(page, kUnlistedPages)) {
      page.flags = (page.flags | PAGE_NOT_LISTED) & ~PAGE_DRIVER_FORM;
    }
  }
}

const FORMSET_ENTRY* GetFormsetClassByHandle(EFI_HII_HANDLE handle) {
  const FORM_HANDLE_ITEM* item = FindFormHandleItem(handle);
  return item != nullptr ? &item->formset : nullptr;
}

size_t DisableDriveSettingsPreservation() {
  const std::vector<EFI_HANDLE> handles = LocateHandles<DISK_DEVICE_PROTOCOL>();
  for (EFI_HANDLE handle : handles) {
    if (auto* controller = HandleProtocol<DISK_DEVICE_PROTOCOL>(handle)) {
      DisableSettingsPreservation(*controller);
    }
  }
  return handles.size();
}
