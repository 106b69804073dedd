#include "forms/front_end.h"

namespace {

constexpr FormsFrontEnd kNoFrontEnd = {
    .run_setup = [] { return EFI_NOT_READY; },
    .build_rows = [](uint32_t, uint32_t) {},
    .go_to_page = [](uint32_t) {},
    .rebind_pages = [] {},
    .drop_tab = [](uint32_t) {},
    .control_refreshed = [](const FORM_CONTROL&) {},
    .confirm_reset_without_saving = [] {},
    .confirm_save_and_exit = [] {},
    .confirm_exit_without_saving = [] {},
    .go_back_or_confirm_exit = [] { return EFI_NOT_READY; },
    .run_exit_action = [](uint16_t) { return false; },
};

FormsFrontEnd front_end = kNoFrontEnd;

}  // namespace

void InstallFormsFrontEnd(const FormsFrontEnd& installed) { front_end = installed; }

const FormsFrontEnd& FrontEnd() { return front_end; }
