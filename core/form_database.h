// The form database: the one model of everything that setup can show and change. It has a page for
// each form, a control for each statement and an engine variable for each storage.
//
// Records never move, and their memory lasts until FreeFormDatabase. When a driver replaces its
// forms, each page keeps its record and number, and the control records are used again.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "core/ifr_opcode.h"
#include "core/variables/form_variable.h"
#include "core/variables/numbers.h"
#include "platform/pool.h"
#include "platform/ref.h"

struct PrecompiledPage;

using PageNumber = uint16_t;
inline constexpr PageNumber kRootPage = 0;  // As a parent: the page is at the top level.
inline constexpr PageNumber kNoPage = 0xFFFF;

enum FORM_CTL_KIND : uint16_t {
  FORM_CTL_NONE = 0,
  FORM_CTL_PAGE_LINK = 1,
  FORM_CTL_PROMPT_LINE = 2,
  FORM_CTL_TEXT = 3,
  FORM_CTL_DATE = 4,
  FORM_CTL_TIME = 5,
  FORM_CTL_ONE_OF = 6,
  FORM_CTL_SUBTITLE = 8,
  FORM_CTL_INCONSISTENT = 9,
  FORM_CTL_CHECKBOX = 10,
  FORM_CTL_NUMERIC = 11,
  FORM_CTL_PASSWORD = 13,
  FORM_CTL_TAB_STRIP = 14,
  FORM_CTL_ORDERED_LIST = 15,
  FORM_CTL_STRING = 19,
  FORM_CTL_NO_SUBMIT = 22,
  FORM_CTL_ACTION = 27,
  FORM_CTL_RESET_BUTTON = 28,
  FORM_CTL_RULE = 29,
  FORM_CTL_PAGE_LINK_ALT = 30,  // Only the setup data has it.
  FORM_CTL_CHECKBOX_GUIDED = 31,
};

enum CONTROL_FLAGS : uint32_t {
  CTL_VALID = 0x1,
  CTL_ACCESS_MASK = 0x6,  // Overrides the conditions by access level; only the setup data has it.
  CTL_RESET_REQUIRED = 0x8,
  CTL_READ_ONLY = 0x10,
  CTL_INTERACTIVE = 0x20,  // The driver wants its callback called.
  CTL_EXPR_DEFAULT = 0x40,
  CTL_REFRESH_TICKS = 0xFF00,
  CTL_REFRESH_EVENT = 0x10000,
  CTL_STORAGE_EXPR = 0x20000,  // READ, WRITE or MAP expressions stand between it and its storage.
};
inline constexpr int kRefreshTicksShift = 8;
inline constexpr uint8_t kRefreshTicksPerSecond = 5;

enum PAGE_FLAGS : uint32_t {
  PAGE_NOT_LISTED = 0x01,  // Not offered as a tab.
  PAGE_MODAL = 0x10,
  PAGE_DRIVER_FORM = 0x20,  // The top-level page of a driver's formset.
  PAGE_STANDARD_MAP = 0x40,
};

// Opcodes that controls point into: a form package, or the edited opcodes of one control.
struct IfrBlock : RefCounted {
  Buffer bytes;

  IfrOpcode OpcodeAt(size_t offset) const;
};

struct ControlDefault {
  uint16_t store_id = 0;
  std::vector<uint8_t> value;
};

// Copies are cheap and keep their opcodes alive, even when the driver removes its forms.
struct FORM_CONTROL {
  EFI_HII_HANDLE hii_handle = nullptr;  // Null in a freed record.
  FORM_CTL_KIND kind = FORM_CTL_NONE;
  uint32_t flags = 0;  // CONTROL_FLAGS.

  EFI_STRING_ID prompt_id = 0;
  EFI_STRING_ID help_id = 0;
  EFI_QUESTION_ID question_id = 0;  // Of a rule: its rule id. Else 0 unless it is a question.

  // Where the value is cached. A question that has a value but no storage gets a VAR_PRIVATE
  // variable of its own, so it is read and edited like any other.
  VariableNumber variable = 0;
  bool has_storage = false;
  size_t storage_base = 0;  // Added to the opcode's offset; a legacy group's place, for instance.

  PageNumber page = kRootPage;
  uint16_t ordinal = 0;  // The index in its page. The copies of a list template share it.
  uint16_t sub_key = 0;  // In such a copy: the index of its entry in the list.

  PageNumber destination_page = kNoPage;  // Of a page link.
  EFI_QUESTION_ID ref_question_id = 0;    // The question to focus there, or 0.

