#include "app/dialogs/date_time_dialog.h"

#include <algorithm>

#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "generated/strings.h"
#include "platform/calendar.h"
#include "platform/uefi/services.h"

namespace {

// What can be typed, and the part of it that the clock can hold.
constexpr int kFirstTypedYear = 1970;
constexpr int kLastTypedYear = 2999;
constexpr int kFirstClockYear = 1998;
constexpr int kLastClockYear = 2097;
constexpr int kLastMonth = 12;
constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

struct Dialog {
  Ref<ITEM_NODE> tree;
  EFI_TIME time = {};
  bool live = true;  // Follows the clock until the user begins to type.
};
PerRun<Dialog> dialog;

int ReadTimeField(const EFI_TIME& time, TimeField field) {
  const int fields[] = {time.Year, time.Month, time.Day, time.Hour, time.Minute, time.Second};
  return fields[static_cast<size_t>(field)];
}

NUMERIC_RANGE_SOURCE RangeOf(TimeField field) {
  const auto range = [](uint64_t minimum, uint64_t maximum) {
    return NUMERIC_RANGE_SOURCE{minimum, maximum, 1, NumberFormat::kSigned};
  };
  switch (field) {
    case TimeField::kYear:
      return range(kFirstTypedYear, kLastTypedYear);
    case TimeField::kMonth:
      return range(1, kLastMonth);
    case TimeField::kDay:
      return range(1, DaysInMonth(dialog->time.Year, dialog->time.Month));
    case TimeField::kHour:
      return range(0, kLastHour);
    default:
      return range(0, kLastMinute);
  }
}

void OnDateTimeFieldEvent(TimeField field, ITEM_NODE& node, const ItemEvent& event) {
  if (event.kind == ITEM_EVENT_KIND::kEditing) dialog->live = false;
  if (event.kind != ITEM_EVENT_KIND::kActivate || !event.number) return;
  StoreTimeField(dialog->time, field, static_cast<int>(*event.number));
  node.MarkDirty(ITEM_DIRTY::kText);
  UpdateItems(*dialog->tree);
}

void RefreshDateTimeDialog() {
  if (!dialog->live) return;
  gRT->GetTime(&dialog->time, nullptr);
  UpdateItems(*dialog->tree);
}

void SaveDateTime() {
  gRT->SetTime(&dialog->time);
  ReturnToCurrentPage();
}

constexpr PopupLayout kLayout = {.top = 208, .height = 352};
constexpr int kFieldWidth = 84;
constexpr int kFieldHeight = 44;
constexpr int kSeparatorWidth = 26;
constexpr int kFirstFieldX = (kDesignWidth - 3 * kFieldWidth - 2 * kSeparatorWidth) / 2;

struct Column {
  TimeField field;
  EFI_STRING_ID label;
};

ITEM_TEMPLATE Field(TimeField field, int x, int y) {
  ITEM_TEMPLATE box(ITEM_KIND::kEditBox, {kNumberField, FontSize(theme::kTitleSize),
                                          Box(x, y, kFieldWidth, kFieldHeight)});
  ITEM_NODE* node = Ref<ITEM_NODE>(box).get();
  return box.Values([field] { return RangeOf(field); })
      .Data(BOUND_VALUE_TYPE::kInt16,
            [field] { return BoundValue::Number(ReadTimeField(dialog->time, field)); })
      .OnEvent([field, node](ItemEvent& event) { OnDateTimeFieldEvent(field, *node, event); });
}

void AddLine(ITEM_TEMPLATE& popup, int y, std::u16string_view separator,
             std::initializer_list<Column> columns) {
  constexpr int kLabelHeight = 20;
  int x = kFirstFieldX;
  for (const Column& column : columns) {
    popup.Holding({
        TextItem(separator,
                 {kCaptionText, FontSize(theme::kDisplaySize), AlignText(Align::kCenter),
                  Box(x - kSeparatorWidth, y + kLabelHeight, kSeparatorWidth, kFieldHeight)})
            .OnlyIf(x != kFirstFieldX),
        TextItem(column.label, {kCaptionText, Box(x, y, kFieldWidth, kLabelHeight)}),
        Field(column.field, x, y + kLabelHeight),
    });
    x += kFieldWidth + kSeparatorWidth;
  }
}

Ref<ITEM_NODE> BuildDateTimeDialog() {
  using enum TimeField;
  ITEM_TEMPLATE popup =
      PopupItem(kLayout, STR_DATE_TIME_TITLE)
          .OnTimer(RefreshDateTimeDialog)
          .Holding({TextItem(STR_DATE_TIME_HINT, {kParagraph, kLayout.Line(0, 40)})});
  AddLine(popup, kLayout.content_top() + 48, u"/",
          {{kMonth, STR_MONTH}, {kDay, STR_DAY}, {kYear, STR_YEAR}});
  AddLine(popup, kLayout.content_top() + 128, u":",
          {{kHour, STR_HOUR}, {kMinute, STR_MINUTE}, {kSecond, STR_SECOND}});
  return popup.Holding({FirstButton(kLayout, STR_DATE_TIME_SAVE, SaveDateTime),
                        LastButton(kLayout, STR_DATE_TIME_CANCEL, ReturnToCurrentPage)});
}

}  // namespace

void StoreTimeField(EFI_TIME& time, TimeField field, int value) {
  const auto or_zero = [value](int last) { return static_cast<uint8_t>(value > last ? 0 : value); };
  int day = time.Day;
  switch (field) {
    case TimeField::kYear:
      time.Year = static_cast<uint16_t>(std::clamp(value, kFirstClockYear, kLastClockYear));
      break;
    case TimeField::kMonth:
      time.Month = static_cast<uint8_t>(std::clamp(value, 1, kLastMonth));
      break;
    case TimeField::kDay:
      day = value;
      break;
    case TimeField::kHour:
      time.Hour = or_zero(kLastHour);
      break;
    case TimeField::kMinute:
      time.Minute = or_zero(kLastMinute);
      break;
    case TimeField::kSecond:
      time.Second = or_zero(kLastMinute);
      break;
  }
  time.Day = static_cast<uint8_t>(std::clamp(day, 1, DaysInMonth(time.Year, time.Month)));
}

void OpenDateTimeDialog() {
  *dialog = {.tree = BuildDateTimeDialog()};
  gRT->GetTime(&dialog->time, nullptr);
  ShowItemTree(dialog->tree.get());
}
