// The base of the layouts whose container grows with what they have placed.
#pragma once

#include "toolkit/callback.h"
#include "toolkit/view/layout.h"

class CExtentLayout : public CLayout {
 public:
  // The length of the placed content with its margins.
  int Extent() const { return extent_; }
  // Called at the end of a pass that changed the extent.
  void OnExtentChanged(Callback<void()> changed) { changed_ = changed; }

 protected:
  void SetExtent(int extent) {
    if (std::exchange(extent_, extent) != extent && changed_) changed_();
  }

 private:
  int extent_ = 0;
  Callback<void()> changed_;
};
