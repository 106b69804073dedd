#include "app/items/events.h"

#include "app/dialogs/message_box.h"
#include "app/items/navigation.h"
#include "app/session/hot_keys.h"
#include "platform/keys.h"
#include "platform/uefi/console.h"
#include "toolkit/loop/input_manager.h"

namespace {

bool OfferToAncestors(const ITEM_SOURCE& source, ItemEvent& event) {
  for (Ref<ITEM_NODE> node = source.node(); node; node = node->parent) {
    if (node->source->OnEvent(event)) return true;
  }
  return false;
}

void Cancel(const ITEM_SOURCE& source, ItemEvent& event) {
  // Escape is reported by the page, but it is meant for whatever has the focus in it.
  const Ref<ITEM_SOURCE> focused = FocusedItem();
  const bool within = source.node() != nullptr && FindItemBySource(focused.get(), *source.node());
  if (OfferToAncestors(within ? *focused : source, event)) return;
  ClosePopup();
}

void RunHotKey() {
  const KEY_RECORD key = GetInputManager().CurrentKey();
  // A modal popup waits for its answer, and only a screenshot does not disturb that.
  if (ModalActiveFlag && key.scan_code != SCAN_F12) return;
  if (key.scan_code >= SCAN_F1 && key.scan_code <= SCAN_F10) CommitPendingEdit();
  DispatchGuiHotKey(key);
}

}  // namespace

void OnItemEvent(ControlItem* item, ItemEvent& event) {
  if (event.kind == ITEM_EVENT_KIND::kRangeError) {
    event.handled = true;
    return ShowInvalidInputRange(item);
  }
  const Ref<ITEM_SOURCE> source(static_cast<ITEM_SOURCE*>(item));
  const Ref<ITEM_NODE> node = source ? source->node() : nullptr;
  if (!node) return;

  if (event.kind == ITEM_EVENT_KIND::kCancel) {
    Cancel(*source, event);
  } else if (!source->OnEvent(event)) {
    if (event.kind != ITEM_EVENT_KIND::kKey || node->parent != nullptr) return;
    RunHotKey();
  }
  event.handled = true;
}
