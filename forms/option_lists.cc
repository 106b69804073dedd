/*
 * Fills list controls with options made from the current records: boot and driver options, legacy
 * devices and languages. Each builder collects its choices in an OptionList, which turns texts
 * into string ids of the control's package and hands the whole list to SetControlOptions at once.
 * The two dispatchers at the end pick a builder by the control's kind and variable, and leave the
 * control alone when none fits.
 */
#include "forms/option_lists.h"

#include <algorithm>

#include "core/boot/legacy_order.h"
#include "core/boot/option_family.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "forms/list_controls.h"
#include "generated/strings.h"

namespace {

// The id of a string with this text, added to the package if need be. Strings cannot be removed
// and the lists are rebuilt after every change, so each text is added only once.
EFI_STRING_ID StringWithText(EFI_HII_HANDLE package, std::u16string_view text) {
  struct Added {
    EFI_HII_HANDLE package;
    // A copy, since the caller's view need not outlive the call.
    std::u16string text;
    EFI_STRING_ID id;
  };
  static std::vector<Added> added;

  const auto known = std::ranges::find_if(
      added, [&](const Added& entry) { return entry.package == package && entry.text == text; });
  if (known != added.end()) {
    if (FindHiiString(package, known->id) == text) return known->id;
    added.erase(known);  // The driver has replaced its strings.
  }
  const EFI_STRING_ID id = AddStringAllLanguages(package, text);
  // A failed add is not remembered, so the next rebuild tries again.
  if (id != kInvalidString) added.push_back({package, std::u16string(text), id});
  return id;
}

class OptionList {
 public:
  explicit OptionList(FORM_CONTROL& control) : control_(control) {}

  void Add(const ControlChoice& choice) { choices_.push_back(choice); }
  void Add(std::u16string_view text, uint16_t value) {
    Add({StringWithText(control_.hii_handle, text), value});
  }

  // Ends the list of one place in an order, which can also be left empty.
  void ApplyAsOrder(uint16_t selected, uint16_t disabled_marker) {
    // `selected` is a position among the choices added so far, not an option number. It is used
    // before the disabled entry joins the list: with 3 choices, a `selected` of 3 or more marks
    // nothing.
    if (selected < choices_.size()) choices_[selected].is_default = true;
    Add(GetHiiString(STR_DISABLED), disabled_marker);
    Apply();
  }
  void Apply() { SetControlOptions(control_, choices_); }

 private:
  FORM_CONTROL& control_;
  std::vector<ControlChoice> choices_;
};

void BuildOrderOptions(const OptionFamily& family, FORM_CONTROL& control, uint16_t selected) {
  OptionList list(control);
  for (const BOOT_OPTION& option : family.options) {
    // A skipped option takes no position, so `selected` then counts only the shown ones.
    if (HiddenOptionFilterFlag && option.hidden()) continue;
    list.Add(GetBootOptionName(option), option.number);
  }
  list.ApplyAsOrder(selected, family.disabled_marker);
}

void BuildDeletionOptions(const OptionFamily& family, FORM_CONTROL& control) {
  OptionList list(control);
  // Read before Apply, which replaces the control's own options.
  if (const auto own = CollectOneOfOptions(control); !own.empty()) list.Add(own.front());
  for (const BOOT_OPTION& option : family.options) {
    if (!option.IsLegacyGroup()) list.Add(option.name, option.number);
  }
  list.Apply();
}

}  // namespace

void BuildBootOrderOptions(FORM_CONTROL& control, uint16_t selected) {
  BuildOrderOptions(kBootFamily, control, selected);
}

void BuildDriverOrderOptions(FORM_CONTROL& control, uint16_t selected) {
  BuildOrderOptions(kDriverFamily, control, selected);
}

void BuildLegacyGroupOptions(FORM_CONTROL& control, uint16_t selected) {
  const BOOT_OPTION* group = CurrentLegacyGroup();
  // Without a current group the control keeps the options it has.
  if (!group) return;
  OptionList list(control);
  for (const LEGACY_DEVICE& device : group->devices) list.Add(device.name, device.bbs_index);
  list.ApplyAsOrder(selected, BootDisabledMarker);
  if (control.kind == FORM_CTL_ONE_OF) {
    // The offset goes past the header of the group's record, to what follows it.
    control.storage_base = group->group_offset + LEGACY_DEV_ORDER_GROUP::kHeaderSize;
  }
}

void BuildLanguageOptions(FORM_CONTROL& control) {
  // A string id has meaning only within its package, so the prompt and help texts are read from
  // the old package and added to the engine's. Both calls must come before the handle is switched,
  // because the lambda reads control.hii_handle when it runs.
  const auto in_engine_package = [&](EFI_STRING_ID id) {
    return StringWithText(EngineHiiHandle, GetHiiString(control.hii_handle, id));
  };
  SetControlPrompt(control, in_engine_package(control.prompt_id));
  control.help_id = in_engine_package(control.help_id);
  control.hii_handle = EngineHiiHandle;

  OptionList list(control);
  for (size_t index = 0; index < Languages.size(); ++index) {
    // The name's id is used directly, as the control now belongs to the engine's package. The
    // value is the index in Languages.
    list.Add({Languages[index].name_id, index});
  }
  list.Apply();
}

void BuildBootDeletionOptions(FORM_CONTROL& control) { BuildDeletionOptions(kBootFamily, control); }

void BuildDriverDeletionOptions(FORM_CONTROL& control) {
  BuildDeletionOptions(kDriverFamily, control);
}

void BuildSpecialListOptions(FORM_CONTROL& control, SPECIAL_CONTROL_KIND kind, uint16_t item) {
  // For the two orders the variable must match as well; a control of the same kind on another
  // variable is left alone.
  if (kind == SPECIAL_BOOT_OPTION && control.variable == kVarBootOrder) {
    BuildBootOrderOptions(control, item);
  } else if (kind == SPECIAL_DRIVER_OPTION && control.variable == kVarDriverOrder) {
    BuildDriverOrderOptions(control, item);
  } else if (kind == SPECIAL_LEGACY_GROUP) {
    BuildLegacyGroupOptions(control, item);
  } else if (kind == SPECIAL_LANGUAGE && !Languages.empty()) {
    BuildLanguageOptions(control);
  }
}

void BuildDeletionSelectorOptions(FORM_CONTROL& control) {
  // The builders read the control's own options as those of a one-of.
  if (control.kind != FORM_CTL_ONE_OF) return;
  if (control.variable == kVarDeleteBootOption) BuildBootDeletionOptions(control);
  if (control.variable == kVarDeleteDriverOption) BuildDriverDeletionOptions(control);
}
