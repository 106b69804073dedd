#include "forms/callbacks.h"

#include <algorithm>
#include <utility>

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/passwords.h"
#include "core/variables/cache.h"
#include "forms/driver_call.h"
#include "forms/front_end.h"
#include "forms/ifr_readers.h"
#include "forms/page_values.h"
#include "forms/values.h"
#include "platform/debug.h"
#include "platform/secret.h"
#include "platform/text.h"

namespace {

// What the next CallControlCallback consumes.
std::optional<SecretBytes> PreviousControlValue;
std::optional<Secret> PendingPasswordText;

// The driver asked for the page to be reloaded, so the value under way must not be cached.
bool DiscardRequested = false;

std::optional<EFI_BROWSER_ACTION> BrowserActionFor(ENGINE_CALLBACK_ACTION action) {
  switch (action) {
    case ENGINE_CALLBACK_ACTION::kChange:
      return EFI_BROWSER_ACTION_CHANGING;
    case ENGINE_CALLBACK_ACTION::kRetrieve:
      return EFI_BROWSER_ACTION_RETRIEVE;
    case ENGINE_CALLBACK_ACTION::kFormOpen:
      return EFI_BROWSER_ACTION_FORM_OPEN;
    case ENGINE_CALLBACK_ACTION::kFormClose:
      return EFI_BROWSER_ACTION_FORM_CLOSE;
    case ENGINE_CALLBACK_ACTION::kStandardDefaults:
      return EFI_BROWSER_ACTION_DEFAULT_STANDARD;
    case ENGINE_CALLBACK_ACTION::kManufacturingDefaults:
      return EFI_BROWSER_ACTION_DEFAULT_MANUFACTURING;
  }
  return std::nullopt;
}

uint8_t ValueTypeOf(IfrOpcode question) {
  switch (question.code()) {
    case EFI_IFR_ONE_OF_OP:
    case EFI_IFR_NUMERIC_OP:
      return question.As<EFI_IFR_NUMERIC>().Flags & EFI_IFR_NUMERIC_SIZE;
    case EFI_IFR_CHECKBOX_OP:
      return EFI_IFR_TYPE_BOOLEAN;
    case EFI_IFR_PASSWORD_OP:
    case EFI_IFR_STRING_OP:
      return EFI_IFR_TYPE_STRING;
    case EFI_IFR_REF_OP:
      return EFI_IFR_TYPE_REF;
    case EFI_IFR_DATE_OP:
      return EFI_IFR_TYPE_DATE;
    case EFI_IFR_TIME_OP:
      return EFI_IFR_TYPE_TIME;
    case EFI_IFR_ORDERED_LIST_OP:
      return EFI_IFR_TYPE_BUFFER;
    default:
      return EFI_IFR_TYPE_OTHER;
  }
}

// The engine's orders may be longer than the form says; any other list may not.
size_t CallbackWidth(const FORM_CONTROL& control) {
  const size_t width = ControlStorageWidth(control);
  if (!control.opcode.Is(EFI_IFR_ORDERED_LIST_OP) || OrderedListLength == 0) return width;
  const size_t edited = OrderedListLength * FirstOptionType(control).value_or(OptionType()).width;
  return IsOrderVariable(control.variable) ? edited : std::min(edited, width);
}

SecretBytes ReadCachedValue(const FORM_CONTROL& control) {
  SecretBytes value(CallbackWidth(control));
  if (!value.empty()) GetVariableCacheValue(control.variable, IfrStorageOffset(control), value);
  return value;
}

EFI_STATUS CacheValue(const FORM_CONTROL& control, ByteSpan value) {
  if (value.empty()) return EFI_SUCCESS;
  return UpdateVariableCacheValue(control.variable, IfrStorageOffset(control), value);
}

Secret TakeSecret(std::u16string&& text) {
  Secret secret(text);
  WipeAndFreeString(text);
  return secret;
}

// A string can never be taken out of a driver's package again, so one that has carried a text is
// blanked and carries the next.
struct SpareString {
  EFI_HII_HANDLE package;
  EFI_STRING_ID id;
};
std::vector<SpareString> spare_strings;

EFI_STRING_ID LendString(EFI_HII_HANDLE package, std::u16string_view text) {
  EFI_STRING_ID id = kNewString;
  if (const auto spare = std::ranges::find(spare_strings, package, &SpareString::package);
      spare != spare_strings.end()) {
    // The package may have been replaced since, and the id may name one of its own texts now.
    if (FindHiiString(package, spare->id) == u"") id = spare->id;
    spare_strings.erase(spare);
  }
  return SetStringAllLanguages(package, id, text);
}

void TakeBackString(EFI_HII_HANDLE package, EFI_STRING_ID id) {
  ResetStringAllLanguages(package, id);
  spare_strings.push_back({package, id});
}

// A control's value in the form that a callback takes and may change.
class CallbackValue {
 public:
  CallbackValue(const FORM_CONTROL& control, std::optional<Secret> typed)
      : control_(control),
        type_(ValueTypeOf(control.opcode)),
        cached_(ReadCachedValue(control)),
        is_typed_(typed && control.opcode.Is(EFI_IFR_PASSWORD_OP)) {
    if (type_ == EFI_IFR_TYPE_STRING) {
      text_ = is_typed_ ? std::move(*typed) : TakeSecret(TextInField(cached_));
      text_id_ = LendString(control.hii_handle, text_.view());
    }
    Reset();
  }
  CallbackValue(const CallbackValue&) = delete;
  CallbackValue& operator=(const CallbackValue&) = delete;
  ~CallbackValue() {
    if (text_id_ != kInvalidString) TakeBackString(control_.hii_handle, text_id_);
  }

