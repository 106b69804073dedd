// Work that is posted during a pass of the loop and done once, at its end.
#pragma once

#include "platform/ref.h"
#include "toolkit/callback.h"

class CView;

class CDeferredCall : public RefCounted {
 public:
  // `run` is called only while `owner` lives, and `owner` lives until it returns.
  CDeferredCall(CView* owner, Callback<void()> run);
  ~CDeferredCall() override;

  void Post();

 private:
  friend void RunDeferredCalls();

  void Run();

  Weak<CView> owner_;
  Callback<void()> run_;
  bool posted_ = false;
  CDeferredCall* prev_ = nullptr;
  CDeferredCall* next_ = nullptr;
};

// Runs what is posted, the calls made last first, and then what those have posted.
void RunDeferredCalls();
