// For work that goes on after a failure and reports the first one at the end.
#pragma once

#include "platform/uefi/base.h"

class FirstFailure {
 public:
  void Note(EFI_STATUS status) {
    if (EFI_ERROR(status) && !EFI_ERROR(status_)) status_ = status;
  }
  EFI_STATUS status() const { return status_; }

 private:
  EFI_STATUS status_ = EFI_SUCCESS;
};
