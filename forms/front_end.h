// What the forms engine asks of the setup that shows its forms, which installs it at start. While
// nothing is installed, no setup runs (EFI_NOT_READY), the changes of a page reach nobody, and a
// driver's action request or an exit item does nothing.
#pragma once

#include <cstdint>

#include "platform/uefi/base.h"

struct FORM_CONTROL;

struct FormsFrontEnd {
  // Runs the setup until the user leaves it. Does not return when a reset is due.
  EFI_STATUS (*run_setup)();

  // Forms that come and go while setup runs: the pages from `first_page` up to `end_page` have new
  // rows to build.
  void (*build_rows)(uint32_t first_page, uint32_t end_page);
  // Shows the page in place of the one that was removed.
  void (*go_to_page)(uint32_t page);
  // Points the menu tabs at the page records of a formset that was parsed again.
  void (*rebind_pages)();
  // The page is about to die: its menu tab, if it has one, must not be found again.
  void (*drop_tab)(uint32_t page);
  // The value of a control on the page being shown was reloaded because its driver asked for it.
  void (*control_refreshed)(const FORM_CONTROL& control);

  // A driver's action requests. Each asks the user first.
  void (*confirm_reset_without_saving)();
  void (*confirm_save_and_exit)();
  void (*confirm_exit_without_saving)();
  // Opens the parent page (EFI_UNSUPPORTED), or at the top level asks whether to quit (success).
  EFI_STATUS (*go_back_or_confirm_exit)();

  // Runs the handler of the exit item with that id; false when there is none.
  bool (*run_exit_action)(uint16_t id);
};

void InstallFormsFrontEnd(const FormsFrontEnd& front_end);
const FormsFrontEnd& FrontEnd();
