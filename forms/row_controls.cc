#include "forms/row_controls.h"

#include "core/boot/legacy_order.h"
#include "core/boot/menu.h"
#include "core/boot/options.h"
#include "core/devices/driver_health.h"
#include "core/devices/hdd_security.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "core/setup_data.h"
#include "core/variables/cache.h"
#include "forms/callbacks.h"
#include "forms/list_controls.h"
#include "forms/lookups.h"
#include "forms/option_lists.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/uefi/legacy_bios.h"

namespace {

// The counts come from variables, and a page with more rows than this is of no use to anyone.
constexpr uint16_t kMaxListEntries = 512;

bool IsStatement(const FORM_CONTROL& control) {
  switch (control.kind) {
    case FORM_CTL_NONE:
    case FORM_CTL_INCONSISTENT:
    case FORM_CTL_NO_SUBMIT:
    case FORM_CTL_RULE:
    case FORM_CTL_TAB_STRIP:
      return false;
    default:
      return static_cast<bool>(control.opcode);
  }
}

uint16_t CountListEntries(VariableNumber list) {
  if (list == kVarLanguageCodes) return 1;
  if (list == kVarCallbackEntries) RefreshVariableCacheEntry(list);
  const uint64_t count = GetVariableCacheNumber(list, 0, sizeof(uint16_t));
  return static_cast<uint16_t>(std::min<uint64_t>(count, kMaxListEntries));
}

bool IsHiddenInOrder(VariableNumber order, BOOT_OPTION* (*find)(uint16_t), uint16_t place) {
  const uint64_t number = GetVariableCacheNumber(order, place * sizeof(uint16_t), sizeof(uint16_t));
  const BOOT_OPTION* option = find(static_cast<uint16_t>(number));
  return HiddenOptionFilterFlag && option != nullptr && option->hidden();
}

bool IsEntryLeftOut(const FORM_CONTROL& control, VariableNumber list, uint16_t index) {
  switch (control.variable) {
    case kVarDeleteBootOption:
    case kVarAddBootOption:
    case kVarAddDriverOption:
    case kVarDeleteDriverOption:
      return false;
    default:
      break;
  }
  if (list == kVarDriverOptionCount) {
    return IsHiddenInOrder(kVarDriverOrder, FindDriverOption, index);
  }
  if (list != kVarBootOptionCount && list != kVarBootMenuCount) return false;
  return control.kind == FORM_CTL_ONE_OF ? IsHiddenInOrder(kVarBootOrder, FindBootOption, index)
                                         : !IsBootMenuEntryOffered(index);
}

EFI_STRING_ID LegacyGroupTitle(const BOOT_OPTION& group) {
  switch (group.LegacyDeviceType()) {
    case BBS_FLOPPY:
      return STR_FLOPPY_PRIORITIES;
    case BBS_HARDDISK:
      return group.description == u"USB" ? STR_USB_PRIORITIES : STR_HARD_DRIVE_PRIORITIES;
    case BBS_CDROM:
      return STR_OPTICAL_PRIORITIES;
    case BBS_PCMCIA:
      return STR_PCMCIA_PRIORITIES;
    case BBS_USB:
      return STR_USB_PRIORITIES;
    case BBS_EMBED_NETWORK:
      return STR_NETWORK_PRIORITIES;
    case BBS_BEV_DEVICE:
      return STR_BEV_PRIORITIES;
    default:
      return STR_UNKNOWN_PRIORITIES;
  }
}

// A row that a driver has added to the page: a count, then {package, prompt, help} for each.
void LabelCallbackEntry(FORM_CONTROL& control, uint16_t index) {
  constexpr size_t kEntrySize = sizeof(EFI_HII_HANDLE) + 2 * sizeof(EFI_STRING_ID);
  const Buffer entries = GetVariableCacheBuffer(kVarCallbackEntries);
  ByteReader in(entries.bytes());
  in.Skip(sizeof(uint16_t) + index * kEntrySize);
  const auto package = in.Read<EFI_HII_HANDLE>();
  const EFI_STRING_ID prompt_id = in.U16();
  const EFI_STRING_ID help_id = in.U16();
  if (!in.ok()) return;
  control.hii_handle = package;
  control.prompt_id = prompt_id;
  control.help_id = help_id;
}

bool LinkToDriverPage(FORM_CONTROL& control, uint16_t index) {
  DriverPageParent = control.page;
  FORM_PAGE* page = FindDriverFormPage(index);
  if (page == nullptr) return false;
  SetPageParent(*page, control.page);
  control.destination_page = page->number;
  control.hii_handle = page->hii_handle;
  control.prompt_id = page->title_id;
  control.help_id = FormsetHelpStringId(*page);
  // The link's question id means nothing to the driver that it now belongs to.
  control.flags &= ~CTL_INTERACTIVE;
  return true;
}

// Names a link after the entry that it stands for. False when it is to have no row.
bool LabelSpecialControl(RowControl& row, SPECIAL_CONTROL_KIND kind, uint16_t index) {
  std::u16string label;
  switch (kind) {
    case SPECIAL_BOOT_OPTION:
      label = GetBootMenuEntryName(index);
      break;
    case SPECIAL_DRIVER_CALLBACK:
      LabelCallbackEntry(row.control, index);
      break;
    case SPECIAL_LEGACY_GROUP:
      if (const BOOT_OPTION* group = FindLegacyGroup(index)) {
        label = GetHiiString(LegacyGroupTitle(*group));
      }
      break;
    case SPECIAL_HDD_SECURITY:
      label = GetHiiString(UpdateIdeSecDevVariable(index));
      break;
    case SPECIAL_DRIVER_PAGE:
      return LinkToDriverPage(row.control, index);
    case SPECIAL_DRIVER_HEALTH_COUNT:
      label = GetDriverHealthDriverText(index);
      break;
    case SPECIAL_DRIVER_HEALTH_REPAIR:
      label = GetDriverHealthNodeText(index);
      break;
    default:
      break;
  }
  if (!label.empty()) row.prompt = std::move(label);
  return true;
}

void ExpandListControl(const FORM_CONTROL& list_template, const SpecialCondition& list,
                       std::vector<RowControl>& rows) {
  const SPECIAL_CONTROL_RECORD& record = *list.record;
  if (record.flags & SPECIAL_NOTIFIES_DRIVER) {
    NotifyDriverChanged(list_template.hii_handle, kNotSpecial,
                        reinterpret_cast<uintptr_t>(&record.guid));
  }
  const bool is_choice = list_template.kind == FORM_CTL_ONE_OF;
  const uint16_t count = CountListEntries(list.variable);
  uint16_t shown = 0;
  for (uint16_t index = 0; index < count; ++index) {
    if (IsEntryLeftOut(list_template, list.variable, index)) continue;
    const uint16_t item = is_choice ? shown : index;
    RowControl row{CopyListTemplate(list_template, index, item)};
    if (is_choice) {
      row.prompt = NumberPrompt(row.Prompt(), shown + 1);
      BuildSpecialListOptions(row.control, record.kind, item);
      BuildDeletionSelectorOptions(row.control);
    } else if (row.control.IsPageLink() && !LabelSpecialControl(row, record.kind, index)) {
      continue;
    }
    rows.push_back(std::move(row));
    ++shown;
  }
}

}  // namespace

