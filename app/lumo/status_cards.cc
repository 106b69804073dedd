#include "app/lumo/status_cards.h"

#include <array>

#include "app/board/board_info.h"
#include "app/fan/fan_graph.h"
#include "app/fan/fan_settings.h"
#include "app/items/widgets.h"
#include "app/per_run.h"
#include "app/session/hot_keys.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "platform/board_variables.h"
#include "toolkit/widgets/spinner.h"

namespace {

constexpr size_t kFanCount = std::size(kFanHeaders);

// The sensors of one round: the fans, then these.
enum : size_t { kCoreVoltage = kFanCount, kBoardTemperature, kCpuTemperature, kReadingCount };
constexpr BoardChannel kChannels[kReadingCount] = {
    kFanHeaders[0].speed_text, kFanHeaders[1].speed_text, BoardChannel::kCoreVoltage,
    BoardChannel::kBoardTemperature, BoardChannel::kCpuTemperature};

constexpr ChartSetup kHistorySetup = {.sample_maximum = kGraphRange};
constexpr ChartSetup kCurveSetup = {.shows_curve = true, .sample_maximum = kGraphRange};
constexpr int kTicksPerReading = 2;
constexpr int kFanGraphWidth = 236;
constexpr int kFanGraphHeight = 143;

struct Status {
  std::array<std::u16string, kReadingCount> readings;
  std::array<int64_t, kFanCount> fan_speeds = {};
  size_t next = 0;
  bool history_started = false;

  Ref<ITEM_NODE> temperature_card;
  Ref<ITEM_NODE> history;
  Ref<ITEM_NODE> fan_card;
  Ref<ITEM_NODE> fan_graph;
  std::array<Ref<ITEM_NODE>, kFanCount> spinners;
};
PerRun<Status> status;

void TakeReading(size_t index) {
  status->readings[index] = GetBoardInfoText(kChannels[index]);
  if (index < kFanCount) status->fan_speeds[index] = GetBoardValue(kFanHeaders[index].speed);
}

ITEM_TEMPLATE ReadingItem(size_t index, ItemStyle style) {
  return TextItem([index] { return status->readings[index]; }, style);
}

// The first sample fills the chart, which would otherwise take minutes to be of any use.
void AddTemperatureSample() {
  auto* chart = status->history->WidgetAs<CChartControl>();
  const auto celsius = static_cast<uint16_t>(
      std::clamp<int64_t>(GetBoardValue(BoardValue::kCpuCelsius), 0, kGraphRange));
  const int count = std::exchange(status->history_started, true) ? 1 : chart->GetView()->GetWidth();
  for (int i = 0; i < count; ++i) chart->AddSample(celsius);
}

void FinishRound() {
  TakeReading(kCpuTemperature);
  AddTemperatureSample();
  UpdateFanSpinners(true);
  UpdateItems(*status->temperature_card);
  UpdateItems(*status->fan_card);
}

std::u16string Labelled(EFI_STRING_ID label, BoardChannel channel) {
  return kLabelColor + GetHiiString(label) + kValueColor + GetBoardInfoText(channel);
}

void BuildLumoFanRows(ITEM_TEMPLATE& card, int width) {
  constexpr int kPitch = 56;
  constexpr int kSpinnerSize = 40;
  constexpr int kTextX = kCardPadding + kSpinnerSize + 12;
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    const int y = kCardTitleHeight + 6 + static_cast<int>(fan) * kPitch;
    status->spinners[fan] =
        ITEM_TEMPLATE(ITEM_KIND::kSpinner, {Box(kCardPadding, y, kSpinnerSize, kSpinnerSize)});
    card.Holding({
        status->spinners[fan],
        TextItem(kFanHeaders[fan].name, {kCaptionText, Box(kTextX, y, width - kTextX, 18)}),
        ReadingItem(
            fan, {kBodyText, FontSize(theme::kTitleSize), Box(kTextX, y + 17, width - kTextX, 24)}),
    });
  }
}

}  // namespace

ITEM_TEMPLATE BuildInformationCard(const CardPlace& place) {
  using enum BoardChannel;
  return CardItem(place, IMG_CARD_INFORMATION, STR_INFORMATION)
      .Holding({
          TextItem(GetBoardInfoText(kBoardName), {kHeadingText, place.Line(2, 26)}),
          TextItem(GetBoardInfoText(kCpuName),
                   {kParagraph, TextColor(theme::kSoftText), place.Line(34, 44)}),
          ColorItem(theme::kHairline, {place.Line(84, 1)}),
          TextItem([] { return Labelled(STR_CPU_SPEED_LABEL, kCpuClock); },
                   {kCardText, place.Line(92)}),
          TextItem([] { return Labelled(STR_MEMORY_LABEL, kMemorySummary); },
                   {kCardText, place.Line(92 + kCardLineHeight)}),
      });
}

ITEM_TEMPLATE BuildSataCard(const CardPlace& place) {
  ITEM_TEMPLATE card = CardItem(place, IMG_CARD_SATA, STR_SATA_INFORMATION);
  for (size_t port = 0; port < BOARD_GUI_PROFILE::kSataPorts; ++port) {
    card.Holding({TextItem([port] { return GetSataPortText(port); },
                           {kCardText, place.Line(static_cast<int>(port) * kCardLineHeight)})
                      .State([] {
                        const SetupVariable* setup = FindCachedVariable<SetupVariable>();
                        return ShownIf(setup == nullptr || setup->sata_raid_mode != 1);
                      })});
  }
  return card;
}

