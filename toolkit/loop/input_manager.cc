#include "toolkit/loop/input_manager.h"

#include <algorithm>

#include "platform/firmware.h"
#include "platform/uefi/console.h"
#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/input/pointer_dispatcher.h"
#include "toolkit/loop/animation.h"
#include "toolkit/loop/deferred_call.h"
#include "toolkit/loop/interval_timer.h"
#include "toolkit/render/renderer.h"
#include "toolkit/screen.h"

namespace {

MainLoopCalls main_loop_calls = {
    .map_key = [](const KEY_RECORD& key) { return MapKeyToAction(key); },
    .show_pending_page = [] {},
    .end_of_pass = [] {},
};

using SampleEvent = POINTER_SAMPLE::Event;

std::optional<KEY_RECORD> ReadKeyCode(KEY_CODE_PROTOCOL* keyboard) {
  KEY_RECORD key;
  if (EFI_ERROR(keyboard->ReadKey(keyboard, &key)) || key.IsStateOnly()) return std::nullopt;
  return key;
}

// Keys that piled up during a long pass are dropped, so that they are not replayed.
std::optional<KEY_RECORD> ReadFirstKey(KEY_CODE_PROTOCOL* keyboard) {
  constexpr int kMaxDropped = 256;  // A keyboard that is never empty must not hold the loop.
  const std::optional<KEY_RECORD> key = ReadKeyCode(keyboard);
  for (int dropped = 0; key && dropped < kMaxDropped && ReadKeyCode(keyboard);) ++dropped;
  return key;
}

std::optional<KEY_RECORD> ReadTextInputEx() {
  auto* input = HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
  EFI_KEY_DATA data = {};
  if (input == nullptr || EFI_ERROR(input->ReadKeyStrokeEx(input, &data))) return std::nullopt;
  return KEY_RECORD{.scan_code = data.Key.ScanCode,
                    .character = data.Key.UnicodeChar,
                    .shift_state = data.KeyState.KeyShiftState,
                    .toggle_state = data.KeyState.KeyToggleState};
}

// The firmware polls its keyboards and pointers from the timer interrupt, so nothing is missed by
// letting the processor sleep until the next one.
void SleepIfIdle(bool had_input) {
  if (had_input || GetRenderer().HasWork()) return;
  const Event tick = Event::Timer(TimerRelative, 1);
  EFI_EVENT event = tick.get();
  size_t index = 0;
  if (tick) gBS->WaitForEvent(1, &event, &index);
}

}  // namespace

void InstallMainLoopCalls(const MainLoopCalls& calls) { main_loop_calls = calls; }

CInputManager& GetInputManager() {
  static CInputManager manager;
  return manager;
}

void CInputManager::RunMainLoop() {
  ExitMainLoop = false;
  while (true) {
    const bool had_input = RunCommonSteps();
    if (PageShowPending) {
      main_loop_calls.show_pending_page();
      PageShowPending = false;
    }
    main_loop_calls.end_of_pass();
    RunDeferredCalls();
    if (pointer_device_ != nullptr) pointer_device_->RefreshCursor();
    if (ExitMainLoop) return;
    SleepIfIdle(had_input);
  }
}

void CInputManager::RunModalLoop() {
  ExitModalLoop = false;
  while (true) {
    const bool had_input = RunCommonSteps();
    RunDeferredCalls();
    if (ModalSinglePass) ExitModalLoop = true;
    if (ExitModalLoop) return;
    SleepIfIdle(had_input);
  }
}

void CInputManager::RunSinglePass() {
  const bool before = std::exchange(ModalSinglePass, true);
  RunModalLoop();
  ModalSinglePass = before;
}

// True when there was input.
bool CInputManager::RunCommonSteps() {
  // What was built outside a pass, such as a popup before its loop, settles before it first shows.
  RunDeferredCalls();
  GetRenderer().Update();
  StepAnimations();
  if (hover_follows_content_) GetPointerDispatcher().FollowContent(pointer_x_, pointer_y_);
  const bool had_key = PollKeyboard();
  const bool had_sample = PollPointer();
  RunPeriodicTimers();
  return had_key || had_sample;
}

