#include "core/devices/driver_health.h"

#include <algorithm>

#include "core/devices/drive_names.h"
#include "core/form_database.h"
#include "core/hii_strings.h"
#include "core/post/post_services.h"
#include "core/variables/cache.h"
#include "generated/strings.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/ranges.h"
#include "platform/uefi/component_name.h"
#include "platform/uefi/driver_health.h"
#include "platform/variable.h"

namespace {

constexpr EFI_GUID kControllerCountGuid = Guid("58279C2D-FB19-466E-B42E-CD437016DC25");
constexpr size_t kMaxMessages = 15;

constexpr EFI_STRING_ID DRIVER_HEALTH_STATUS_NAMES[] = {
    STR_HEALTH_HEALTHY, STR_HEALTH_REPAIR_REQUIRED,    STR_HEALTH_CONFIGURATION_REQUIRED,
    STR_HEALTH_FAILED,  STR_HEALTH_RECONNECT_REQUIRED, STR_HEALTH_REBOOT_REQUIRED,
};

struct DRIVER_HEALTH_NODE {
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE child = nullptr;  // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
};

struct HealthReport {
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
};

// The driver whose controllers the page lists. Its protocol is looked up for each use, since a
// reconnection may take it away.
EFI_HANDLE listed_driver = nullptr;
std::vector<DRIVER_HEALTH_NODE> nodes;

EFI_DRIVER_HEALTH_PROTOCOL* HealthOf(EFI_HANDLE driver) {
  return driver ? HandleProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver) : nullptr;
}

EFI_HANDLE FindHealthDriver(uint16_t n) {
  const std::vector<EFI_HANDLE> drivers = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>();
  return n < drivers.size() ? drivers[n] : nullptr;
}

std::optional<HealthReport> AskHealth(EFI_DRIVER_HEALTH_PROTOCOL* health, EFI_HANDLE controller,
                                      EFI_HANDLE child) {
  HealthReport report;
  EFI_DRIVER_HEALTH_HII_MESSAGE* messages = nullptr;
  if (!health || EFI_ERROR(health->GetHealthStatus(health, controller, child, &report.status,
                                                   &messages, &report.form))) {
    return std::nullopt;
  }
  report.messages.reset(messages);
  return report;
}

std::optional<HealthReport> AskHealth(const DRIVER_HEALTH_NODE& node) {
  return AskHealth(HealthOf(listed_driver), node.controller, node.child);
}

bool Repair(const DRIVER_HEALTH_NODE& node) {
  EFI_DRIVER_HEALTH_PROTOCOL* health = HealthOf(listed_driver);
  return health && !EFI_ERROR(health->Repair(health, node.controller, node.child, nullptr));
}

void BuildDriverHealthNodes(uint16_t n) {
  listed_driver = FindHealthDriver(n);
  nodes.clear();
  EFI_DRIVER_HEALTH_PROTOCOL* health = HealthOf(listed_driver);
  const auto add_if_managed = [&](EFI_HANDLE controller, EFI_HANDLE child) {
    const std::optional<HealthReport> report = AskHealth(health, controller, child);
    if (report) nodes.push_back({controller, child, report->status});
    return report.has_value();
  };

  const std::vector<EFI_HANDLE> handles = LocateAllHandles();
  for (EFI_HANDLE controller : handles) {
    if (!add_if_managed(controller, nullptr)) continue;
    for (EFI_HANDLE child : handles) add_if_managed(controller, child);
  }
}

// --- Texts ---

std::string FirstLanguage(const EFI_COMPONENT_NAME2_PROTOCOL& names) {
  const std::string_view languages = names.SupportedLanguages ? names.SupportedLanguages : "";
  return std::string(languages.substr(0, languages.find(';')));
}

std::u16string DriverName(EFI_HANDLE driver) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  const char16_t* name = nullptr;
  if (names && !EFI_ERROR(names->GetDriverName(names, FirstLanguage(*names).c_str(), &name)) &&
      name) {
    return name;
  }
  const std::optional<DevicePath> path = DevicePath::OfHandle(driver);
  return path ? DevicePathToShortText(*path) : Format(u"Driver At Handle %x", driver);
}

std::u16string NodeName(const DRIVER_HEALTH_NODE& node) {
  auto* names = HandleProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(listed_driver);
  const char16_t* name = nullptr;
  if (names &&
      !EFI_ERROR(names->GetControllerName(names, node.controller, node.child,
                                          FirstLanguage(*names).c_str(), &name)) &&
      name) {
    return name;
  }
  return Format(u"Controller %x Child %x", node.controller, node.child);
}

std::u16string WithStatus(const std::u16string& name, EFI_DRIVER_HEALTH_STATUS status) {
  if (status >= std::size(DRIVER_HEALTH_STATUS_NAMES)) return name;
  return Format(u"%s     %s", name, GetHiiString(DRIVER_HEALTH_STATUS_NAMES[status]));
}

// --- Actions ---

// Returns whether the user chose Ok.
bool ShowHealthBox(const std::u16string& text, ButtonLayout layout) {
  constexpr uint8_t kOkButton = 0;
  uint8_t choice = kOkButton + 1;
  const EFI_STATUS status = PostServices.MessageBox(GetHiiString(STR_DRIVER_HEALTH).c_str(),
                                                    text.c_str(), layout, &choice);
  return !EFI_ERROR(status) && choice == kOkButton;
}

