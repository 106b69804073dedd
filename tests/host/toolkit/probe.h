// A control that logs what reaches it, and does what the test tells it to.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "toolkit/control/control.h"

using Log = std::vector<std::string>;

class Probe : public CControl {
 public:
  // Focusable and enabled, and registered in the focus chain.
  Probe(CView* parent, std::string name, const gfx::IRect& place)
      : CControl(parent), name_(std::move(name)) {
    GetView()->SetPosition(place.left, place.top);
    GetView()->SetSize(place.width(), place.height());
    GetView()->SetCanFocus(true);
    CControl::SetState(CONTROL_STATE::kNormal);
    CControl::RefreshFocusable();
  }

  // Everything logged since the last call, as "name event".
  static Log TakeLog() { return std::exchange(log_, {}); }

  // Runs the next time that the event comes.
  void Once(const std::string& event, std::function<void()> action) { actions_[event] = action; }

  // Uses itself after the action, as real controls do, so that the sanitizer sees an early death.
  void Note(const std::string& event) {
    log_.push_back(name_ + " " + event);
    if (auto action = actions_.extract(event)) action.mapped()();
    GetView()->SetId(ContentView()->GetId() + 1);
  }

  bool OnKey(KEY_ACTION) override {
    Note("key");
    return handles_keys;
  }
  void OnFocusIn() override { Note("focus"); }
  void OnFocusOut() override { Note("unfocus"); }
  void OnPointerDown(const PointerInput&) override { Note("down"); }
  void OnPointerUp(const PointerInput&) override { Note("up"); }
  void OnPointerUpElsewhere(const PointerInput&) override { Note("elsewhere"); }
  void OnPointerAltPress(const PointerInput&) override { Note("alt"); }
  void OnPointerEnter(const PointerInput&) override { Note("enter"); }
  void OnPointerLeave(const PointerInput&) override { Note("leave"); }
  void OnDrag(const PointerInput&) override { Note("drag"); }
  void OnTimer(int) override { Note("timer"); }
  void OnClick(const PointerInput& input) override {
    last_click = input;
    Note("click");
  }

  bool handles_keys = false;
  PointerInput last_click;

 private:
  static inline Log log_;

  std::string name_;
  std::map<std::string, std::function<void()>> actions_;
};
