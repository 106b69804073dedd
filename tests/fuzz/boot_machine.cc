/*
 * Builds a simulated machine once, then takes the boot code through whatever boot variables a
 * target has stored. SetUpBootMachine has to come first, since it installs the devices, the
 * board's forms and the setup variables that the rest works on. UseBootVariables then loads the
 * cache, lists and launches the options, and ends with a visit to setup. There EditOrders changes
 * the orders through the same row controls that the forms use, and the result is saved.
 */
#include "tests/fuzz/boot_machine.h"

#include "core/boot/legacy_order.h"
#include "core/boot/menu.h"
#include "core/boot/order.h"
#include "core/devices/drive_names.h"
#include "core/form_tables.h"
#include "core/post/post_services.h"
#include "engine/boot/launch.h"
#include "forms/actions.h"
#include "forms/defaults.h"
#include "forms/list_controls.h"
#include "forms/row_controls.h"
#include "forms/values.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/firmware/board_forms.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/devices.h"

namespace fuzz {
namespace {

// In turn, gives the rows of the orders their first option and their last, which disables them.
void EditOrders() {
  for (const FORM_CONTROL& control : FormControlPool) {
    if (control.variable != kVarBootOrder && control.variable != kVarLegacyDevOrder) continue;
    std::vector<RowControl> rows;
    AppendRowControls(control, rows);
    for (const RowControl& row : rows) {
      const std::vector<ControlChoice> options = CollectOneOfOptions(row.control);
      // An input can leave a row without options, and `front` and `back` need at least one.
      if (options.empty()) continue;
      // Rows with an odd sub_key get the last option, the others the first.
      SetControlNumber(row.control,
                       (row.control.sub_key % 2 ? options.back() : options.front()).value);
    }
  }
}

}  // namespace

DevicePath DiskPath(uint16_t port) {
  return DevicePath()
      .AppendNode(PCI_DEVICE_PATH{.Device = 1})
      .AppendNode(SATA_DEVICE_PATH{.HBAPortNumber = port});
}

void SetUpBootMachine() {
  constexpr uint64_t kBlocks = 1 << 20;
  sim::InstallCollation();
  sim::InstallTextConsole();
  sim::InstallKeyboard();
  sim::LegacyBios& bios = sim::InstallLegacyBios();
  for (uint16_t port = 0; port < 4; ++port) {
    // Ports 0 to 2 are hard disks and port 3 is a CD-ROM, so the legacy list has two types of
    // device.
    bios.AddDevice(port < 3 ? BBS_HARDDISK : BBS_CDROM,
                   sim::AddBlockDevice(DiskPath(port), kBlocks));
  }
  // The path continues that of the disk on port 0, which makes this a partition of that disk.
  sim::AddBlockIo(sim::InstallFileSystem(DiskPath(0).AppendNode(kPartition)).handle, kBlocks, true);
  sim::AddBlockIo(sim::InstallFileSystem().handle, kBlocks);
  sim::LoadBoardForms();
  // Answers at once, as there is nobody to close a message.
  PostServices.MessageBox = [](auto...) { return EFI_SUCCESS; };
  PrepareSetupVariables();
}

void UseBootVariables() {
  LoadVariableCache();
  EnumerateBootOptions();
  RefreshDriveOptionNames();
  // The text is not used; the call is there to run the conversion on paths that come from the
  // input.
  for (const BOOT_OPTION& option : BootOptions) DevicePathToShortText(option.path);
  for (uint16_t entry = 0; entry < CountBootMenuEntries(); ++entry) {
    Touch(BytesOf(GetBootMenuEntryName(entry)));
    if (IsBootMenuEntryOffered(entry)) BootFromMenuEntry(entry);
  }
  const std::vector<uint16_t> order = ReadStoredBootOrder();
  // The numbers come straight from the stored order, so there may be no option behind one.
  for (const uint16_t number : order) LaunchBootOption(number, order);

  SelectLegacyGroup(0);
  CacheLegacyDeviceCount();
  EditOrders();
  SaveSetupVariables();
}

}  // namespace fuzz
