// A page on the real loop, with controls that are set up as the item tree does it.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/images.h"
#include "tests/host/toolkit/rig.h"
#include "toolkit/containers/page.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/input/focus_chain.h"

using Attributes = std::vector<ITEM_PROPERTY>;
using Events = std::vector<std::string>;
using enum CONTROL_ATTRIBUTE;

inline Attributes operator+(Attributes first, const Attributes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

inline Attributes Box(int x, int y, int width, int height) {
  return {{kX, x}, {kY, y}, {kWidth, width}, {kHeight, height}};
}

inline const Attributes kTakesFocus = {{kFocusable, true}};

// Stands in for the message box that refuses a number.
inline std::function<void()> on_invalid_input;

class Stage : public testing::Test {
 protected:
  Stage();
  // The page goes first, so that no timer of its controls reports to a half-destroyed stage.
  ~Stage() override { page->GetView()->RemoveFromParent(); }

  template <typename T>
  T* Add(CControl* parent, const Attributes& attributes) {
    T* control = parent->GetContentView()->template Add<T>();
    Prepare(control, attributes);
    return control;
  }
  template <typename T>
  T* Add(const Attributes& attributes) {
    return Add<T>(page, attributes);
  }
  // With a text, and with its events recorded.
  template <typename T>
  T* Add(CControl* parent, const Attributes& attributes, std::u16string_view text) {
    T* control = Add<T>(parent, attributes);
    Bind(control, BOUND_VALUE_TYPE::kText, BoundValue::Text(text));
    return Listen(control);
  }

  static void Bind(CControl* control, BOUND_VALUE_TYPE type, BoundValue value,
                   VALUE_SOURCE source = {});
  static void BindOptions(CControl* control, std::vector<std::u16string> options, size_t index = 0);
  static void SetState(CControl* control, CONTROL_STATE state);
  static void Focus(CControl* control) { SetKeyboardFocus(control->GetView()); }
  static CControl* FocusedControl();

  // Records the control's events, as "activate 3", but for kFocusIn and kFocusOut.
  template <typename T>
  T* Listen(T* control) {
    control->SetItemCallback([this](ControlItem*, ItemEvent& event) { Record(event); });
    return control;
  }
  Events TakeEvents() { return std::exchange(events_, {}); }

  void Press(std::initializer_list<uint16_t> scan_codes);
  // The position is within the control.
  void ClickAt(const CControl* control, int x, int y);
  void Click(const CElement* element) { rig.Click(element->GetView()); }
  static gfx::IRect RectOf(const CElement* element) { return element->GetView()->GetScreenRect(); }
  static bool Shows(const CView* view, uint16_t image_id);

  ToolkitRig rig;
  CPageContainer* page;
  std::function<void(ItemEvent&)> on_event;  // Runs after an event has been recorded.

 private:
  static void Prepare(CControl* control, const Attributes& attributes);
  void Record(ItemEvent& event);

  Events events_;
};
