#include "app/session/main_setup.h"

#include "app/advanced/advanced_page.h"
#include "app/board/board_info.h"
#include "app/dialogs/setting_changes.h"
#include "app/favorites/favorites.h"
#include "app/items/navigation.h"
#include "app/items/templates.h"
#include "app/kit/styles.h"
#include "app/lumo/lumo_page.h"
#include "app/per_run.h"
#include "app/session/graphical_setup.h"
#include "core/hooks.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "engine/hook_functions.h"
#include "forms/browser.h"
#include "forms/defaults.h"
#include "platform/board_variables.h"

namespace {

PerRun<Ref<ITEM_NODE>> BlankPageNode;

EFI_STATUS PrepareEngine() {
  SetupEntryRequested = false;
  SignalSetupEntered();
  if (const EFI_STATUS status = PrepareSetupVariables(); EFI_ERROR(status)) return status;
  RunHook(HOOK_BEFORE_SETUP_PAGES, AdjustBoardPages);
  RunHook(HOOK_SETUP_ENTERED);
  // The board reads there whether this visit to setup has changed anything.
  if (const std::optional<VariableNumber> modified = FindVariableByKind()) {
    SetVariableCacheNumber(*modified, 0, sizeof(uint16_t), 0);
  }
  SettingsSavedFlag = false;
  return EFI_SUCCESS;
}

bool StartsInLumoMode() {
  const SetupVariable* setup = FindCachedVariable<SetupVariable>();
  return SendFormHandles.empty() && SetupStartPage == 0 && setup != nullptr &&
         setup->start_in_lumo_mode != 0;
}

}  // namespace

void ShowBlankPage() {
  if (!*BlankPageNode) {
    *BlankPageNode = ColorItem(gfx::kBlack, {kFullScreen}).Focusable(true).OnCancel(LeaveSetup);
  }
  ShowAsCurrentPage(BlankPageNode->get());
}

void EnterMainSetup() {
  if (!FirstEntryDoneFlag) {
    ShowBlankPage();
    if (EFI_ERROR(PrepareEngine())) return;
    FirstEntryDoneFlag = true;
    InitBoardInfo();
    TakeVariableCacheEntryCopy();
    LoadMyFavorites();
    BuildAdvancedModePage();
  }
  if (StartsInLumoMode()) {
    ShowLumoModePage();
  } else {
    ReturnToAdvancedModePage();
  }
}

bool IsModeShown() { return IsShown(AdvancedModePage()) || IsShown(LumoModePage()); }
