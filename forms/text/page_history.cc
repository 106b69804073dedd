#include "forms/text/page_history.h"

#include <algorithm>

#include "core/form_tables.h"

void PageHistory::PushPageHistory(const FORM_PAGE& from, const FORM_PAGE& to) {
  if (entries_.empty()) entries_.push_back(EntryOf(from));
  entries_.erase(std::ranges::find(entries_, EntryOf(to)), entries_.end());
  entries_.push_back(EntryOf(to));
}

std::optional<PageNumber> PageHistory::FindPageInHistory(const FORM_PAGE& page) const {
  const auto entry = std::ranges::find(entries_, EntryOf(page));
  if (entry == entries_.end() || entry == entries_.begin()) return std::nullopt;
  const auto previous = std::ranges::find(FormPageTable, *std::prev(entry), EntryOf);
  if (previous == FormPageTable.end()) return std::nullopt;
  return previous->number;
}
