#include "forms/text/tab_strip.h"

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"

namespace {

constexpr size_t kLabelPadding = 2;

PageNumber TopPageOf(PageNumber number) {
  const FORM_PAGE* page = GetPageRecord(number);
  return page == nullptr || page->parent == kRootPage ? number : TopPageOf(page->parent);
}

}  // namespace

bool HasTab(const FORM_PAGE& page) {
  return page.IsLive() && page.parent == kRootPage && !page.Has(PAGE_NOT_LISTED);
}

TuiTabStrip::TuiTabStrip() { SetColors(colors_.popup_foreground, colors_.popup_background); }

EFI_STATUS TuiTabStrip::Bind(const FORM_CONTROL& control) {
  const PageNumber top_page = TopPageOf(control.page);
  in_sub_page_ = top_page != control.page;
  tabs_.clear();
  selected_ = 0;
  for (const FORM_PAGE& page : FormPageTable) {
    if (!HasTab(page)) continue;
    if (page.number == top_page) selected_ = tabs_.size();
    tabs_.push_back(page.number);
  }
  return TuiControl::Bind(control);
}

std::u16string TuiTabStrip::Label(size_t tab) const {
  const FORM_PAGE& page = FormPageTable[tabs_[tab]];
  const std::u16string title = GetHiiString(page.hii_handle, page.title_id);
  return u' ' + ShortenToCells(title, Remaining(RoomForTabs(), kLabelPadding)) + u' ';
}

TuiTabStrip::Group TuiTabStrip::FindShownGroup() const {
  Group group = {0, 0};
  for (size_t used = 0; group.end < tabs_.size(); ++group.end) {
    const size_t width = StringCells(Label(group.end));
    if (used + width > RoomForTabs()) {
      if (group.end > selected_) break;
      group.first = group.end;
      used = 0;
    }
    used += width;
  }
  return group;
}

void TuiTabStrip::Draw() {
  BlankCells(area_, attribute());
  const Group group = FindShownGroup();
  size_t column = area_.column + 1;
  for (size_t tab = group.first; tab < group.end; ++tab) {
    const std::u16string label = Label(tab);
    if (tab == selected_) {
      DrawStringAt(column, area_.row, label, colors_.tab_foreground | colors_.tab_background);
    } else if (!in_sub_page_) {
      DrawStringAt(column, area_.row, label, attribute());
    }
    column += StringCells(label);
  }
  if (in_sub_page_) return;
  if (group.first > 0) DrawStringAt(area_.column, area_.row, u"◄", attribute());
  if (group.end < tabs_.size()) {
    DrawStringAt(area_.column + area_.width - 1, area_.row, u"►", attribute());
  }
}

bool TuiTabStrip::OnAction(const TUI_ACTION& action) {
  const KEY_ACTION meaning = action.IsKey() ? action.Meaning() : KEY_ACTION::kNone;
  if ((meaning != KEY_ACTION::kLeft && meaning != KEY_ACTION::kRight) ||
      IsPageModal(control_.page)) {
    return false;
  }
  if (in_sub_page_ || tabs_.empty()) return true;
  const size_t step = meaning == KEY_ACTION::kRight ? 1 : tabs_.size() - 1;
  Notify({.page = tabs_[(selected_ + step) % tabs_.size()]});
  return true;
}
