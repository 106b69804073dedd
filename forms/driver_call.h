// The state of a call into a driver, which may call the form browser back.
#pragma once

#include <optional>

#include "core/variables/numbers.h"
#include "platform/uefi/hii.h"

// Marks the engine as being inside a driver until the end of the scope, and says on whose behalf.
// Calls nest to any depth.
class CallbackContext {
 public:
  explicit CallbackContext(EFI_HII_HANDLE handle, std::optional<VariableNumber> variable = {})
      : handle_(handle), variable_(variable), outer_(current_) {
    current_ = this;
  }
  CallbackContext(const CallbackContext&) = delete;
  CallbackContext& operator=(const CallbackContext&) = delete;
  ~CallbackContext() {
    current_ = outer_;
    if (outer_ == nullptr) ++finished_calls_;
  }

  // The innermost call, or null.
  static const CallbackContext* Current() { return current_; }

  EFI_HII_HANDLE handle() const { return handle_; }
  // The storage that the call is about, if any.
  std::optional<VariableNumber> variable() const { return variable_; }

  // Counts the calls that have returned. Drivers write on the text console when they like, so
  // whoever owns the screen compares this to know when to paint it again.
  static uint32_t FinishedCalls() { return finished_calls_; }

 private:
  static inline const CallbackContext* current_ = nullptr;
  static inline uint32_t finished_calls_ = 0;

  EFI_HII_HANDLE handle_;
  std::optional<VariableNumber> variable_;
  const CallbackContext* outer_;
};

// A Config Routing or Config Access call is running.
inline bool HiiCallActive() { return CallbackContext::Current() != nullptr; }

// The Config Access protocol of the driver that published the package list.
EFI_STATUS FindConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access);
