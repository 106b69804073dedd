// A loader that says how it was started. With load options that begin with "fail" it fails;
// otherwise it keeps the machine, as an operating system would.

#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/uefi/image.h"
#include "platform/variable.h"

EFI_STATUS DriverMain(EFI_HANDLE image) {
  const auto* loaded = HandleProtocol<EFI_LOADED_IMAGE_PROTOCOL>(image);
  const std::string_view options =
      AsciiInField({static_cast<const uint8_t*>(loaded->LoadOptions), loaded->LoadOptionsSize});
  const auto current = ReadVariable<uint16_t>(u"BootCurrent", kGlobalVariableGuid);
  const bool on_stick = DevicePath::OfHandle(loaded->DeviceHandle)->Find(kUsbNode).has_value();

  DebugPrint("Probe: Boot%04X from the %a with \"%a\"\n", current.value_or(0xFFFF),
             on_stick ? "stick" : "disk", options);
  if (options.starts_with("fail")) return EFI_ABORTED;
  while (true) asm volatile("hlt");
}
