// Asks the form browser to show the forms that were published last.
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/uefi/hii.h"

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE handles[64] = {};
  size_t size = sizeof handles;
  database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles);

  auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  EFI_HII_HANDLE* last = &handles[size / sizeof *handles - 1];
  const EFI_STATUS status = browser->SendForm(browser, last, 1, nullptr, 0, nullptr, nullptr);
  DebugPrint("SendForm: %r\n", status);
  return status;
}
