#include "forms/text/number_field.h"

#include <algorithm>

#include "core/variables/cache.h"
#include "forms/ifr_readers.h"
#include "forms/text/date_time_refresh.h"
#include "forms/text/message_box.h"
#include "forms/values.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/text.h"

namespace {

constexpr uint64_t kSignedZero = uint64_t{1} << 63;
constexpr size_t kShortestField = 4;
constexpr size_t kCharactersPerByte = 3;

NumberBase BaseOf(IfrOpcode numeric) {
  switch (numeric.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_DISPLAY) {
    case EFI_IFR_DISPLAY_INT_DEC:
      return NumberBase::kSignedDecimal;
    case EFI_IFR_DISPLAY_UINT_HEX:
      return NumberBase::kHexadecimal;
    default:
      return NumberBase::kDecimal;
  }
}

}  // namespace

EFI_STATUS TuiNumberField::Bind(const FORM_CONTROL& control) {
  if (!control.opcode.Is(EFI_IFR_NUMERIC_OP)) return EFI_UNSUPPORTED;
  base_ = BaseOf(control.opcode);
  storage_width_ = IfrStorageWidth(control.opcode);
  max_length_ = std::max(kShortestField, kCharactersPerByte * storage_width_);
  minimum_ = RankOf(IfrLowerBound(control.opcode));
  maximum_ = RankOf(IfrUpperBound(control.opcode));
  return TuiEntryField::Bind(control);
}

TuiNumberField::Rank TuiNumberField::RankOf(uint64_t stored) const {
  if (!IsSigned()) return stored;
  const size_t unused_bits = 8 * (sizeof stored - storage_width_);
  return static_cast<uint64_t>(static_cast<int64_t>(stored << unused_bits) >> unused_bits) +
         kSignedZero;
}

uint64_t TuiNumberField::NumberOf(Rank rank) const {
  return IsSigned() ? rank - kSignedZero : rank;
}

TuiNumberField::Rank TuiNumberField::ReadValue() const {
  if (const Rank cached = RankOf(GetControlNumber(control_)); NumberInRange(cached)) return cached;
  uint64_t standard = 0;
  GetVariableCacheValue(control_.variable, IfrStorageOffset(control_),
                        AsWritableBytes(standard).first(storage_width_),
                        /*standard_defaults=*/true);
  return std::max(minimum_, std::min(RankOf(standard), maximum_));
}

void TuiNumberField::SetNumberText(Rank rank) {
  const uint64_t number = NumberOf(rank);
  text_ = IsSigned() ? Format(u"%d", static_cast<int64_t>(number))
                     : Format(base_ == NumberBase::kHexadecimal ? u"%x" : u"%u", number);
}

std::optional<TuiNumberField::Rank> TuiNumberField::ParseText() const {
  const bool negative = text_.starts_with(u'-');
  std::u16string_view digits = std::u16string_view(text_).substr(negative ? 1 : 0);
  if (text_.empty() || (negative && digits.find(u'-') != digits.npos)) return minimum_;
  digits = digits.substr(0, digits.find_first_of(u"+-"));

  const std::optional<uint64_t> magnitude =
      digits.empty() ? 0 : ParseUnsigned(digits, base_ == NumberBase::kHexadecimal ? 16 : 10);
  if (!magnitude || !IsSigned()) return magnitude;
  if (*magnitude > (negative ? kSignedZero : kSignedZero - 1)) return std::nullopt;
  return negative ? kSignedZero - *magnitude : kSignedZero + *magnitude;
}

void TuiNumberField::Draw() {
  if (DateTimeMethodsRouted) return;
  if (!editing_) SetNumberText(ReadValue());
  TuiEntryField::Draw();
}

bool TuiNumberField::OnAction(const TUI_ACTION& action) {
  if (action.IsTimer()) return RefreshValueOnTick();
  if (DateTimeMethodsRouted || IsReadOnly()) return false;
  if (!editing_) SetNumberText(ReadValue());
  return HandleNumberKey(action);
}

bool TuiNumberField::HandleNumberKey(const TUI_ACTION& action) {
  const KEY_ACTION meaning = MeaningHere(action);
  if (IsHit(action) && meaning != KEY_ACTION::kSelect) return false;
  switch (meaning) {
    case KEY_ACTION::kSelect:
      CommitText();
      return true;
    case KEY_ACTION::kPlus:
    case KEY_ACTION::kMinus:
      if (!editing_) return StepNumber(/*up=*/meaning == KEY_ACTION::kPlus);
      return IsSigned() && HandleEntryKey(action);
    case KEY_ACTION::kBackspace:
      return HandleEntryKey(action);
    case KEY_ACTION::kLetter:
    case KEY_ACTION::kDigit:
      return IsDigitOfBase(action.key.character) && HandleEntryKey(action);
    default:
      // Any other key, escape too, ends the edit and then does what it always does.
      if (editing_) CommitText();
      return false;
  }
}

bool TuiNumberField::IsDigitOfBase(char16_t character) const {
  return base_ == NumberBase::kHexadecimal ? HexDigitValue(character).has_value()
                                           : IsDigit(character);
}

bool TuiNumberField::StepNumber(bool up) {
  const uint64_t step = IfrStepSize(control_.opcode);
  if (step == 0) return false;
  const Rank value = ReadValue();
  const uint64_t room = up ? Remaining(maximum_, value) : Remaining(value, minimum_);
  if (step <= room) CommitNumber(up ? value + step : value - step);
  return true;
}

void TuiNumberField::CommitText() {
  if (const std::optional<Rank> value = ParseText(); value && NumberInRange(*value)) {
    CommitNumber(*value);
  } else {
    ShowErrorBox(STR_INVALID_INPUT_RANGE);
    UndoEdit();
  }
}

void TuiNumberField::CommitNumber(Rank rank) {
  editing_ = false;
  const uint64_t number = NumberOf(rank);
  CommitValue(AsBytes(number));
}