  IfrOpcode opcode;     // None for the two checks.
  IfrOpcode condition;  // The outermost condition around it, if any; for a check, the check.
  Ref<IfrBlock> block;  // Holds both.

  // All of one width, and empty when the form declares no default.
  std::vector<uint8_t> standard_default;
  std::vector<uint8_t> manufacturing_default;
  std::vector<ControlDefault> defaults;

  bool Has(CONTROL_FLAGS flag) const { return (flags & flag) != 0; }
  uint8_t refresh_ticks() const { return (flags & CTL_REFRESH_TICKS) >> kRefreshTicksShift; }
  bool IsPageLink() const { return kind == FORM_CTL_PAGE_LINK || kind == FORM_CTL_PAGE_LINK_ALT; }
  std::optional<VariableNumber> storage() const {
    return has_storage ? std::optional(variable) : std::nullopt;
  }
};

struct FORM_PAGE {
  // Null for the root page and for a dead page, one whose form no driver publishes.
  EFI_HII_HANDLE hii_handle = nullptr;
  // The package list it belonged to, between a removal and the re-parse that may follow.
  EFI_HII_HANDLE removed_from = nullptr;
  uint16_t formset = 0;  // Index into FormsetTable.
  EFI_FORM_ID form_id = 0;
  EFI_STRING_ID title_id = 0;
  PageNumber number = kRootPage;
  PageNumber parent = kRootPage;
  uint32_t flags = 0;                   // PAGE_FLAGS.
  std::vector<FORM_CONTROL*> controls;  // In display order; a dead page has none.

  bool Has(PAGE_FLAGS flag) const { return (flags & flag) != 0; }
  bool IsLive() const { return hii_handle != nullptr; }
  const EFI_GUID& FormsetGuid() const;
};

struct FORMSET_ENTRY {
  EFI_GUID guid = {};
  uint16_t formset_class = 0;
  uint16_t subclass = 0;

  bool operator==(const FORMSET_ENTRY&) const = default;
};

// The tables themselves (core/form_tables.h) are the form database's and the forms engine's, which
// builds them. The rest of the driver finds and lists its records through these.

// Before a build, they hold the setup data's variables, formsets and (dead) pages.
size_t FormPageCount();
size_t FormVariableCount();
// Every page, by page number, and every variable, by engine variable number.
const std::deque<FORM_PAGE>& ListFormPages();
const std::deque<FORM_VARIABLE>& ListFormVariables();
// The page of a driver's form, or of a formset's class, subclass and form. Null when there is none.
FORM_PAGE* FindFormPage(EFI_HII_HANDLE form);
FORM_PAGE* FindFormPage(uint16_t formset_class, uint16_t subclass, EFI_FORM_ID form_id);
// The first variable of that vendor GUID.
std::optional<VariableNumber> FindFormVariable(const EFI_GUID& guid);

inline constexpr PageNumber kFirstShownPage = 2;
// The page that setup shows. The graphical setup keeps it up to date.
inline PageNumber CurrentFormPage = kFirstShownPage;
// The page that holds the links to the drivers' formsets, once such a link has been labelled.
inline PageNumber DriverPageParent = kRootPage;

// Puts the tables into their state before a build.
void SeedFormDatabase();

// These give null when there is no such record.
FORM_PAGE* GetPageRecord(size_t page);
FORM_VARIABLE* GetVariableRecord(VariableNumber number);
FORM_CONTROL* GetPageControl(size_t page, size_t index);

size_t GetPageControlCount(size_t page);
bool IsPageModal(size_t page);

// Adding records, for the build.

FORM_PAGE PageWithoutControls(const PrecompiledPage& page);
// Takes the first freed record, so a formset that is parsed again gets its old ones back.
FORM_CONTROL& AddControlRecord(FORM_CONTROL control);
void FreePageControls(FORM_PAGE& page);
// Appends the page, or replaces the removed page that has its number. Its controls learn their page
// number and their ordinals.
FORM_PAGE& AddPageRecord(FORM_PAGE page);
VariableNumber AddVariableRecord(const FORM_VARIABLE& variable);
uint16_t FindOrAddFormset(const FORMSET_ENTRY& formset);

// Gives `child` another parent, unless the walk up from a page would then never end.
void SetPageParent(FORM_PAGE& child, PageNumber parent);

// The offset of the control's value in its engine variable.
size_t IfrStorageOffset(const FORM_CONTROL& control);

// Reports a limit that was passed. The caller goes on.
void ShowUnrecoverableError(std::u16string_view text);
