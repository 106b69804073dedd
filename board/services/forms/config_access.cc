#include "board/services/forms/forms.h"
#include "generated/board_forms.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/uefi/driver_health.h"
#include "platform/variable.h"

namespace board {
namespace {

using Access = const EFI_HII_CONFIG_ACCESS_PROTOCOL;
using Identity = forms::VarBoardIdentity;
using HealthCount = forms::VarDriverHealthCount;

EFI_HII_HANDLE package = nullptr;

// Whether a configuration string is about this storage.
template <typename Storage>
bool Addresses(std::u16string_view configuration) {
  std::u16string header = u"GUID=";
  for (const uint8_t byte : AsBytes(Storage::kGuid)) header += Format(u"%02x", byte);
  header += u"&NAME=";
  for (const char16_t character : std::u16string_view(Storage::kName)) {
    header += Format(u"%04x", uint16_t{character});
  }
  return configuration.starts_with(header + u"&PATH=");
}

std::vector<uint8_t> ReadIdentity() {
  std::vector<uint8_t> value(Identity::kSize);
  CopyBytes(value, ReadVariableToBuffer(Identity::kName, Identity::kGuid).bytes());
  return value;
}

std::vector<uint8_t> CountHealthDrivers() {
  const size_t count = LocateHandles<EFI_DRIVER_HEALTH_PROTOCOL>().size();
  return ByteWriter().U16(static_cast<uint16_t>(count)).Take();
}

EFI_STATUS ExtractConfig(Access*, const char16_t* request, const char16_t** progress,
                         char16_t** results) {
  if (!progress || !results) return EFI_INVALID_PARAMETER;
  *progress = request;
  if (!request || !(Addresses<Identity>(request) || Addresses<HealthCount>(request))) {
    return EFI_NOT_FOUND;
  }
  const std::vector<uint8_t> value =
      Addresses<Identity>(request) ? ReadIdentity() : CountHealthDrivers();
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  return routing->BlockToConfig(routing, request, value.data(), value.size(), results, progress);
}

EFI_STATUS RouteConfig(Access*, const char16_t* configuration, const char16_t** progress) {
  if (!configuration || !progress) return EFI_INVALID_PARAMETER;
  *progress = configuration;
  if (!Addresses<Identity>(configuration)) return EFI_NOT_FOUND;
  std::vector<uint8_t> value = ReadIdentity();
  size_t size = value.size();
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  const EFI_STATUS status =
      routing->ConfigToBlock(routing, configuration, value.data(), &size, progress);
  if (EFI_ERROR(status)) return status;
  return WriteVariable(Identity::kName, Identity::kGuid, Identity::kAttributes, value);
}

EFI_STATUS OnUserProfileItem(EFI_BROWSER_ACTION action) {
  // Sent once each time setup opens, when all the board's services are there to be asked.
  if (action == EFI_BROWSER_ACTION_FORM_OPEN) DescribePlatform(package);
  const auto* setup = LocateProtocol<SETUP_DATA_ACCESS_PROTOCOL>();
  if (action != EFI_BROWSER_ACTION_CHANGING || !setup) return EFI_UNSUPPORTED;
  return setup->OpenUserProfile(HandleProfile);
}

EFI_STATUS Callback(Access*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t /*type*/,
                    EFI_IFR_TYPE_VALUE* /*value*/, EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  if (question == forms::kQuestionUserProfile) return OnUserProfileItem(action);
  if (action == EFI_BROWSER_ACTION_RETRIEVE || action == EFI_BROWSER_ACTION_CHANGING) {
    RefreshSensorText(package, question);
  }
  return action == EFI_BROWSER_ACTION_CHANGING ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

Access config_access = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_HII_HANDLE InstallForms() {
  static const DevicePath path =
      DevicePath().AppendNode(kHardwareVendorNode, AsBytes(forms::kFormsetGuid));
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  if (!database || !LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>()) return nullptr;
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, path.get());
  InstallProtocol(driver, &config_access);
  const auto* list = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(forms::kPackageList);
  database->NewPackageList(database, list, driver, &package);
  return package;
}

}  // namespace board
