// State that lasts for one run of the graphical setup. Setup can be entered any number of times in
// a boot, and each run starts afresh: a global PerRun<T> is a new T again when a run has ended.
#pragma once

#include <memory>

class PerRunBase {
 public:
  PerRunBase(const PerRunBase&) = delete;
  PerRunBase& operator=(const PerRunBase&) = delete;

  static void ResetAll() {
    for (PerRunBase* state = newest_; state != nullptr; state = state->older_) state->Reset();
  }

 protected:
  PerRunBase() : older_(newest_) { newest_ = this; }
  ~PerRunBase() = default;

 private:
  virtual void Reset() = 0;

  static inline PerRunBase* newest_ = nullptr;
  PerRunBase* older_;
};

// Only for globals.
template <typename T>
class PerRun final : PerRunBase {
 public:
  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  void Reset() override {
    std::destroy_at(&value_);
    std::construct_at(&value_);
  }

  T value_{};
};