std::u16string RowControl::Prompt() const {
  return prompt ? *prompt : GetHiiString(control.hii_handle, control.prompt_id);
}

std::u16string RowControl::Help() const {
  return GetHiiString(control.hii_handle, control.help_id);
}

std::vector<RowControl> ListRowControls(const FORM_PAGE& page) {
  std::vector<RowControl> rows;
  for (const FORM_CONTROL* control : page.controls) AppendRowControls(*control, rows);
  return rows;
}

void AppendRowControls(const FORM_CONTROL& control, std::vector<RowControl>& rows) {
  if (!IsStatement(control)) return;
  const std::optional<SpecialCondition> special = FindConditionQuestion(control);
  if (special && special->value == kListTemplate) {
    ExpandListControl(control, *special, rows);
  } else {
    rows.push_back({control});
    BuildDeletionSelectorOptions(rows.back().control);
  }
}

std::u16string NumberPrompt(std::u16string_view prompt, unsigned number) {
  constexpr size_t kMaxModifiers = 3;  // As in "%02ld". More would be an absurd width.
  for (size_t start = prompt.find(u'%'); start != prompt.npos;
       start = prompt.find(u'%', start + 1)) {
    const size_t type = prompt.find_first_not_of(u"0123456789-lL", start + 1);
    if (type == prompt.npos || type - start - 1 > kMaxModifiers) continue;
    if (std::u16string_view(u"diuxX").find(prompt[type]) == prompt.npos) continue;
    return Format(u"%s%s%s", prompt.substr(0, start),
                  Format(prompt.substr(start, type + 1 - start), number), prompt.substr(type + 1));
  }
  return std::u16string(prompt);
}
