// The root of a screen or of a region of it. It moves the focus among its children, and can slide
// in or fade out. Reports kTimer for its view's timer and every kCloseTicks, and the keys that
// nothing inside it has used: Escape as kCancel, Enter as kActivate, others as kKey.
#pragma once

#include "toolkit/containers/container.h"
#include "toolkit/loop/interval_timer.h"

// The values of kNavigationMode: what arrow keys do. A page in the page layer always wraps around.
// Any other value is taken for kRow.
enum class NavigationMode {
  kRing = 0,
  kOpenEnded = 1,     // At either end the key goes to the page's container.
  kRow = 2,           // As kOpenEnded, but up and down are ignored and Tab goes round the children.
  kRingExitDown = 3,  // Up is ignored; down goes to the container.
  kRingExitUp = 4,    // The other way round.
  kRingExitBoth = 5,
  kClosedRow = 6,    // Up and down are ignored, and the ends are ends.
  kTransparent = 7,  // Everything goes to the container.
};

// Clear while a page slides in or fades out.
inline bool PageSettledFlag = true;

class CPageContainer : public CContainer {
 public:
  static constexpr RUNTIME_CLASS_RECORD kClass{u"CPageContainer"};

  enum class Transition { kSlideIn, kFadeOut };

  explicit CPageContainer(CView* parent);
  ~CPageContainer() override;

  // A page that fades out is shown for the while, and hidden at the end.
  void StartShowAnimation(Transition transition = Transition::kSlideIn);
  // Takes a running transition to its end at once.
  void StopShowAnimation();

  void ApplyAttributes(AttributeList attributes) override;
  CView* GetContentView() override { return GetView(); }

  bool OnKey(KEY_ACTION action) override;
  void OnTimer(int) override { OnCloseTimer(); }
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void OnCloseTimer();
  bool FocusLastEntry();
  bool ReportKey(KEY_ACTION action);
  void OnArrow(VIEW_ACTION arrow, Direction direction);
  bool Wraps() const;
  bool IsOutermost() const;
  void StepShowAnimation(double progress);
  void EndShowAnimation();

  NavigationMode navigation_mode_ = NavigationMode::kOpenEnded;
  IntervalTimer close_timer_;
  CAnimation show_animation_;
  Transition transition_ = Transition::kSlideIn;
  int page_x_ = 0;
};
