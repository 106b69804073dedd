#include "forms/refresh_events.h"

#include <algorithm>
#include <memory>

#include "forms/callbacks.h"
#include "forms/front_end.h"
#include "forms/values.h"
#include "platform/firmware.h"

namespace {

struct RefreshEvent {
  const FORM_CONTROL* control = nullptr;
  Event event;
  volatile bool signalled = false;
};

std::vector<std::unique_ptr<RefreshEvent>> RefreshEventList;

// This may interrupt setup in the middle of using the cache, so it only leaves a mark.
void RefreshEventNotify(EFI_EVENT /*event*/, void* context) {
  static_cast<RefreshEvent*>(context)->signalled = true;
}

void Refresh(const FORM_CONTROL& control) {
  EFI_STATUS status = LoadControlValue(control);
  if (control.Has(CTL_INTERACTIVE)) {
    SaveOldControlValue(&control);
    status = CallControlCallback(control, control.question_id, ENGINE_CALLBACK_ACTION::kChange);
  }
  if (!EFI_ERROR(status) && control.page == CurrentFormPage) FrontEnd().control_refreshed(control);
}

}  // namespace

void AddRefreshEvent(const FORM_CONTROL& control) {
  const auto is_for_control = [&](const auto& entry) { return entry->control == &control; };
  if (std::ranges::any_of(RefreshEventList, is_for_control)) return;

  const EFI_GUID group =
      control.opcode.Find(EFI_IFR_REFRESH_ID_OP).As<EFI_IFR_REFRESH_ID>().RefreshEventGroupId;
  auto entry = std::make_unique<RefreshEvent>();
  entry->control = &control;
  entry->event = Event::InGroup(group, RefreshEventNotify, entry.get());
  if (entry->event) RefreshEventList.push_back(std::move(entry));
}

void CloseRefreshEvents(EFI_HII_HANDLE handle) {
  std::erase_if(RefreshEventList, [handle](const auto& entry) {
    return !handle || entry->control->hii_handle == handle;
  });
}

void RefreshSignalledControls() {
  for (const auto& entry : RefreshEventList) {
    if (!entry->signalled) continue;
    entry->signalled = false;
    Refresh(*entry->control);
  }
}
