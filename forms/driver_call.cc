#include "forms/driver_call.h"

#include "core/hii_strings.h"
#include "platform/firmware.h"

EFI_STATUS FindConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access) {
  EFI_HANDLE driver = nullptr;
  const EFI_STATUS status = Hii.database->GetPackageListHandle(Hii.database, handle, &driver);
  if (EFI_ERROR(status)) return status;
  access = HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver);
  return access ? EFI_SUCCESS : EFI_UNSUPPORTED;
}