void ShowDriverHealthMessages(const EFI_DRIVER_HEALTH_HII_MESSAGE* messages) {
  std::u16string text;
  for (size_t i = 0; messages && i < kMaxMessages && messages[i].HiiHandle; ++i) {
    if (messages[i].StringId == kInvalidString) continue;
    if (const auto line = FindHiiString(messages[i].HiiHandle, messages[i].StringId)) {
      text += *line + u'\n';
    }
  }
  if (!text.empty()) ShowHealthBox(text, ButtonLayout::kOk);
}

void LinkToDriverForm(FORM_CONTROL& control, EFI_HII_HANDLE form) {
  FORM_PAGE* page = FindFormPage(form);
  if (page == nullptr) return;
  control.destination_page = page->number;
  page->flags &= ~PAGE_NOT_LISTED;
  SetPageParent(*page, control.page);
}

// Shows what the driver has to say, and offers its form when it wants to be configured.
void FollowUp(FORM_CONTROL& control, DRIVER_HEALTH_NODE& node) {
  const std::optional<HealthReport> report = AskHealth(node);
  if (!report) return;
  node.status = report->status;
  ShowDriverHealthMessages(report->messages.get());
  if (report->status == EfiDriverHealthStatusConfigurationRequired) {
    LinkToDriverForm(control, report->form);
  }
}

void OfferReconnection(EFI_HANDLE controller) {
  if (!ShowHealthBox(GetHiiString(STR_HEALTH_ASK_RECONNECT), ButtonLayout::kOkCancel)) return;
  gBS->DisconnectController(controller, nullptr, nullptr);
  gBS->ConnectController(controller, nullptr, nullptr, true);
}

void OfferReboot() {
  if (!ShowHealthBox(GetHiiString(STR_HEALTH_ASK_REBOOT), ButtonLayout::kOkCancel)) return;
  for (const DRIVER_HEALTH_NODE& node : std::exchange(nodes, {})) {
    if (node.status == EfiDriverHealthStatusRepairRequired) Repair(node);
  }
  gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

// --- At a failed boot ---

// Whether `device` can be reached from `handle` through the drivers that hold its protocols.
bool FindDriverHealthChild(EFI_HANDLE handle, EFI_HANDLE device, std::vector<EFI_HANDLE>& visited) {
  if (Contains(visited, handle)) return false;
  visited.push_back(handle);

  constexpr uint32_t kManaging =
      EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
  for (const EFI_GUID& protocol : ProtocolsOnHandle(handle)) {
    for (const auto& open : OpenersOfProtocol(handle, protocol)) {
      if (!(open.Attributes & kManaging)) continue;
      if (open.AgentHandle == device || open.ControllerHandle == device ||
          FindDriverHealthChild(open.AgentHandle, device, visited)) {
        return true;
      }
    }
  }
  return false;
}

bool IsHealthManagedDevice(EFI_HANDLE device) {
  std::vector<EFI_HANDLE> visited;
  return std::ranges::any_of(LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>(), [&](EFI_HANDLE driver) {
    return FindDriverHealthChild(driver, device, visited);
  });
}

}  // namespace

std::u16string GetDriverHealthDriverText(uint16_t n) {
  EFI_HANDLE driver = FindHealthDriver(n);
  if (!driver) return {};
  const std::optional<HealthReport> report = AskHealth(HealthOf(driver), nullptr, nullptr);
  return report ? WithStatus(DriverName(driver), report->status) : DriverName(driver);
}

EFI_STATUS SaveDriverHealthCount(uint16_t n) {
  BuildDriverHealthNodes(n);
  const uint64_t count = nodes.size();
  const EFI_STATUS status =
      WriteVariable(u"DrvHealthCtrlCnt", kControllerCountGuid, kVolatileBootOnly, AsBytes(count));
  RefreshVariableCacheEntry(kVarHealthControllerCount);
  return status;
}

std::u16string GetDriverHealthNodeText(uint16_t index) {
  if (index >= nodes.size()) return {};
  DRIVER_HEALTH_NODE& node = nodes[index];
  const std::optional<HealthReport> report = AskHealth(node);
  if (!report) return {};
  node.status = report->status;
  return WithStatus(NodeName(node), node.status);
}

void RepairDriverHealth(FORM_CONTROL& control, uint16_t index) {
  if (index >= nodes.size()) return;
  DRIVER_HEALTH_NODE& node = nodes[index];
  switch (node.status) {
    case EfiDriverHealthStatusRepairRequired:
      if (Repair(node)) FollowUp(control, node);
      break;
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusFailed:
    case EfiDriverHealthStatusConfigurationRequired:
      FollowUp(control, node);
      break;
    case EfiDriverHealthStatusReconnectRequired:
      OfferReconnection(node.controller);
      break;
    case EfiDriverHealthStatusRebootRequired:
      OfferReboot();
      break;
  }
}

EFI_STATUS BootDriverHealthCheck(const DevicePath& path) {
  EFI_HANDLE device = path.Locate(EFI_DEVICE_PATH_PROTOCOL::kGuid);
  if (!device) return EFI_NOT_FOUND;
  // The platform puts the protocol on the device itself for this check.
  EFI_DRIVER_HEALTH_PROTOCOL* health = HealthOf(device);
  if (!health || !IsHealthManagedDevice(device)) return EFI_UNSUPPORTED;

  const std::optional<HealthReport> before = AskHealth(health, device, nullptr);
  if (!before) return EFI_UNSUPPORTED;
  if (before->status == EfiDriverHealthStatusRepairRequired &&
      EFI_ERROR(health->Repair(health, device, nullptr, nullptr))) {
    return EFI_UNSUPPORTED;
  }
  const std::optional<HealthReport> after = AskHealth(health, device, nullptr);
  return after && after->status == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
