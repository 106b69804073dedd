// The BootFlow variable, and the table that says what each of its values makes the boot flow do.
#pragma once

#include <cstdint>
#include <optional>

#include "core/post/boot_flow_variable.h"

struct BOOT_FLOW_ENTRY;
using BootFlowCallback = EFI_STATUS (*)(const BOOT_FLOW_ENTRY& row);

struct BOOT_FLOW_ENTRY {
  struct Page {
    uint16_t formset_class = 0;  // 0: the row names no page.
    uint16_t formset_subclass = 0;
    uint16_t form_id = 0;
  };

  BootFlow value;
  Page page = {};  // Opened in setup.
  EFI_STRING_ID message = 0;
  uint16_t message_seconds = 0;
  bool may_boot = true;           // Otherwise the machine stays in setup.
  bool fallback_retries = false;  // When nothing boots, try again instead of entering setup.
  bool fallback_boots_default_path = false;  // When nothing boots, try removable media.
  bool stay = false;                         // Neither wait for keys nor enter setup.
  BootFlowCallback callback = nullptr;
};

// The option that a boot hot key asked for.
inline std::optional<uint16_t> StoredBootOption;

// What the boot flow does once the current row has been carried out.
enum class BootFlowOutcome {
  kWaitAsUsual,  // For hot keys, as long as the timeout says.
  kBootWithoutWaiting,
  kStayInSetup,  // Wait without limit, and enter setup rather than boot.
};

// Carries out the current row.
BootFlowOutcome RunBootFlowEntry();
// Carries out the row's fallback after booting failed. True: try booting again.
bool RunBootFlowFallback();

// Asks for setup at the row's page, provided that the page exists.
void SelectBootFlowPage(const BOOT_FLOW_ENTRY& row);

// Sets what the row of BootFlow::kOemHotKey does.
void SetOemHotKeyCallback(BootFlowCallback callback);
