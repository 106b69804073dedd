#include "toolkit/loop/deferred_call.h"

#include <utility>

#include "toolkit/view/view.h"

namespace {

// Calls that keep posting each other go on in the next pass, rather than freeze the screen.
constexpr int kMaxSweeps = 64;

CDeferredCall* head = nullptr;
bool any_posted = false;

}  // namespace

CDeferredCall::CDeferredCall(CView* owner, Callback<void()> run)
    : owner_(owner), run_(run), next_(std::exchange(head, this)) {
  if (next_ != nullptr) next_->prev_ = this;
}

CDeferredCall::~CDeferredCall() {
  (prev_ != nullptr ? prev_->next_ : head) = next_;
  if (next_ != nullptr) next_->prev_ = prev_;
}

void CDeferredCall::Post() { posted_ = any_posted = true; }

void CDeferredCall::Run() {
  if (!owner_) return;
  const ViewPin pin(owner_.get());
  run_();
}

void RunDeferredCalls() {
  for (int sweep = 0; sweep < kMaxSweeps && std::exchange(any_posted, false); ++sweep) {
    // The reference keeps the call in the list, whatever its run destroys.
    for (Ref<CDeferredCall> call = head; call; call = call->next_) {
      if (std::exchange(call->posted_, false)) call->Run();
    }
  }
}