ITEM_TEMPLATE BuildTemperatureCard(const CardPlace& place) {
  constexpr int kChartHeight = 80;
  constexpr int kRowsTop = 92;
  constexpr int kSecondRow = kRowsTop + kCardLineHeight;
  static constexpr ITEM_PROPERTY_TEMPLATE kValue[] = {kCardText, AlignText(Align::kEnd)};
  status->history = ITEM_TEMPLATE(ITEM_KIND::kChart, {place.Line(4, kChartHeight)})
                        .With(ITEM_PROPERTY(Attr::kChartSetup, &kHistorySetup))
                        .OnTimer(RotateLumoInfoPanel);
  status->temperature_card =
      CardItem(place, IMG_CARD_TEMPERATURE, STR_LUMO_CPU_TEMPERATURE)
          .Holding({
              ReadingItem(kCpuTemperature,
                          {kValue, FontSize(theme::kDisplaySize), TextColor(theme::kAccent),
                           Box(place.right() - 80, 7, 80, 30)}),
              ColorItem(theme::kField, {place.Line(4, kChartHeight)}),
              status->history,
              TextItem(STR_LUMO_CPU_VOLTAGE, {kCardLabel, place.Line(kRowsTop)}),
              ReadingItem(kCoreVoltage, {kValue, place.Line(kRowsTop)}),
              TextItem(STR_LUMO_BOARD_TEMPERATURE, {kCardLabel, place.Line(kSecondRow)}),
              ReadingItem(kBoardTemperature, {kValue, place.Line(kSecondRow)}),
          });
  return status->temperature_card;
}

ITEM_TEMPLATE BuildFanCard(const CardPlace& place) {
  constexpr int kGraphY = 46;
  constexpr int kLineRoom = 2;  // For a line along the graph's edge.
  constexpr uint32_t kGridStep = 25;
  const int half = (place.width + kCardGap) / 2;
  const int graph_x = place.right() - kFanGraphWidth - 16;
  const int button_y = place.height - kCardPadding - theme::kButtonHeight;

  status->fan_graph =
      ITEM_TEMPLATE(ITEM_KIND::kChart,
                    {Box(graph_x - kLineRoom, kGraphY - kLineRoom, kFanGraphWidth + 2 * kLineRoom,
                         kFanGraphHeight + 2 * kLineRoom),
                     Set(Attr::kCurveOffsetX, kLineRoom), Set(Attr::kCurveOffsetY, kLineRoom)})
          .With(ITEM_PROPERTY(Attr::kChartSetup, &kCurveSetup));
  ITEM_TEMPLATE card = CardItem(place, IMG_CARD_FANS, STR_LUMO_FAN_PROFILE)
                           .With({Set(Attr::kCloseTicks, kTicksPerReading)})
                           .OnTimer(RotateLumoInfoPanel);
  BuildLumoFanRows(card, half);
  AddGraphGrid(card, graph_x, kGraphY, kFanGraphWidth, kFanGraphHeight, kGridStep);
  status->fan_card = card.Holding({
      ButtonItem(
          STR_FAN_PAGE_TITLE, OpenFanPageKey,
          {kPushButton, At(kCardPadding, button_y), Width(half - kCardGap - 2 * kCardPadding)})
          .Tooltip(STR_FAN_CONTROL_TOOLTIP),
      TextItem(STR_CPU_FAN_NAME, {kCardLabel, Box(half + kCardPadding, 11, 200, kCardLineHeight)}),
      status->fan_graph,
  });
  return card;
}

void StartStatusCards() {
  for (size_t index = 0; index < kCpuTemperature; ++index) TakeReading(index);
  FinishRound();
  DrawFanGraphs();
  status->history->WidgetAs<CChartControl>()->StartTimer(IntervalTimer::kTicksPerSecond);
}

void RotateLumoInfoPanel() {
  if (!status->fan_card->parent->view()->GetVisible()) return;
  TakeReading(status->next);
  status->next = (status->next + 1) % kCpuTemperature;
  if (status->next == 0) FinishRound();
}

void UpdateFanSpinners(bool on) {
  constexpr int64_t kFastRpm = 1000;
  for (size_t fan = 0; fan < kFanCount; ++fan) {
    auto* spinner = status->spinners[fan]->WidgetAs<CSpinnerControl>();
    const int64_t rpm = status->fan_speeds[fan];
    spinner->SetStillImageId(rpm == 0 ? IMG_FAN_STILL : 0);
    spinner->SetSpeed(rpm < kFastRpm ? SpinnerSpeed::kTenFrames : SpinnerSpeed::kSixFrames);
    if (const bool run = on && rpm != 0; run != spinner->IsRunning()) spinner->SetRunning(run);
  }
}

void DrawFanGraphs() {
  if (!status->fan_graph) return;
  status->fan_graph->WidgetAs<CChartControl>()->SetCurves(CurveRecordToPixels(
      LiveFanRecord(FanId::kCpu), ScaleX(kFanGraphWidth), ScaleY(kFanGraphHeight)));
}
