#include "platform/ref.h"

namespace {

// The count of a dying object, so that a Ref taken and dropped in a destructor frees nothing.
constexpr uint32_t kDying = 1u << 30;

}  // namespace

RefCounted::~RefCounted() { ReleaseWitness(witness_); }

void RefCounted::Destroy() const {
  references_ = kDying;
  if (witness_) witness_->alive = false;
  delete this;
}

RefCounted::Witness* RefCounted::AcquireWitness() const {
  if (!witness_) witness_ = new Witness{.holders = 1, .alive = references_ < kDying};
  ++witness_->holders;
  return witness_;
}

void RefCounted::ReleaseWitness(Witness* witness) {
  if (witness && --witness->holders == 0) delete witness;
}
