// Events, timers and priority levels, on a clock that only tests and waits move.

#include <algorithm>
#include <list>
#include <optional>
#include <utility>

#include "platform/debug.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

// The real firmware's timer tick, and so the shortest period.
constexpr uint64_t kTickMicroseconds = 10'000;
// A wait this long is one that nothing will ever end.
constexpr uint64_t kLongestWaitMicroseconds = 3600'000'000;

// The address of a record serves as its EFI_EVENT, so records must stay where they are, in a list.
// Events of type EVT_NOTIFY_SIGNAL use notify_pending when signalled, the others use signalled.
// Times are in microseconds; without a due time the timer is off, and a period of 0 fires once.
struct EventRecord {
  uint32_t type;
  EFI_TPL level;
  EFI_EVENT_NOTIFY notify;
  void* context;
  std::optional<EFI_GUID> group;
  bool signalled = false;
  bool notify_pending = false;
  std::optional<uint64_t> due;
  uint64_t period = 0;
};

struct Scheduler {
  std::list<EventRecord> events;
  std::multimap<uint64_t, std::function<void()>> actions;
  EFI_TPL level = TPL_APPLICATION;
  uint64_t now = 0;
};

Scheduler& scheduler() { return Immortal<Scheduler>(); }

// Compares addresses without following the pointer, so a closed event or null just gives nullptr.
EventRecord* Find(EFI_EVENT event) {
  for (EventRecord& record : scheduler().events) {
    if (&record == event) return &record;
  }
  return nullptr;
}

// Runs what is pending above the current level, highest level first and, within a level, in order
// of creation. The search starts over after each callback, since a callback may create, signal or
// close events.
void RunPendingNotifications() {
  const EFI_TPL level = scheduler().level;
  for (;;) {
    EventRecord* next = nullptr;
    for (EventRecord& event : scheduler().events) {
      if (event.notify_pending && event.level > (next ? next->level : level)) next = &event;
    }
    if (!next) return;
    // Cleared before the call, so that a callback can signal its own event again.
    next->notify_pending = false;
    scheduler().level = next->level;
    next->notify(next, next->context);
    scheduler().level = level;
  }
}

EFI_TPL RaiseTpl(EFI_TPL level) {
  if (level < scheduler().level) Panic("RaiseTPL to a lower level");
  return std::exchange(scheduler().level, level);
}

void RestoreTpl(EFI_TPL level) {
  if (level > scheduler().level) Panic("RestoreTPL to a higher level");
  scheduler().level = level;
  RunPendingNotifications();
}

EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context,
                         const EFI_GUID* group, EFI_EVENT* event) {
  const bool notifies = type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT);
  // A notification runs only when its level is above the current one, which is at least
  // TPL_APPLICATION, so one at that level would never run.
  if (notifies && (!notify || level <= TPL_APPLICATION)) return EFI_INVALID_PARAMETER;
  *event = &scheduler().events.emplace_back(
      EventRecord{type, level, notify, context, group ? std::optional(*group) : std::nullopt});
  return EFI_SUCCESS;
}

EFI_STATUS CloseEvent(EFI_EVENT event) {
  if (!Find(event)) Panic("CloseEvent of an event that is not open");
  ForgetRegistrations(event);
  scheduler().events.remove_if([&](const EventRecord& record) { return &record == event; });
  return EFI_SUCCESS;
}

EFI_STATUS SignalEvent(EFI_EVENT event) {
  const EventRecord* source = Find(event);
  if (!source) return EFI_INVALID_PARAMETER;
  for (EventRecord& record : scheduler().events) {
    // The test of source->group matters: two absent groups compare equal, and without it one
    // signal would reach every event that has no group.
    if (&record != source && !(source->group && record.group == source->group)) continue;
    (record.type & EVT_NOTIFY_SIGNAL ? record.notify_pending : record.signalled) = true;
  }
  RunPendingNotifications();
  return EFI_SUCCESS;
}

