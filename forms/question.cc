#include "forms/question.h"

#include <algorithm>

#include "core/hii_strings.h"
#include "forms/ifr_readers.h"
#include "forms/values.h"

namespace {

constexpr EFI_GUID kGuidedCheckboxGuid = Guid("7FDE1BF0-D936-4E50-AEF6-56A16D461CB6");

// The store whose DEFAULT opcodes fill the manufacturing slot. It is not the standard's store 1.
constexpr uint16_t kManufacturingSlotStore = 0x20;

uint32_t RefreshTicks(const FORM_CONTROL& question) {
  const IfrOpcode opcode = question.opcode;
  if (const IfrOpcode refresh = opcode.Find(EFI_IFR_REFRESH_OP)) {
    return std::min(refresh.As<EFI_IFR_REFRESH>().RefreshInterval * kRefreshTicksPerSecond,
                    UINT8_MAX);
  }
  if (opcode.Is(EFI_IFR_DATE_OP, EFI_IFR_TIME_OP) &&
      (opcode.As<EFI_IFR_DATE>().Flags & EFI_QF_DATE_TIME_STORAGE) == EFI_QF_STORAGE_TIME) {
    return kRefreshTicksPerSecond;
  }
  return IsTimedAction(question) ? 1 : 0;
}

// The bytes of the constant that makes up the whole expression in a DEFAULT's scope.
std::optional<ByteSpan> SoleConstant(IfrOpcode default_opcode) {
  const IfrOpcode value = default_opcode.Next();
  const IfrOpcode constant = value.Next();
  const bool is_sole =
      default_opcode.has_scope() && value.Is(EFI_IFR_VALUE_OP) && value.has_scope() &&
      constant.Is(EFI_IFR_UINT8_OP, EFI_IFR_UINT16_OP, EFI_IFR_UINT32_OP, EFI_IFR_UINT64_OP) &&
      constant.Next().Is(EFI_IFR_END_OP);
  if (!is_sole) return std::nullopt;
  return constant.Bytes(sizeof(EFI_IFR_OP_HEADER));
}

// Whatever type the form gives a default, it is kept at the width of the question's value.
class DefaultCollector {
 public:
  explicit DefaultCollector(FORM_CONTROL& question)
      : question_(question),
        width_(question.opcode.Is(EFI_IFR_REF_OP) ? sizeof(EFI_HII_REF)
                                                  : ControlStorageWidth(question)) {}

  void Collect() {
    if (width_ == 0) return;
    if (question_.opcode.Is(EFI_IFR_CHECKBOX_OP)) TakeCheckbox();
    for (const IfrOpcode opcode : question_.opcode.Scope()) {
      if (opcode.Is(EFI_IFR_ONE_OF_OPTION_OP)) TakeOption(opcode);
      if (opcode.Is(EFI_IFR_DEFAULT_OP)) TakeDefault(opcode);
    }
  }

 private:
  void TakeCheckbox() {
    const uint8_t checked[] = {1};
    const uint8_t flags = question_.opcode.As<EFI_IFR_CHECKBOX>().Flags;
    FillSlots(Fit(checked), flags & EFI_IFR_CHECKBOX_DEFAULT, flags & EFI_IFR_CHECKBOX_DEFAULT_MFG);
  }

  void TakeOption(IfrOpcode opcode) {
    const auto option = opcode.As<EFI_IFR_ONE_OF_OPTION>();
    const bool standard = option.Flags & EFI_IFR_OPTION_DEFAULT;
    const bool manufacturing = option.Flags & EFI_IFR_OPTION_DEFAULT_MFG;
    FillSlots(TypedValue(option.Type, opcode.Bytes(sizeof option)), standard, manufacturing);
  }

  void TakeDefault(IfrOpcode opcode) {
    const auto header = opcode.As<EFI_IFR_DEFAULT>();
    std::vector<uint8_t> value;
    if (header.Type != EFI_IFR_TYPE_OTHER &&
        !(opcode.has_scope() && header.Type >= EFI_IFR_TYPE_REF)) {
      value = TypedValue(header.Type, opcode.Bytes(sizeof header));
    } else if (const std::optional<ByteSpan> constant = SoleConstant(opcode)) {
      value = Fit(*constant);
    } else {
      question_.flags |= CTL_EXPR_DEFAULT;
      return;
    }
    MakeSlots();
    FillSlots(value, header.DefaultId == EFI_HII_DEFAULT_CLASS_STANDARD,
              header.DefaultId == kManufacturingSlotStore);
    question_.defaults.push_back({header.DefaultId, std::move(value)});
  }

  std::vector<uint8_t> TypedValue(uint8_t type, ByteSpan bytes) const {
    if (type == EFI_IFR_TYPE_BUFFER) return Fit(bytes);
    bytes = bytes.first(std::min(bytes.size(), IfrTypeWidth(type)));
    if (type != EFI_IFR_TYPE_STRING) return Fit(bytes);
    return Fit(BytesOf(GetHiiString(question_.hii_handle, LoadUnsigned(bytes))));
  }

  std::vector<uint8_t> Fit(ByteSpan bytes) const {
    std::vector<uint8_t> value(width_);
    CopyBytes(value, bytes);
    return value;
  }

  void MakeSlots() {
    question_.standard_default.resize(width_);
    question_.manufacturing_default.resize(width_);
  }

  void FillSlots(const std::vector<uint8_t>& value, bool standard, bool manufacturing) {
    if (standard || manufacturing) MakeSlots();
    if (standard) question_.standard_default = value;
    if (manufacturing) question_.manufacturing_default = value;
  }

  FORM_CONTROL& question_;
  const size_t width_;
};

}  // namespace

void CollectQuestionFlags(FORM_CONTROL& question) {
  const IfrOpcode opcode = question.opcode;
  const uint8_t flags = opcode.As<EFI_IFR_QUESTION>().QuestionFlags;
  if ((flags & EFI_IFR_FLAG_READ_ONLY) || opcode.Find(EFI_IFR_LOCKED_OP))
    question.flags |= CTL_READ_ONLY;
  if (flags & EFI_IFR_FLAG_CALLBACK) question.flags |= CTL_INTERACTIVE;
  if (flags & EFI_IFR_FLAG_RESET_REQUIRED) question.flags |= CTL_RESET_REQUIRED;
  if (opcode.Find(EFI_IFR_REFRESH_ID_OP)) question.flags |= CTL_REFRESH_EVENT;
  question.flags |= RefreshTicks(question) << kRefreshTicksShift;
}

void CollectQuestionDefaults(FORM_CONTROL& question) { DefaultCollector(question).Collect(); }

FORM_CTL_KIND CheckboxKind(IfrOpcode checkbox) {
  for (const IfrOpcode opcode : checkbox.Scope()) {
    if (opcode.Is(EFI_IFR_GUID_OP) &&
        EFI_GUID{opcode.As<EFI_IFR_GUID_EXTENSION>().Guid} == kGuidedCheckboxGuid) {
      return FORM_CTL_CHECKBOX_GUIDED;
    }
  }
  return FORM_CTL_CHECKBOX;
}
