// The loop of the graphical setup and the input it polls. It all runs on one thread; no firmware
// event enters the toolkit. A pass paints, presents, animates, reads one key and one pointer
// sample, runs the timers that are due, and runs the deferred calls.
#pragma once

#include <optional>
#include <vector>

#include "platform/keys.h"

struct POINTER_SAMPLE {
  enum class Event { kMove, kLeft, kRight, kAlternate, kWheelUp, kWheelDown };

  int x = 0;
  int y = 0;
  Event event = Event::kMove;  // A button is reported for as long as it is held.
};

// The pointing device, as the input manager polls it.
class PointerSource {
 public:
  virtual ~PointerSource() = default;

  // Nothing while position and event are as before.
  virtual std::optional<POINTER_SAMPLE> GetState() = 0;
  // At the end of each pass of the main loop.
  virtual void RefreshCursor() {}
};

// What follows the pointer during a drag, after the pointer dispatcher.
class PointerListener {
 public:
  virtual void PointerMoved(int x, int y) = 0;
  // The input manager has dropped the listener.
  virtual void DropCapture() = 0;

 protected:
  ~PointerListener() = default;
};

class CInputManager {
 public:
  // Ends the main loop after this pass; a modal loop runs on.
  bool ExitMainLoop = false;
  // Ends the modal loop after this pass. Nested loops share it: unless it is cleared in between,
  // the end of an inner loop ends the outer one too.
  bool ExitModalLoop = false;

  // Runs until ExitMainLoop, which it clears first.
  void RunMainLoop();
  // Runs until ExitModalLoop, which it clears first. Shows no pending page and takes in no forms.
  void RunModalLoop();
  // One pass of the modal loop, with which a long operation keeps the screen alive. Keys and clicks
  // are read and thrown away, lest they start something in its middle. It leaves ExitModalLoop set.
  void RunSinglePass();

  // The key that is being delivered, or was last.
  const KEY_RECORD& CurrentKey() const { return current_key_; }
  int pointer_x() const { return pointer_x_; }
  int pointer_y() const { return pointer_y_; }
  bool left_held() const { return left_held_; }
  // Before a popup's modal loop, so that the press that opened it is not released inside it.
  void ForgetLeftButton() { left_held_ = false; }

  // Not owned; null for none.
  void SetPointerDevice(PointerSource* device) { pointer_device_ = device; }

  // Adding twice and removing what is not there do nothing.
  void AddPointerListener(PointerListener* listener);
  void RemovePointerListener(PointerListener* listener);
  // For showing another page: releases the pressed view without a click and drops running drags.
  void ResetPointerCapture();
  // Forgets the hovered view.
  void ClearPointerCapture();

  // Back to the state before the first run.
  void Reset();

 private:
  bool RunCommonSteps();
  bool PollKeyboard();
  bool PollPointer();
  void BroadcastKey(const KEY_RECORD& key);
  void HandleButtons(POINTER_SAMPLE::Event event);
  void BroadcastMove();
  void DropPointerListeners();

  KEY_RECORD current_key_;
  PointerSource* pointer_device_ = nullptr;
  std::vector<PointerListener*> pointer_listeners_;
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  // From a wheel step until the pointer moves or another page is shown, while rows scroll under it.
  bool hover_follows_content_ = false;
  bool left_held_ = false;
  bool right_held_ = false;
};

CInputManager& GetInputManager();

// While set, a modal loop returns after one pass; see RunSinglePass.
inline bool ModalSinglePass = false;
// Set by a popup for as long as it runs modally.
inline bool ModalActiveFlag = false;
// Set by a handler to have the main loop show the pending page at the end of the pass.
inline bool PageShowPending = false;

// What the application on the toolkit gives its loops. While nothing is installed, keys are read
// by MapKeyToAction, and a pass does nothing more.
struct MainLoopCalls {
  // Turns a key into the action that the focus chain takes.
  KEY_ACTION (*map_key)(const KEY_RECORD& key);
  // Brings the page that is shown up to date, once PageShowPending has been set.
  void (*show_pending_page)();
  // Runs at the end of each pass of the main loop, before the deferred calls.
  void (*end_of_pass)();
};
void InstallMainLoopCalls(const MainLoopCalls& calls);