  uint8_t type() const { return type_; }
  EFI_IFR_TYPE_VALUE* get() { return reinterpret_cast<EFI_IFR_TYPE_VALUE*>(bytes_.data()); }

  // Undoes whatever the driver did to the value.
  void Reset() {
    bytes_.assign(std::max(cached_.size(), sizeof(EFI_IFR_TYPE_VALUE)), 0);
    if (type_ == EFI_IFR_TYPE_STRING) {
      get()->string = text_id_;
    } else if (control_.opcode.Is(EFI_IFR_ACTION_OP)) {
      get()->string = control_.opcode.As<EFI_IFR_ACTION>().QuestionConfig;
    } else {
      CopyBytes(bytes_, cached_);
    }
  }

  // Caches the value as the driver left it.
  EFI_STATUS Store() {
    // A drive keeps its own password.
    if (is_typed_ && control_.variable == kVarHddSecurity) return EFI_SUCCESS;
    if (type_ != EFI_IFR_TYPE_STRING)
      return CacheValue(control_, ByteSpan(bytes_).first(cached_.size()));

    const Secret text = TextLeftByDriver();
    // Encoding an engine password that came from the cache once more would spoil it.
    if (!is_typed_ && text.view() == text_.view()) return CacheValue(control_, cached_);
    if (control_.opcode.Is(EFI_IFR_PASSWORD_OP) && IsEnginePasswordControl(control_)) {
      return CacheValue(control_, EncodePasswordCopy(text.view(), cached_.size()));
    }
    SecretBytes field(cached_.size());
    CopyBytes(field, BytesOf(text.view()));
    return CacheValue(control_, field);
  }

 private:
  Secret TextLeftByDriver() {
    if (get()->string == kInvalidString) return text_;
    std::optional<std::u16string> text = FindHiiString(control_.hii_handle, get()->string);
    return text ? TakeSecret(std::move(*text)) : text_;
  }

  const FORM_CONTROL& control_;
  const uint8_t type_;
  const SecretBytes cached_;
  const bool is_typed_;
  Secret text_;
  EFI_STRING_ID text_id_ = kInvalidString;  // The string that carries `text_` to the driver.
  SecretBytes bytes_;                       // An ordered list's may be longer than the union.
};

// A control, and the id under which its driver knows it.
struct DriverQuestion {
  const FORM_CONTROL& control;
  EFI_QUESTION_ID id;
};

// The calls that reached a driver, which the log counts for the calls to all questions.
size_t driver_calls = 0;
std::vector<EFI_HII_HANDLE> called_lists;

void CountDriverCall(EFI_HII_HANDLE list) {
  ++driver_calls;
  if (std::ranges::count(called_lists, list) == 0) called_lists.push_back(list);
}

const char* ActionName(ENGINE_CALLBACK_ACTION action) {
  switch (action) {
    case ENGINE_CALLBACK_ACTION::kFormOpen:
      return "form open";
    case ENGINE_CALLBACK_ACTION::kFormClose:
      return "form close";
    case ENGINE_CALLBACK_ACTION::kRetrieve:
      return "retrieve";
    default:
      return "callback";
  }
}

EFI_STATUS CallDriverCallback(const DriverQuestion& question, EFI_BROWSER_ACTION action,
                              uint8_t type, EFI_IFR_TYPE_VALUE* value) {
  // Looked up for every call: a driver may stop itself in a callback.
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  EFI_STATUS status = FindConfigAccess(question.control.hii_handle, access);
  if (EFI_ERROR(status)) return status;
  CountDriverCall(question.control.hii_handle);

  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
  {
    const CallbackContext context(question.control.hii_handle, question.control.storage());
    status = access->Callback(access, action, question.id, type, value, &request);
  }
  if (!EFI_ERROR(status)) DispatchActionRequest(request);
  return status;
}

EFI_STATUS SendValue(const DriverQuestion& question, EFI_BROWSER_ACTION action,
                     CallbackValue& value) {
  const bool is_change = action == EFI_BROWSER_ACTION_CHANGING;
  DiscardRequested = false;
  EFI_STATUS status = CallDriverCallback(question, action, value.type(), value.get());
  const bool discarded = std::exchange(DiscardRequested, false);
  if (is_change && status == EFI_UNSUPPORTED) {
    // The usual answer of a driver that only cares about CHANGED.
    value.Reset();
    status = EFI_SUCCESS;
  }
  if (question.control.IsPageLink() || action == EFI_BROWSER_ACTION_FORM_CLOSE) return status;

  if ((!EFI_ERROR(status) || status == EFI_NOT_FOUND) && !discarded) {
    if (const EFI_STATUS stored = value.Store(); EFI_ERROR(stored)) return stored;
  }
  if (is_change && !EFI_ERROR(status)) {
    CallDriverCallback(question, EFI_BROWSER_ACTION_CHANGED, value.type(), value.get());
  }
  return status;
}

bool BelongsToEngine(const FORM_CONTROL& control) {
  return control.hii_handle == kEnginePackage || control.hii_handle == EngineHiiHandle;
}

}  // namespace

