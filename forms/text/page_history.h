// The pages through which the user came to the present one, so that escape retraces the way. Pages
// are remembered by package and form, which outlast a driver's update of its forms.
#pragma once

#include <optional>
#include <vector>

#include "core/form_database.h"

class PageHistory {
 public:
  // Going to a page that is in the history already forgets those after it.
  void PushPageHistory(const FORM_PAGE& from, const FORM_PAGE& to);
  // The page that was shown before this one, if it still exists.
  std::optional<PageNumber> FindPageInHistory(const FORM_PAGE& page) const;

  void Clear() { entries_.clear(); }

 private:
  struct PAGE_HISTORY_ENTRY {
    EFI_HII_HANDLE hii_handle;
    EFI_FORM_ID form_id;

    bool operator==(const PAGE_HISTORY_ENTRY&) const = default;
  };
  static PAGE_HISTORY_ENTRY EntryOf(const FORM_PAGE& page) {
    return {page.hii_handle, page.form_id};
  }

  std::vector<PAGE_HISTORY_ENTRY> entries_;
};
