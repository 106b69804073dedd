#include "app/advanced/hardware_monitor.h"

#include <array>

#include "app/board/board_info.h"
#include "app/items/navigation.h"
#include "app/items/templates.h"
#include "app/items/widgets.h"
#include "app/kit/page_frame.h"
#include "app/per_run.h"
#include "app/session/pointer_device.h"
#include "core/hii_strings.h"
#include "generated/strings.h"

namespace {

struct Reading {
  EFI_STRING_ID section;
  EFI_STRING_ID label;
  BoardChannel channel;
};

// Two to a line; the last of a section may have the line to itself.
constexpr Reading kReadings[] = {
    {STR_MONITOR_CPU, STR_CPU_FREQUENCY, BoardChannel::kCpuClock},
    {STR_MONITOR_CPU, STR_CPU_TEMPERATURE_SHORT, BoardChannel::kCpuTemperature},
    {STR_MONITOR_CPU, STR_APU_FREQUENCY, BoardChannel::kReferenceClock},
    {STR_MONITOR_CPU, STR_CPU_RATIO, BoardChannel::kCpuRatio},
    {STR_MONITOR_CPU, STR_CORE_VOLTAGE, BoardChannel::kCoreVoltage},
    {STR_MONITOR_MEMORY, STR_MEMORY_FREQUENCY, BoardChannel::kMemoryClock},
    {STR_MONITOR_MEMORY, STR_MEMORY_VOLTAGE, BoardChannel::kMemoryVoltage},
    {STR_MONITOR_MEMORY, STR_MEMORY_CAPACITY, BoardChannel::kMemorySize},
    {STR_MONITOR_VOLTAGE, STR_RAIL_12V, BoardChannel::kRail12V},
    {STR_MONITOR_VOLTAGE, STR_RAIL_5V, BoardChannel::kRail5V},
    {STR_MONITOR_VOLTAGE, STR_RAIL_3V3, BoardChannel::kRail3V3},
};
constexpr size_t kReadingCount = std::size(kReadings);

constexpr int kPanelX = 838;
constexpr int kPanelWidth = kDesignWidth - kPanelX;
constexpr int kMargin = 12;
constexpr int kInnerWidth = kPanelWidth - 2 * kMargin;
constexpr int kColumnWidth = kInnerWidth / 2;
constexpr int kLineHeight = 50;
constexpr int kTicksPerReading = 2;

struct Monitor {
  std::array<std::u16string, kReadingCount> values;
  size_t next = 0;
  Weak<ITEM_NODE> panel;
};
PerRun<Monitor> monitor;

void TakeReading(size_t index) {
  std::u16string text = GetBoardInfoText(kReadings[index].channel);
  if (!text.empty()) monitor->values[index] = std::move(text);
}

// A sensor can be slow, so each tick reads one, and the panel changes once in a round.
void RefreshHardwareMonitor() {
  ITEM_NODE& panel = *monitor->panel.get();
  if (IsPointerDragging() || !panel.parent->view()->GetVisible()) return;
  if (monitor->next < kReadingCount) return TakeReading(monitor->next++);
  monitor->next = 0;
  UpdateItems(panel);
}

std::u16string ValueText(size_t index) {
  const std::u16string& value = monitor->values[index];
  return value.empty() ? GetHiiString(STR_NOT_AVAILABLE) : value;
}

// Adds the readings from `first` on that belong to one section, and moves `first` and `y` past
// them.
void AddSection(ITEM_TEMPLATE& panel, size_t& first, int& y) {
  const EFI_STRING_ID section = kReadings[first].section;
  size_t end = first;
  while (end < kReadingCount && kReadings[end].section == section) ++end;

  panel.Holding({
      ColorItem(theme::kHairline, {Box(kMargin, y, kInnerWidth, 1)}),
      TextItem(section,
               {kBodyText, TextColor(theme::kAccent), Box(kMargin, y + 12, kInnerWidth, 22)}),
  });
  y += 42;
  for (size_t index = first; index < end; ++index) {
    const bool second = (index - first) % 2 == 1;
    const int x = kMargin + (second ? kColumnWidth : 0);
    const int width = !second && index + 1 == end ? kInnerWidth : kColumnWidth;
    panel.Holding({
        TextItem(kReadings[index].label, {kCaptionText, Box(x, y, width, 18)}),
        TextItem([index] { return ValueText(index); }, {kBodyText, Box(x, y + 18, width, 22)}),
    });
    if (second || index + 1 == end) y += kLineHeight;
  }
  y += 6;
  first = end;
}

}  // namespace

Ref<ITEM_NODE> BuildHardwareMonitorPanel() {
  constexpr int kHeight = kPageBodyBottom - kPageBodyTop + 9;
  ITEM_TEMPLATE panel =
      ColorItem(theme::kCard, {Box(kPanelX, kPageBodyTop - 1, kPanelWidth, kHeight),
                               Set(Attr::kCloseTicks, kTicksPerReading)})
          .OnTimer(RefreshHardwareMonitor)
          .Holding({
              ImageItem(IMG_MONITOR, {Box(kMargin, 12, theme::kIconSize, theme::kIconSize)}),
              TextItem(STR_HARDWARE_MONITOR, {kHeadingText, Box(38, 1, kPanelWidth - 42, 40)}),
          });
  int y = 41;
  for (size_t first = 0; first < kReadingCount;) AddSection(panel, first, y);

  for (size_t index = 0; index < kReadingCount; ++index) TakeReading(index);
  monitor->panel = Ref<ITEM_NODE>(panel);
  return panel;
}
