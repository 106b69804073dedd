// Views carry geometry and pixels; elements carry behaviour. An element is made with
// CView::Add<T>(), belongs to its view and dies with it, after the view's children: a destructor
// must not touch any view. Whoever remembers an element from outside holds a Weak<> to it.
#pragma once

#include "graphics/geometry.h"
#include "platform/keys.h"
#include "platform/ref.h"
#include "toolkit/view/notify.h"

namespace gfx {
class Canvas;
}
class CControl;
class CView;

// The position is relative to the view that the pointer dispatcher called, and stays so while the
// event bubbles.
struct PointerInput {
  int x = 0;
  int y = 0;
  CView* target = nullptr;  // The view under the pointer, if any.
};

// A class that other code must recognise has `static constexpr RUNTIME_CLASS_RECORD kClass` and
// hands it to SetRuntimeClass in its constructor.
struct RUNTIME_CLASS_RECORD {
  const char16_t* name;
};

class CElement : public RefCounted {
 public:
  CView* GetView() const { return view_; }

  // The exact class only: there is no walk to base classes.
  bool IsKindOf(const RUNTIME_CLASS_RECORD& record) const { return runtime_class_ == &record; }
  template <typename T>
  T* As() {
    return IsKindOf(T::kClass) ? static_cast<T*>(this) : nullptr;
  }
  virtual CControl* AsControl() { return nullptr; }

  // OVERRIDE THESE TWO TOGETHER. Paint is called only when GetPaintArea, in the view's own
  // coordinates, is not empty, and is cut to it. A view whose owner paints nothing thus costs
  // neither a cache bitmap nor a blend.
  virtual gfx::IRect GetPaintArea() const { return {}; }
  virtual void Paint(gfx::Canvas&) {}

  // These bubble to the parent view unless overridden.
  virtual void OnPointerDown(const PointerInput& input);
  virtual void OnPointerUp(const PointerInput& input);
  // To the focused element, when the button is released after a press on another view.
  virtual void OnPointerUpElsewhere(const PointerInput& input);
  virtual void OnClick(const PointerInput& input);
  virtual void OnPointerAltPress(const PointerInput& input);
  // Comes again with every move over the view.
  virtual void OnPointerEnter(const PointerInput& input);
  virtual void OnPointerLeave(const PointerInput& input);
  virtual void OnDrag(const PointerInput&) {}

  // True when the key was handled.
  virtual bool OnKey(KEY_ACTION) { return false; }
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}

  // After the view's setter, also when it set the same value again.
  virtual void OnMovedX() {}
  virtual void OnMovedY() {}
  virtual void OnResizedWidth() {}
  virtual void OnResizedHeight() {}

  virtual void OnTimer(int /*argument*/) {}
  virtual void Notify(CONTROL_NOTIFY) {}
  // The view's Selected flag changed.
  virtual void RefreshSelected() {}

 protected:
  // Makes the element's view, as the last child of `parent`.
  explicit CElement(CView* parent);

  void SetRuntimeClass(const RUNTIME_CLASS_RECORD& record) { runtime_class_ = &record; }

 private:
  friend class CView;

  CView* view_;
  const RUNTIME_CLASS_RECORD* runtime_class_ = nullptr;
};
