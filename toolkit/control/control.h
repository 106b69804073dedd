// The base of every widget and container: state, looks, the binding to an item, attributes, and the
// keys and notifications that go up to the containers. Made with parent_view->Add<CSomeControl>().
#pragma once

#include <optional>

#include "toolkit/control/attributes.h"
#include "toolkit/control/bound_value.h"
#include "toolkit/control/control_base.h"
#include "toolkit/control/control_style.h"
#include "toolkit/control/item_event.h"
#include "toolkit/loop/animation.h"

class CTextLabel;

enum class CONTROL_STATE : uint8_t { kNormal = 0, kDisabled = 1, kHidden = 2 };

// The edge of the viewport that a scrolled item comes to rest at.
enum class ScrollEdge { kStart, kEnd };

// The view action that a navigation key stands for, and the way back.
std::optional<VIEW_ACTION> ViewActionOfKey(KEY_ACTION key);
std::optional<KEY_ACTION> KeyOfViewAction(VIEW_ACTION action);

class CControl : public CControlBase {
 public:
  explicit CControl(CView* parent);

  CControl* AsControl() final { return this; }

  // Overrides call this first, then walk the list for their own attributes. The list is not kept.
  virtual void ApplyAttributes(AttributeList attributes);
  const ControlStyle& style() const { return style_; }
  // For a control that styles its inner controls; follow with ApplyStateLook.
  ControlStyle& style() { return style_; }

  // Where the item tree puts child widgets; null for a control that takes none.
  virtual CView* GetContentView() { return nullptr; }

  void SetItem(ControlItem* item) { item_ = item; }
  ControlItem* GetItem() const { return item_.get(); }
  // An inner control needs no item: its owner gives it a lambda that captures `this`.
  void SetItemCallback(ItemCallback callback) { item_callback_ = callback; }

  // The item tree sets the source, then the type, then the value.
  virtual void SetBoundValueSource(VALUE_SOURCE source) { value_source_ = std::move(source); }
  virtual void SetValueType(BOUND_VALUE_TYPE type) { value_type_ = type; }
  virtual void BindData(BoundValue value) { bound_data_ = std::move(value); }
  // Null when the source is of another kind.
  template <typename Source>
  const Source* ValueSource() const {
    return std::get_if<Source>(&value_source_);
  }
  BOUND_VALUE_TYPE ValueType() const { return value_type_; }
  const BoundValue& BoundData() const { return bound_data_; }

  // Hides, shows, enables and disables the view. Overrides follow with ApplyStateLook.
  virtual void SetState(CONTROL_STATE state);
  CONTROL_STATE GetState() const { return state_; }
  bool IsEnabled() const { return state_ == CONTROL_STATE::kNormal; }
  bool Focused() const { return focused_; }
  bool PointerOver() const { return pointer_over_; }
  bool Selected() const { return selected_; }
  // For pages: an enabled button or check box that looks disabled. Applies the look.
  bool ShowDisabled() const { return show_disabled_; }
  void SetShowDisabled(bool show);

  // By state, pointer and focus, in that order. ShowDisabled and Selected are for overrides to
  // weigh.
  Look GetLook() const;
  // Shows the present look. The default is ApplyStateColors.
  virtual void ApplyStateLook() { ApplyStateColors(); }

  virtual void SetViewFocusable(bool focusable) { GetView()->SetCanFocus(focusable); }
  // Registers a focusable view in the focus chain, enabled while the state is normal.
  virtual void RefreshFocusable();

  // What a click or the select key does.
  virtual void Activate() {}

  // Posts the view action of a navigation key.
  bool OnKey(KEY_ACTION action) override;
  // These four keep the flags and tell the nearest container; they do not change the look.
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnPointerEnter(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  // Passes kShowFocus, kFocusEntered and kFocusLeft on up, and drops the rest.
  void Notify(CONTROL_NOTIFY code) override;
  void RefreshSelected() override { selected_ = GetView()->GetSelected(); }

 protected:
  // Calls the item callback, if there is one, and returns the event as the receiver left it. The
  // receiver may rebind or remove the control, which lives until the handler it is in returns.
  ItemEvent Report(ItemEvent event);
  bool HasItemCallback() const { return static_cast<bool>(item_callback_); }
  // What most reports need: a callback and a focusable view.
  bool CanReport() const { return HasItemCallback() && GetView()->GetCanFocus(); }

  // Takes the look's border and fill colours, unless they are 0.
  void ApplyStateColors();
  // Gives a label the font and the font size of the attributes, as far as they were given.
  void ApplyFont(CTextLabel* label) const;
  void SetFocused(bool focused) { focused_ = focused; }
  void SetPointerOver(bool over) { pointer_over_ = over; }

  // A container's answer to kFocusEntered: the current focus view becomes its active child, its own
  // view the current focus view, and the notification goes on up.
  void RememberFocus();

  // Moves `content`, over 100 ms, until `item` lies `margin` inside an edge of `viewport`.
  void ScrollItemIntoView(CView* content, const CView* item, const CView* viewport, int margin,
                          Orientation axis, ScrollEdge edge);
  // The same vertically and at once.
  void ScrollItemIntoViewAt(CView* content, const CView* item, const CView* viewport, int margin,
                            ScrollEdge edge);
  // Puts the content where a running scroll would end.
  void FinishScrolling();

  // Of the key that is being delivered.
  static char16_t GetKeyChar();
  static uint16_t GetKeyScanCode();

 private:
  struct Scroll {
    Weak<CView> content;
    Orientation axis = Orientation::kVertical;
    int from = 0;
    int to = 0;
  };

  void ApplyToView(const ITEM_PROPERTY& property);
  void StepScroll(double progress);

  ControlStyle style_;
  Ref<ControlItem> item_;
  ItemCallback item_callback_;
  BOUND_VALUE_TYPE value_type_ = BOUND_VALUE_TYPE::kNone;
  BoundValue bound_data_;
  VALUE_SOURCE value_source_;
  CONTROL_STATE state_ = CONTROL_STATE::kNormal;
  bool focused_ = false;
  bool pointer_over_ = false;
  bool selected_ = false;
  bool show_disabled_ = false;
  Scroll scroll_;
  CAnimation move_animation_;
};
