// A program that shows a form of its own through the form browser, twice, and says after each time
// what was stored and whether the POST services are as before.

#include "generated/guest_tool_forms.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/protocols/post_services.h"
#include "platform/uefi/hii.h"
#include "platform/variable.h"

namespace {

using guest_tool_forms::kFormsetGuid;
constexpr char16_t kVariable[] = u"GuestTool";

EFI_HII_CONFIG_ACCESS_PROTOCOL config_access = {
    .ExtractConfig = [](auto...) { return EFI_NOT_FOUND; },
    .RouteConfig = [](auto...) { return EFI_NOT_FOUND; },
    .Callback =
        [](auto*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID, uint8_t, EFI_IFR_TYPE_VALUE*,
           EFI_BROWSER_ACTION_REQUEST* request) {
          if (action == EFI_BROWSER_ACTION_CHANGED) *request = EFI_BROWSER_ACTION_REQUEST_SUBMIT;
          return EFI_SUCCESS;
        },
};

EFI_HII_HANDLE PublishForm() {
  static const DevicePath path =
      DevicePath().AppendNode(kHardwareVendorNode, AsBytes(kFormsetGuid));
  EFI_HANDLE driver = nullptr;
  InstallProtocol(driver, path.get());
  InstallProtocol(driver, &config_access);
  const auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE package = nullptr;
  database->NewPackageList(
      database,
      reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(guest_tool_forms::kPackageList), driver,
      &package);
  return package;
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE) {
  WriteVariable(kVariable, kFormsetGuid, kStoredRuntime, AsBytes(uint8_t{1}));
  EFI_HII_HANDLE package = PublishForm();
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  const auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>();
  const POST_SERVICES_PROTOCOL before = *services;

  for (int visit = 0; visit < 2; ++visit) {
    const EFI_STATUS status = browser->SendForm(browser, &package, 1, nullptr, 0, nullptr, nullptr);
    DebugPrint("Guest: %r, level %d, services %a\n", status,
               ReadVariable<uint8_t>(kVariable, kFormsetGuid).value_or(0),
               SameBytes(AsBytes(before), AsBytes(*services)) ? "restored" : "changed");
  }
  while (true) asm volatile("hlt");
}