EFI_STATUS CheckEvent(EFI_EVENT event) {
  EventRecord* record = Find(event);
  if (!record || (record->type & EVT_NOTIFY_SIGNAL)) return EFI_INVALID_PARAMETER;
  // The notification gets a chance to signal the event right now. If the current level is not
  // below the event's, it stays pending and the answer is EFI_NOT_READY.
  if (!record->signalled && (record->type & EVT_NOTIFY_WAIT)) {
    record->notify_pending = true;
    RunPendingNotifications();
  }
  // Reading the signal uses it up, so a second check fails until the next signal.
  return std::exchange(record->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* events, size_t* index) {
  if (scheduler().level != TPL_APPLICATION) return EFI_UNSUPPORTED;
  for (uint64_t waited = 0; waited < kLongestWaitMicroseconds; waited += kTickMicroseconds) {
    for (*index = 0; *index < count; ++*index) {
      // The lowest index wins when several are ready. An error also ends the wait, with *index at
      // the event that caused it.
      if (const EFI_STATUS status = CheckEvent(events[*index]); status != EFI_NOT_READY)
        return status;
    }
    AdvanceTime(kTickMicroseconds);
  }
  Panic("WaitForEvent would never end");
}

EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t hundred_nanoseconds) {
  EventRecord* record = Find(event);
  if (!record || !(record->type & EVT_TIMER)) return EFI_INVALID_PARAMETER;
  // Converts units of 100 ns to microseconds: 50,000 becomes 5,000. Anything under 10 units
  // becomes one tick of 10,000.
  const uint64_t delay = hundred_nanoseconds >= 10 ? hundred_nanoseconds / 10 : kTickMicroseconds;
  record->period = type == TimerPeriodic ? delay : 0;
  record->due = type == TimerCancel ? std::nullopt : std::optional(Now() + delay);
  return EFI_SUCCESS;
}

// Fires the first timer or action that is due by `limit`.
bool FireNext(uint64_t limit) {
  Scheduler& s = scheduler();
  EventRecord* timer = nullptr;
  for (EventRecord& event : s.events) {
    if (event.due && *event.due <= limit && (!timer || *event.due < *timer->due)) timer = &event;
  }
  // At equal times the action goes before the timer.
  if (!s.actions.empty() && s.actions.begin()->first <= (timer ? *timer->due : limit)) {
    // Taken out of the map before it runs, so that an action that moves the clock itself does not
    // run twice.
    const auto action = s.actions.extract(s.actions.begin());
    // A callback that advanced the clock can leave others overdue. The maximum keeps time from
    // running backwards for them.
    s.now = std::max(s.now, action.key());
    action.mapped()();
    return true;
  }
  if (!timer) return false;
  s.now = std::max(s.now, *timer->due);
  // Set before the signal, so that the callback can cancel or change its timer, or close the
  // event. The record is not touched afterwards.
  timer->due = timer->period ? std::optional(s.now + timer->period) : std::nullopt;
  SignalEvent(timer);
  return true;
}

}  // namespace

void AddEventServices(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = RaiseTpl;
  services.RestoreTPL = RestoreTpl;
  services.CreateEventEx = CreateEventEx;
  services.CreateEvent = [](uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context,
                            EFI_EVENT* event) {
    return CreateEventEx(type, level, notify, context, nullptr, event);
  };
  services.CloseEvent = CloseEvent;
  services.SignalEvent = SignalEvent;
  services.CheckEvent = CheckEvent;
  services.WaitForEvent = WaitForEvent;
  services.SetTimer = SetTimer;
  services.Stall = [](size_t microseconds) {
    AdvanceTime(microseconds);
    return EFI_SUCCESS;
  };
}

void AdvanceTime(uint64_t microseconds) {
  const uint64_t end = Now() + microseconds;
  while (FireNext(end)) continue;
  // Covers the stretch after the last thing that fired, unless a callback has already moved the
  // clock past the end.
  scheduler().now = std::max(Now(), end);
}

uint64_t Now() { return scheduler().now; }

void After(uint64_t milliseconds, std::function<void()> action) {
  scheduler().actions.emplace(Now() + milliseconds * 1000, std::move(action));
}

size_t OpenEventCount() { return scheduler().events.size(); }

}  // namespace sim
