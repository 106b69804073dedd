/*
 * Connects drivers to the hardware, then turns keyboards and graphics outputs into consoles.
 * Devices have to come first, because the console step looks for input and graphics protocols that
 * those connections produce. It ends by choosing the text mode of the system's console output.
 */
#include "board/boot_manager/steps.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/graphics.h"
#include "platform/uefi/pci.h"

namespace board {
namespace {

// The emulator's firmware installs its ACPI tables when this group is signalled.
constexpr EFI_GUID kRootBridgesConnectedGroup = Guid("24A2D66F-EEDD-4086-9042-F26E4797EE69");

// The console splitter takes in the devices that carry these marks.
constexpr EFI_GUID kConsoleInDevice = Guid("D3B36F2B-D551-11D4-9A46-0090273FC14D");
constexpr EFI_GUID kConsoleOutDevice = Guid("D3B36F2C-D551-11D4-9A46-0090273FC14D");

constexpr size_t kTextColumns = 100;
constexpr size_t kTextRows = 31;

void Connect(EFI_HANDLE handle, bool recursive = true) {
  gBS->ConnectController(handle, nullptr, nullptr, recursive);
}

void MakeConsole(EFI_HANDLE handle, const EFI_GUID& mark) {
  // A handle without a path is the splitter's own.
  if (!HasProtocol(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid)) return;
  // The mark has no interface, only its GUID counts. It must be on the handle before the connect,
  // which is when the splitter looks for it.
  InstallProtocol(handle, mark, nullptr);
  Connect(handle);
}

void SelectTextMode(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) {
  for (int32_t mode = 0; mode < console.Mode->MaxMode; ++mode) {
    // Zeros match no wanted size, so a mode whose query fails is passed over. If no mode matches,
    // the current one stays.
    size_t columns = 0;
    size_t rows = 0;
    console.QueryMode(&console, mode, &columns, &rows);
    if (columns == kTextColumns && rows == kTextRows) console.SetMode(&console, mode);
  }
  console.EnableCursor(&console, false);
}

}  // namespace

void ConnectDevices() {
  // Not recursive, so that the bridges' own drivers run before the event groups are signalled,
  // while the devices behind them wait for the last loop.
  for (EFI_HANDLE bridge : LocateHandles<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>())
    Connect(bridge, /*recursive=*/false);
  SignalEventGroup(kRootBridgesConnectedGroup);
  SignalEventGroup(kEndOfDxeEventGroup);
  for (EFI_HANDLE handle : LocateAllHandles()) Connect(handle);
}

void ConnectConsoles() {
  for (EFI_HANDLE handle : LocateHandles<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>()) {
    const bool is_serial_terminal = HasProtocol(handle, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid);
    if (!is_serial_terminal) MakeConsole(handle, kConsoleInDevice);
  }
  for (EFI_HANDLE handle : LocateHandles<EFI_GRAPHICS_OUTPUT_PROTOCOL>())
    MakeConsole(handle, kConsoleOutDevice);
  if (gST->ConOut) SelectTextMode(*gST->ConOut);
}

}  // namespace board