void SaveOldControlValue(const FORM_CONTROL* control) {
  PreviousControlValue.reset();
  if (control && control->Has(CTL_INTERACTIVE)) PreviousControlValue = ReadCachedValue(*control);
}

void SaveOldPasswordText(const FORM_CONTROL* control, std::u16string_view text) {
  PendingPasswordText.reset();
  if (!control || !control->Has(CTL_INTERACTIVE)) return;
  PendingPasswordText.emplace(
      text.substr(0, std::min<size_t>(text.find(u'\0'), IfrUpperBound(control->opcode))));
}

EFI_STATUS CallControlCallback(const FORM_CONTROL& control, EFI_QUESTION_ID question_id,
                               ENGINE_CALLBACK_ACTION action) {
  const std::optional<SecretBytes> previous = std::exchange(PreviousControlValue, std::nullopt);
  std::optional<Secret> typed = std::exchange(PendingPasswordText, std::nullopt);
  const std::optional<EFI_BROWSER_ACTION> browser_action = BrowserActionFor(action);
  if (!browser_action) return EFI_UNSUPPORTED;
  if (!control.hii_handle) return EFI_NOT_FOUND;
  if (BelongsToEngine(control) || !control.opcode.IsQuestion()) return EFI_SUCCESS;

  // An action request may leave the page, and with it free the row that owns `control`.
  const FORM_CONTROL held = control;  // NOLINT(performance-unnecessary-copy-initialization)
  const DriverQuestion question = {held, question_id};
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  const EFI_STATUS found = FindConfigAccess(held.hii_handle, access);
  if (EFI_ERROR(found)) {
    if (previous) CacheValue(held, *previous);
    return found;
  }
  if (action == ENGINE_CALLBACK_ACTION::kFormOpen) {
    EFI_IFR_TYPE_VALUE none = {};
    return CallDriverCallback(question, *browser_action, EFI_IFR_TYPE_UNDEFINED, &none);
  }

  CallbackValue value(held, std::move(typed));
  if (previous) {
    if (const EFI_STATUS status = CacheValue(held, *previous); EFI_ERROR(status)) return status;
  }
  return SendValue(question, *browser_action, value);
}

EFI_STATUS CallActionCallback(const FORM_CONTROL& control, EFI_QUESTION_ID question_id) {
  EFI_IFR_TYPE_VALUE value = {};
  value.string = IfrPromptStringId(control.opcode);
  return CallDriverCallback({control, question_id}, EFI_BROWSER_ACTION_CHANGING, EFI_IFR_TYPE_OTHER,
                            &value);
}

void CallbackAllInteractive(ENGINE_CALLBACK_ACTION action) {
  SaveOldControlValue(nullptr);
  driver_calls = 0;
  called_lists.clear();
  for (const FORM_PAGE& page : FormPageTable) {
    for (const FORM_CONTROL* control : page.controls) {
      if (control->Has(CTL_INTERACTIVE))
        CallControlCallback(*control, control->question_id, action);
    }
  }
  DebugPrint("Forms: %s reached %d questions of %d package lists\n", ActionName(action),
             driver_calls, called_lists.size());
}

EFI_STATUS NotifyDriverChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID question_id, uint64_t value) {
  EFI_HII_CONFIG_ACCESS_PROTOCOL* access = nullptr;
  if (const EFI_STATUS status = FindConfigAccess(handle, access); EFI_ERROR(status)) return status;
  EFI_IFR_TYPE_VALUE typed_value = {};
  typed_value.u64 = value;
  EFI_BROWSER_ACTION_REQUEST ignored = EFI_BROWSER_ACTION_REQUEST_NONE;
  const CallbackContext context(handle);
  access->Callback(access, EFI_BROWSER_ACTION_CHANGED, question_id, EFI_IFR_TYPE_NUM_SIZE_64,
                   &typed_value, &ignored);
  return EFI_SUCCESS;
}

void DispatchActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      FrontEnd().confirm_reset_without_saving();
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      FrontEnd().confirm_save_and_exit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      FrontEnd().confirm_exit_without_saving();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      SavePageValues(CurrentFormPage);
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      SavePageValues(CurrentFormPage);
      FrontEnd().go_back_or_confirm_exit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      DiscardPageValues(CurrentFormPage);
      DiscardRequested = true;
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardPageValues(CurrentFormPage);
      FrontEnd().go_back_or_confirm_exit();
      DiscardRequested = true;
      break;
    default:
      break;  // None, or a request that setup does not know.
  }
}