bool CInputManager::PollKeyboard() {
  KEY_CODE_PROTOCOL* keyboard = FindKeyboard();
  const std::optional<KEY_RECORD> key = keyboard ? ReadFirstKey(keyboard) : ReadTextInputEx();
  if (key && !ModalSinglePass) BroadcastKey(*key);
  return key.has_value();
}

void CInputManager::BroadcastKey(const KEY_RECORD& key) {
  current_key_ = key;
  GetFocusChain().OnKey(main_loop_calls.map_key(key));
}

bool CInputManager::PollPointer() {
  if (pointer_device_ == nullptr) return false;
  const std::optional<POINTER_SAMPLE> sample = pointer_device_->GetState();
  if (!sample) return false;

  if (sample->event == SampleEvent::kWheelUp || sample->event == SampleEvent::kWheelDown) {
    if (ModalSinglePass) return true;
    // Before the key, which may show another page and so end it.
    hover_follows_content_ = true;
    BroadcastKey({.scan_code = sample->event == SampleEvent::kWheelUp ? SCAN_UP : SCAN_DOWN});
    return true;
  }
  // The pointing device reports its rest after each wheel step, which does not end it.
  if (sample->x != pointer_x_ || sample->y != pointer_y_) hover_follows_content_ = false;
  pointer_x_ = sample->x;
  pointer_y_ = sample->y;
  if (const CScreenElement* screen = GetScreenElement()) {
    screen->pointer_sprite()->GetView()->SetPosition(pointer_x_, pointer_y_);
  }
  if (!ModalSinglePass) HandleButtons(sample->event);
  return true;
}

// The buttons' state is stored before any handler runs, as that may poll again in a modal loop.
void CInputManager::HandleButtons(SampleEvent event) {
  const bool left_was_held = std::exchange(left_held_, event == SampleEvent::kLeft);
  const bool right_was_held = std::exchange(right_held_, event == SampleEvent::kRight);
  CPointerDispatcher& dispatcher = GetPointerDispatcher();
  switch (event) {
    case SampleEvent::kLeft:
      left_was_held ? BroadcastMove() : dispatcher.LeftPressed(pointer_x_, pointer_y_);
      if (right_was_held) dispatcher.RightReleased();
      break;
    case SampleEvent::kRight:
      right_was_held ? BroadcastMove() : dispatcher.RightPressed(pointer_x_, pointer_y_);
      if (left_was_held) dispatcher.LeftReleased(pointer_x_, pointer_y_);
      break;
    case SampleEvent::kAlternate:
      // A held left button is dropped without a release, which would add a click.
      dispatcher.AltEvent(pointer_x_, pointer_y_);
      if (right_was_held) dispatcher.RightReleased();
      break;
    default:
      if (left_was_held) dispatcher.LeftReleased(pointer_x_, pointer_y_);
      if (right_was_held) dispatcher.RightReleased();
      BroadcastMove();
      break;
  }
}

void CInputManager::BroadcastMove() {
  GetPointerDispatcher().PointerMoved(pointer_x_, pointer_y_);
  // By index, as a listener may leave meanwhile.
  for (size_t i = 0; i < pointer_listeners_.size(); ++i) {
    pointer_listeners_[i]->PointerMoved(pointer_x_, pointer_y_);
  }
}

void CInputManager::AddPointerListener(PointerListener* listener) {
  RemovePointerListener(listener);
  pointer_listeners_.push_back(listener);
}

void CInputManager::RemovePointerListener(PointerListener* listener) {
  std::erase(pointer_listeners_, listener);
}

void CInputManager::DropPointerListeners() {
  for (PointerListener* listener : std::exchange(pointer_listeners_, {})) listener->DropCapture();
}

void CInputManager::ResetPointerCapture() {
  hover_follows_content_ = false;
  GetPointerDispatcher().CancelPress();
  DropPointerListeners();
}

void CInputManager::ClearPointerCapture() {
  hover_follows_content_ = false;
  GetPointerDispatcher().DropCapture();
}

void CInputManager::Reset() {
  DropPointerListeners();
  *this = CInputManager();
  ModalSinglePass = ModalActiveFlag = PageShowPending = false;
}
