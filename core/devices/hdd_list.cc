#include "core/devices/hdd_list.h"

#include <algorithm>
#include <optional>

#include "core/devices/drive_names.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/uefi/block.h"

std::vector<HDD_DEVICE_ENTRY> HddDeviceList;

namespace {

uint16_t HddDeviceCount = 0;  // For the protocol instances, which are given its address.

std::optional<std::u16string> BuildLabel(EFI_HANDLE handle, const HDD_SECURITY_PROTOCOL& security,
                                         size_t position) {
  const std::u16string padded = Widen(AsciiInField(BytesOf(security.model)));
  const std::u16string_view model = TrimTrailingBlanks(padded);
  if (security.bus == HDD_SECURITY_PROTOCOL::Bus::kPortless) return std::u16string(model);
  if (security.bus != HDD_SECURITY_PROTOCOL::Bus::kIde) {
    return Format(u"%s%d:%s", GetHiiString(STR_HDD_LABEL), position, model);
  }

  auto* info = HandleProtocol<EFI_DISK_INFO_PROTOCOL>(handle);
  uint32_t channel = 0;
  uint32_t device = 0;
  if (!info || EFI_ERROR(info->WhichIde(info, &channel, &device))) return std::nullopt;
  return Format(u"P%d:%s", channel, model);
}

std::optional<HDD_DEVICE_ENTRY> OpenDrive(EFI_HANDLE handle, HDD_SECURITY_PROTOCOL& security,
                                          size_t position) {
  security.drive_count = &HddDeviceCount;
  security.drive_list = &HddDeviceList;

  const std::optional<DevicePath> path = DevicePath::OfHandle(handle);
  uint16_t status = 0;
  if (!path || !path->Find(kPciNode) || EFI_ERROR(security.GetStatus(&security, &status))) {
    return std::nullopt;
  }
  const std::optional<std::u16string> label = BuildLabel(handle, security, position);
  if (!label) return std::nullopt;

  HDD_DEVICE_ENTRY drive;
  drive.handle = handle;
  drive.security = &security;
  drive.label = AddStringAllLanguages(kEnginePackage, *label);
  drive.locked = status & HDD_SECURITY_PROTOCOL::kLocked;
  return drive;
}

}  // namespace

HddPassword::HddPassword(std::u16string_view text)
    : ascii_(HDD_SECURITY_PROTOCOL::kMaxPasswordLength + 1) {
  std::ranges::transform(text.substr(0, HDD_SECURITY_PROTOCOL::kMaxPasswordLength), ascii_.begin(),
                         [](char16_t c) { return static_cast<uint8_t>(UpcaseAscii(c)); });
}

uint16_t HDD_DEVICE_ENTRY::Status() const {
  uint16_t status = 0;
  return EFI_ERROR(security->GetStatus(security, &status)) ? 0 : status;
}

uint32_t HDD_DEVICE_ENTRY::PasswordFlags() const {
  uint32_t flags = 0;
  return EFI_ERROR(security->GetPasswordFlags(security, &flags)) ? 0 : flags;
}

void BuildHddDeviceList() {
  std::vector<HDD_DEVICE_ENTRY> drives;
  for (EFI_HANDLE handle : LocateHandles<HDD_SECURITY_PROTOCOL>()) {
    auto* security = HandleProtocol<HDD_SECURITY_PROTOCOL>(handle);
    if (!security) continue;
    const auto known = std::ranges::find(HddDeviceList, handle, &HDD_DEVICE_ENTRY::handle);
    if (known != HddDeviceList.end()) {
      known->security = security;  // A reconnection installs it anew.
      drives.push_back(std::move(*known));
    } else if (auto drive = OpenDrive(handle, *security, drives.size())) {
      drives.push_back(std::move(*drive));
    }
  }
  HddDeviceList = std::move(drives);
  HddDeviceCount = static_cast<uint16_t>(HddDeviceList.size());
}

HDD_DEVICE_ENTRY* GetHddSecurityDevice(uint16_t drive) {
  BuildHddDeviceList();  // Nothing tells us when a drive goes away.
  return drive < HddDeviceList.size() ? &HddDeviceList[drive] : nullptr;
}

EFI_STATUS SubmitHddPassword(std::u16string_view text, HDD_DEVICE_ENTRY& drive,
                             HddPasswordKind kind) {
  HddPassword password(text);
  if (EFI_ERROR(drive.security->Unlock(drive.security, kind, password.c_str()))) {
    return EFI_ACCESS_DENIED;
  }
  drive.accepted_password = std::move(password);
  drive.locked = false;
  if (kind == HddPasswordKind::kMaster) drive.master_used = true;
  return EFI_SUCCESS;
}
