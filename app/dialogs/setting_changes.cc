#include "app/dialogs/setting_changes.h"

#include <algorithm>

#include "app/form_rows/pages.h"
#include "app/form_rows/question_values.h"
#include "app/per_run.h"
#include "core/hii_strings.h"
#include "core/variables/cache.h"
#include "forms/conditions.h"
#include "forms/ifr_readers.h"
#include "forms/list_controls.h"
#include "forms/values.h"
#include "platform/board_variables.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr char16_t kEventLogName[] = u"BiosEventLog";
constexpr size_t kMaxLineLength = 99;
constexpr size_t kMaxLoggedLines = 512;

// The platform's own formset of processor and memory settings.
constexpr EFI_GUID kPlatformFormsetGuid = Guid("B04535E3-3004-4946-9EB7-149428983053");
constexpr EFI_FORM_ID kPlatformTopForm = 28672;
// Information, and forms whose questions are not settings.
constexpr EFI_FORM_ID kUnreviewedForms[] = {
    kFormSmallPrint,    kFormUnshown,         kFormDriveSecurity, kFormLegacyPriorities,
    kFormDeleteOptions, kFormSpareLinked1,    kFormSpareLinked2,  kFormSpareLinked3,
    kFormSpareLinked4,  kFormSpareInformation};

PerRun<VariableCache> entry_copy;

std::u16string ChoiceText(const FORM_CONTROL& control, uint64_t value) {
  const ControlChoices list = CollectControlChoices(control);
  if (list.choices.empty()) return {};
  const auto choice = std::ranges::find(list.choices, value, &ControlChoice::value);
  return GetHiiString(list.hii_handle,
                      (choice != list.choices.end() ? *choice : list.choices.front()).text_id);
}

std::u16string FormatNumberText(const FORM_CONTROL& control, uint64_t value) {
  const NumberFormat format = GetNumberFormat(control);
  if (format == NumberFormat::kHexadecimal) return Format(u"%x", value);
  return IntegerToText(ReadBoundValue(value, MapControlToItem(control)->type), format);
}

// A variable that came later has nothing to compare with.
bool IsReviewedControl(const FORM_CONTROL& control) {
  return IsPlainSetting(control) && control.variable < entry_copy->size();
}

std::vector<uint8_t> BytesIn(const VariableCache& cache, const FORM_CONTROL& control) {
  std::vector<uint8_t> bytes(ControlStorageWidth(control));
  const ByteSpan variable = cache[control.variable].bytes();
  CopyBytes(bytes, variable.subspan(std::min(IfrStorageOffset(control), variable.size())));
  return bytes;
}

std::optional<std::u16string> DescribeChange(const FORM_CONTROL& control) {
  const std::vector<uint8_t> before = BytesIn(*entry_copy, control);
  const std::vector<uint8_t> now = BytesIn(WorkingVariableCache, control);
  if (before == now || GetControlConditionState(control) == COND_SUPPRESSED) return std::nullopt;
  const std::u16string old_text = GetControlValueText(control, before);
  const std::u16string new_text = GetControlValueText(control, now);
  if (old_text == new_text) return std::nullopt;

  const std::u16string prompt = GetHiiString(control.hii_handle, control.prompt_id);
  return Format(u"%s [%s]->[%s]", Trim(std::u16string_view(prompt)), old_text, new_text)
      .substr(0, kMaxLineLength);
}

}  // namespace

void TakeVariableCacheEntryCopy() {
  *entry_copy = WorkingVariableCache.Clone().value_or(VariableCache());
}

bool IsReviewedPage(const FORM_PAGE& page) {
  if (!page.IsLive() || page.form_id == 0) return false;
  const EFI_GUID& formset = page.FormsetGuid();
  return (formset == kBoardFormsetGuid || formset == kPlatformFormsetGuid) &&
         (!page.Has(PAGE_DRIVER_FORM) || page.form_id == kPlatformTopForm) &&
         std::ranges::count(kUnreviewedForms, page.form_id) == 0;
}

bool IsPlainSetting(const FORM_CONTROL& control) {
  return control.has_storage && IsOrdinaryValue(control);
}

std::u16string GetControlValueText(const FORM_CONTROL& control, ByteSpan value) {
  if (control.kind == FORM_CTL_NUMERIC) return FormatNumberText(control, LoadUnsigned(value));
  if (control.kind == FORM_CTL_STRING) return StripColorEscapes(TextInField(value));
  if (IsCheckBox(control)) return ChoiceText(control, LoadUnsigned(value) != 0);
  if (control.kind != FORM_CTL_ONE_OF) return {};
  return StripColorEscapes(ChoiceText(control, LoadUnsigned(value)));
}

std::vector<std::u16string> CollectSettingChanges() {
  std::vector<std::u16string> lines;
  for (const FORM_PAGE& page : ListFormPages()) {
    if (!IsReviewedPage(page)) continue;
    for (const FORM_CONTROL* control : page.controls) {
      if (!IsReviewedControl(*control)) continue;
      const std::optional<std::u16string> line = DescribeChange(*control);
      if (line && std::ranges::count(lines, *line) == 0) lines.push_back(*line);
    }
  }
  return lines;
}

std::u16string TimeStampLine() {
  EFI_TIME now = {};
  gRT->GetTime(&now, nullptr);
  return Format(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour,
                now.Minute, now.Second);
}

EFI_STATUS WriteEventLog(const std::vector<std::u16string>& changes) {
  ByteWriter log;
  log.TerminatedText(TimeStampLine());
  for (const std::u16string& line : changes) log.TerminatedText(line);
  return WriteVariable(kEventLogName, kGuiVariableGuid, kStoredRuntime, log.bytes());
}

// The operating system can write the variable, so a last line without its end is left out, and
// so are more lines than any save gives.
std::vector<std::u16string> ReadEventLog() {
  const Buffer log = ReadVariableToBuffer(kEventLogName, kGuiVariableGuid);
  std::vector<std::u16string> lines;
  for (ByteReader in(log.bytes()); !in.empty() && lines.size() < kMaxLoggedLines;) {
    const std::u16string line = in.TerminatedText();
    if (in.ok() && !line.empty()) lines.push_back(line.substr(0, kMaxLineLength));
  }
  return lines;
}
