// The views that can take the keyboard focus, in the order they were registered, and the one that
// has it. A view that dies leaves the chain.
#pragma once

#include <span>

#include "platform/keys.h"
#include "platform/ref.h"
#include "toolkit/view/view.h"

enum class FocusMove {
  kOlder = 1,   // The nearest enabled entry before the current one.
  kNewer = 2,   // The nearest enabled entry after it.
  kOldest = 3,  // Enabled or not.
  kNewest = 4,  // Enabled or not.
  kNewestEnabled = 5,
  kOldestEnabled = 6,
  kCurrent = 7,
};

class CFocusChain {
 public:
  // Registers the view as the newest, or only updates `enabled`.
  void AddFocusable(CView* view, bool enabled);
  // Registers the views, enabled, directly after `anchor`. Nothing if that is not registered.
  void InsertAfter(CView* anchor, std::span<CView* const> views);
  // Takes views out without telling them; unregistered ones are passed over.
  void RemoveRange(std::span<CView* const> views);
  // Puts registered views in this order, where the oldest of them stands.
  void Reorder(std::span<CView* const> views);
  // Unfocuses the current view, unless the main loop is ending, and empties the chain.
  void Clear();

  // Nothing for null or for a view that is unregistered or disabled. The current view is unfocused
  // and focused again.
  void SetFocus(CView* view);
  // Unfocuses the view if it is the current one.
  void KillFocus(CView* view);
  // Focuses the oldest enabled entry.
  void FocusFirst();
  // FocusFirst, unless the current entry is enabled.
  void EnsureFocus();

  CView* current() const { return current_; }
  // Answers a view, or null. The focus stays where it is.
  CView* Move(FocusMove kind) const;

  // Offers a key to the current view, then to its ancestors, until one handles it.
  void OnKey(KEY_ACTION action);

 private:
  friend class CView;

  static bool IsEnabled(const CView* view);
  static CView* FirstEnabled(CView* start, CView* CView::FocusNode::*direction);
  void Link(CView* view, CView* older);
  void Unlink(CView* view);
  void Remove(CView* view);
  void UnfocusCurrent();

  CView* oldest_ = nullptr;
  CView* newest_ = nullptr;
  CView* current_ = nullptr;
};

CFocusChain& GetFocusChain();

inline void SetKeyboardFocus(CView* view) { GetFocusChain().SetFocus(view); }
inline void SetFocusable(CView* view, bool enabled) { GetFocusChain().AddFocusable(view, enabled); }
inline void FocusFirstItem() { GetFocusChain().FocusFirst(); }
inline void ClearFocusChains() { GetFocusChain().Clear(); }

// The view that last took the focus. While kFocusEntered climbs, each container remembers it as its
// active child and puts its own view here.
inline Weak<CView> CurrentFocusView;
