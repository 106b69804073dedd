#include "core/boot/deletion.h"

#include <algorithm>
#include <iterator>

#include "core/boot/first_failure.h"
#include "core/boot/option_family.h"
#include "core/boot/variable_names.h"
#include "platform/variable.h"

EFI_STATUS CommitOptionDeletions() {
  FirstFailure failure;
  for (const OptionFamily* family : {&kBootFamily, &kDriverFamily}) {
    // What could not be deleted stays listed, for another try or for a discard.
    std::erase_if(family->deleted, [&](const BOOT_OPTION& option) {
      const EFI_STATUS status = DeleteVariable(option.variable_name.c_str(), kGlobalVariableGuid);
      if (!EFI_ERROR(status) || status == EFI_NOT_FOUND) return true;
      failure.Note(status);
      return false;
    });
  }
  return failure.status();
}

void RestoreDeletedOptions() {
  for (const OptionFamily* family : {&kBootFamily, &kDriverFamily}) {
    std::ranges::move(family->deleted, std::back_inserter(family->options));
    family->deleted.clear();
  }
}
