/*
 * Turns the IFR opcodes of a form package into page, control and variable records. Each formset is
 * walked twice: the first walk chooses the forms and settles their page numbers, and the second
 * makes the pages, so that a link can lead to a form that comes later. FormsetParser shares one
 * VarstoreMap among the forms of a formset, and FormParser makes the controls of one page. A page
 * is built as a local object and added to the table only when its controls are done. WalkScope
 * drives these walks and tracks the condition in force.
 */
#include "forms/parser.h"

#include <algorithm>

#include "core/form_tables.h"
#include "core/setup_data.h"
#include "forms/browser.h"
#include "forms/form_id_table.h"
#include "forms/ifr_readers.h"
#include "forms/question.h"
#include "forms/storage.h"

namespace {

struct StatementKind {
  EFI_IFR_OP opcode;
  FORM_CTL_KIND kind;
};

// An opcode listed here gets a control record. The FORM_CTL_NONE rows are tags, listed so that
// AddStatement sees them and can change the page or the controls after them. A checkbox needs its
// row to count as a statement, but takes its kind from CheckboxKind.
constexpr StatementKind kStatementKinds[] = {
    {EFI_IFR_SUBTITLE_OP, FORM_CTL_SUBTITLE},
    {EFI_IFR_TEXT_OP, FORM_CTL_TEXT},
    {EFI_IFR_ONE_OF_OP, FORM_CTL_ONE_OF},
    {EFI_IFR_CHECKBOX_OP, FORM_CTL_CHECKBOX},
    {EFI_IFR_NUMERIC_OP, FORM_CTL_NUMERIC},
    {EFI_IFR_PASSWORD_OP, FORM_CTL_PASSWORD},
    {EFI_IFR_ACTION_OP, FORM_CTL_ACTION},
    {EFI_IFR_RESET_BUTTON_OP, FORM_CTL_RESET_BUTTON},
    {EFI_IFR_REF_OP, FORM_CTL_PAGE_LINK},
    {EFI_IFR_DATE_OP, FORM_CTL_DATE},
    {EFI_IFR_TIME_OP, FORM_CTL_TIME},
    {EFI_IFR_STRING_OP, FORM_CTL_STRING},
    {EFI_IFR_ORDERED_LIST_OP, FORM_CTL_ORDERED_LIST},
    {EFI_IFR_RULE_OP, FORM_CTL_RULE},
    {EFI_IFR_INCONSISTENT_IF_OP, FORM_CTL_INCONSISTENT},
    {EFI_IFR_NO_SUBMIT_IF_OP, FORM_CTL_NO_SUBMIT},
    {EFI_IFR_LOCKED_OP, FORM_CTL_NONE},
    {EFI_IFR_MODAL_TAG_OP, FORM_CTL_NONE},
};

std::optional<FORM_CTL_KIND> KindOf(IfrOpcode opcode) {
  const auto* row = std::ranges::find(kStatementKinds, opcode.code(), &StatementKind::opcode);
  if (row == std::end(kStatementKinds)) return std::nullopt;
  return row->kind;
}

// Calls `visit(opcode, outermost condition around it)` for the opcodes in a scope. It goes into
// an opcode's own scope only when `visit` returns true.
void WalkScope(IfrOpcode scope, IfrOpcode outer_condition, auto visit) {
  IfrOpcode condition = outer_condition;
  size_t condition_depth = 0;  // Stays 0 under an outer condition, which no END here closes.
  IfrOpcode opcode = scope.Next();
  // An opcode without a scope starts at depth 0, so nothing is visited. The walk also ends when
  // the opcodes run out.
  for (size_t depth = scope.has_scope(); depth > 0 && opcode;) {
    if (opcode.Is(EFI_IFR_END_OP)) {
      // A condition ends where its own scope closes. One met at depth 1 is entered at depth 2, and
      // the END that brings the depth back to 1 clears it. Conditions nested in it close at 2 or
      // deeper and change nothing.
      if (--depth == condition_depth) condition = outer_condition;
      opcode = opcode.Next();
      continue;
    }
    if (!condition && opcode.IsCondition() && opcode.has_scope()) {
      condition = opcode;
      condition_depth = depth;
    }
    // `visit` must return true for a condition that has a scope. Otherwise NextSibling skips the
    // END that clears it, and the condition stays set for the opcodes that follow.
    const bool enter = visit(opcode, condition) && opcode.has_scope();
    depth += enter;
    opcode = enter ? opcode.Next() : opcode.NextSibling();
  }
}

bool IsOfClass(const EFI_IFR_FORM_SET& formset, const EFI_GUID& guid) {
  return EFI_GUID{formset.Guid} == guid || EFI_GUID{formset.ClassGuid} == guid;
}

bool HasShownClass(const EFI_IFR_FORM_SET& formset) {
  return EFI_GUID{formset.ClassGuid} == EFI_HII_PLATFORM_SETUP_FORMSET_GUID ||
         EFI_GUID{formset.ClassGuid} == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
}

bool IsOrdinaryFormset(const EFI_IFR_FORM_SET& formset) {
  return !IsOfClass(formset, EFI_HII_DRIVER_HEALTH_FORMSET_GUID) &&
         !IsOfClass(formset, EFI_HII_USER_CREDENTIAL_FORMSET_GUID);
}

bool IsBoardFormset(const EFI_GUID& guid) {
  return std::ranges::count(SetupData().formsets, guid, &PrecompiledFormset::guid) != 0;
}

bool HasStorageExpression(IfrOpcode question) {
  return question.Find(EFI_IFR_READ_OP) || question.Find(EFI_IFR_WRITE_OP) ||
         question.Find(EFI_IFR_MAP_OP);
}

// A form map needs at least one method, 4 + 18 = 22 bytes, because ReadFormMap reads the first one
// without a check.
bool IsTruncatedFormMap(IfrOpcode form) {
  return form.Is(EFI_IFR_FORM_MAP_OP) &&
         form.length() < sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
}

// The title is that of the standard method, or else of the first.
void ReadFormMap(IfrOpcode form_map, FORM_PAGE& page) {
  using Method = EFI_IFR_FORM_MAP_METHOD;
  page.title_id = form_map.As<Method>(sizeof(EFI_IFR_FORM_MAP)).MethodTitle;
  // The methods lie back to back: a map of 40 bytes has them at offsets 4 and 22.
  for (size_t at = sizeof(EFI_IFR_FORM_MAP); at < form_map.length(); at += sizeof(Method)) {
    const auto method = form_map.As<Method>(at);
    if (EFI_GUID{method.MethodIdentifier} != EFI_HII_STANDARD_FORM_GUID) continue;
    page.title_id = method.MethodTitle;
    // ReadQuestion tests this flag, so the map must be read before the controls are made.
    page.flags |= PAGE_STANDARD_MAP;
    return;
  }
}

// Makes the controls of one page.
class FormParser {
 public:
  FormParser(const FORM_HANDLE_ITEM& item, const FormIdTable& form_ids, VarstoreMap& storages,
             FORM_PAGE& page)
      : item_(item), form_ids_(form_ids), storages_(storages), page_(page) {}

  // The condition around the form itself is passed on as the outer one, so each statement found in
  // the form carries it.
  void ParseFormOpcodes(IfrOpcode form, IfrOpcode formset_condition) {
    WalkScope(form, formset_condition, [this](IfrOpcode opcode, IfrOpcode condition) {
      // A varstore declared inside the form must be recorded before the question that uses it is
      // bound.
      storages_.AddVarstoreRecord(opcode);
      if (!KindOf(opcode)) return true;
      AddStatement(opcode, condition);
      // The inside of a question is not walked; ReadQuestion and AddChecksOf take what they need
      // from it. A subtitle can enclose further statements, so the walk goes on into it.
      return opcode.Is(EFI_IFR_SUBTITLE_OP) || opcode.IsCheck();
    });
  }

 private:
  void AddStatement(IfrOpcode opcode, IfrOpcode condition) {
    // Set before MakeControl, so the tag's own record and those after it on the page become
    // read-only. Earlier ones do not change.
    if (opcode.Is(EFI_IFR_LOCKED_OP)) locked_ = true;
    if (opcode.Is(EFI_IFR_MODAL_TAG_OP)) page_.flags |= PAGE_MODAL;

    FORM_CONTROL control = MakeControl(opcode, condition);
    if (opcode.IsQuestion()) ReadQuestion(control);
    page_.controls.push_back(&AddControlRecord(std::move(control)));

    if (!opcode.IsQuestion()) return;
    AddChecksOf(opcode, EFI_IFR_INCONSISTENT_IF_OP);
    AddChecksOf(opcode, EFI_IFR_NO_SUBMIT_IF_OP);
  }

  void AddChecksOf(IfrOpcode question, EFI_IFR_OP kind) {
    for (const IfrOpcode check : question.Scope()) {
      // The walk does not enter questions, so their checks are collected here and come after the
      // question on the page. Each check serves as its own condition.
      if (check.Is(kind)) page_.controls.push_back(&AddControlRecord(MakeControl(check, check)));
    }
  }

  FORM_CONTROL MakeControl(IfrOpcode opcode, IfrOpcode condition) const {
    FORM_CONTROL control;
    control.hii_handle = item_.hii_handle;
    // The dereference relies on callers passing only opcodes that kStatementKinds lists.
    control.kind = opcode.Is(EFI_IFR_CHECKBOX_OP) ? CheckboxKind(opcode) : *KindOf(opcode);
    control.flags = locked_ ? CTL_VALID | CTL_READ_ONLY : CTL_VALID;
    control.block = item_.package;
    control.condition = condition;
    if (!opcode.IsCheck()) control.opcode = opcode;
    control.help_id = IfrHelpStringId(opcode);
    control.prompt_id = opcode.Is(EFI_IFR_SUBTITLE_OP, EFI_IFR_TEXT_OP)
                            ? opcode.As<EFI_IFR_STATEMENT>().Prompt
                            : IfrPromptStringId(opcode);
    // A rule is no question, so its rule id takes the place of the question id.
    if (opcode.Is(EFI_IFR_RULE_OP)) control.question_id = opcode.As<EFI_IFR_RULE>().RuleId;
    return control;
  }

  void ReadQuestion(FORM_CONTROL& question) const {
    question.question_id = question.opcode.As<EFI_IFR_QUESTION>().QuestionId;
    CollectQuestionFlags(question);
    CollectQuestionDefaults(question);
    if (page_.Has(PAGE_STANDARD_MAP) && HasStorageExpression(question.opcode)) {
      question.flags |= CTL_STORAGE_EXPR;
    }
    if (question.IsPageLink()) {
      const auto ref = question.opcode.As<EFI_IFR_REF>();
      // Form id 0 keeps the link on its own page. Other ids resolve even for forms further on,
      // since the first walk has filled form_ids_.
      question.destination_page =
          ref.FormId == 0 ? page_.number : form_ids_.PageForFormId(ref.FormId);
      question.ref_question_id = ref.QuestionId;
    } else {
      BindQuestion(question, storages_.FindVariableForQuestion(question));
    }
  }

  const FORM_HANDLE_ITEM& item_;
  const FormIdTable& form_ids_;
  VarstoreMap& storages_;
  FORM_PAGE& page_;
  bool locked_ = false;
};

// Makes the pages and variables of one formset.
class FormsetParser {
 public:
  FormsetParser(const FORM_HANDLE_ITEM& item, IfrOpcode formset)
      : item_(item),
        opcode_(formset),
        formset_(formset.As<EFI_IFR_FORM_SET>()),
        entry_(ReadFormsetClass(formset)),
        storages_(item.hii_handle) {}

  EFI_STATUS Parse() {
    // This error also ends the loop in ParseFormPackage, so formsets after this one are not
    // parsed.
    if (!HasShownClass(formset_)) return EFI_ABORTED;
    AddFormsetSetupVariable(entry_.guid);
    const EFI_STATUS status = BuildFormIdTable();

    WalkScope(opcode_, {}, [this](IfrOpcode opcode, IfrOpcode condition) {
      storages_.AddVarstoreRecord(opcode);
      // Only forms chosen in the first walk get a page; duplicates and forms without a number are
      // passed over.
      if (std::ranges::count(forms_, opcode) != 0) AddPage(opcode, condition);
      return !opcode.IsForm();
    });

    const bool is_health = IsOfClass(formset_, EFI_HII_DRIVER_HEALTH_FORMSET_GUID);
    // A driver-health formset has its pages by now, but reports EFI_ABORTED when SendForm has
    // named no handles.
    return !EFI_ERROR(status) && is_health && SendFormHandles.empty() ? EFI_ABORTED : status;
  }

 private:
  // Chooses the forms that get a page, and their numbers.
  EFI_STATUS BuildFormIdTable() {
    // Removed pages with this handle mean that the package is being parsed again. Each form then
    // gets back its old page number, so numbers held elsewhere still lead to it, and a form
    // without an old page gets none.
    const bool reparse =
        std::ranges::count(FormPageTable, item_.hii_handle, &FORM_PAGE::removed_from) != 0;
    // With 40 pages in the table, the first two new forms get 40 and 41.
    size_t next_page = FormPageTable.size();
    EFI_STATUS status = EFI_SUCCESS;
    WalkScope(opcode_, {}, [&](IfrOpcode form, IfrOpcode /*condition*/) {
      // No more forms are chosen after this, but those before it still get their pages, and Parse
      // returns the error at the end.
      if (IsTruncatedFormMap(form)) status = EFI_INVALID_PARAMETER;
      if (!form.IsForm() || EFI_ERROR(status)) return true;
      if (form_ids_.PageForFormId(IfrFormId(form)) != kRootPage) return false;  // A duplicate.

      const size_t page = reparse ? FindRemovedPage(IfrFormId(form)) : next_page++;
      // Covers a form without an old page as well as new numbers that have reached kNoPage.
      if (page >= kNoPage) return false;
      forms_.push_back(form);
      form_ids_.AddForm(form, page, entry_.guid);
      return false;
    });
    // Runs once all forms are in, and before AddPage takes its parents from ParentOf.
    form_ids_.BreakCycles();
    return status;
  }

  PageNumber FindRemovedPage(EFI_FORM_ID form_id) const {
    const auto page = std::ranges::find_if(FormPageTable, [&](const FORM_PAGE& candidate) {
      // Form ids are unique only within a formset, so the formset's GUID has to match too.
      return candidate.removed_from == item_.hii_handle && candidate.form_id == form_id &&
             candidate.FormsetGuid() == entry_.guid;
    });
    return page == FormPageTable.end() ? kNoPage : page->number;
  }

  void AddPage(IfrOpcode form, IfrOpcode condition) {
    FORM_PAGE page;
    page.hii_handle = item_.hii_handle;
    page.formset = FindOrAddFormset(entry_);
    page.form_id = IfrFormId(form);
    page.title_id = IfrTitleStringId(form);
    page.number = form_ids_.PageForFormId(page.form_id);
    page.parent = form_ids_.ParentOf(page.number);
    if (form.Is(EFI_IFR_FORM_MAP_OP)) ReadFormMap(form, page);

    if (IsBoardFormset(entry_.guid)) {
      KeepPlaceOfRemovedPage(page);
    } else if (page.parent == kRootPage) {
      PlaceTopLevelPage(page);
    }
    FormParser(item_, form_ids_, storages_, page).ParseFormOpcodes(form, condition);
    AddPageRecord(std::move(page));
  }

  // The board makes some of its pages tabs after the build; an update must not undo that.
  static void KeepPlaceOfRemovedPage(FORM_PAGE& page) {
    // The new page is not in the table yet, so its number still leads to the removed one. On a
    // first parse there is none, and the page stays as it is.
    const FORM_PAGE* removed = GetPageRecord(page.number);
    if (!removed) return;
    if (removed->parent == kRootPage) page.parent = kRootPage;
    page.flags |= removed->flags & PAGE_NOT_LISTED;
  }

  // A driver's formset is reached through a link, unless SendForm was asked to show it.
  void PlaceTopLevelPage(FORM_PAGE& page) const {
    page.title_id = formset_.FormSetTitle;
    if (!SendFormHandles.empty()) {
      // While SendForm has handles, top-level pages of other formsets are made but not listed, and
      // the parent stays kRootPage for all.
      if (!IsRequestedFormset(opcode_)) page.flags |= PAGE_NOT_LISTED;
      return;
    }
    page.flags |= PAGE_NOT_LISTED;
    if (!IsOrdinaryFormset(formset_)) return;
    page.flags |= PAGE_DRIVER_FORM;
    // The link may itself be on one of this driver's pages.
    const FORM_PAGE* holder = GetPageRecord(DriverPageParent);
    // If the holder is missing or belongs to no board formset, the page stays at the top level;
    // under a page of its own driver it could become its own ancestor.
    if (holder && IsBoardFormset(holder->FormsetGuid())) page.parent = DriverPageParent;
  }

  const FORM_HANDLE_ITEM& item_;
  const IfrOpcode opcode_;
  const EFI_IFR_FORM_SET formset_;
  const FORMSET_ENTRY entry_;
  VarstoreMap storages_;
  FormIdTable form_ids_;
  std::vector<IfrOpcode> forms_;
};

}  // namespace

EFI_STATUS ParseFormPackage(const FORM_HANDLE_ITEM& item) {
  // NextSibling steps over a formset with all that it contains. The first error ends the loop, and
  // pages made before it stay.
  for (IfrOpcode opcode = item.FormsetOpcode(); opcode; opcode = opcode.NextSibling()) {
    if (!opcode.Is(EFI_IFR_FORM_SET_OP)) continue;
    const EFI_STATUS status = FormsetParser(item, opcode).Parse();
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

bool IsRequestedFormset(IfrOpcode formset) {
  const auto header = formset.As<EFI_IFR_FORM_SET>();
  if (!HasShownClass(header)) return false;
  // A given GUID may match the formset's own or its class GUID. Without one, driver-health and
  // user-credential formsets do not count as requested.
  return SendFormFormSetGuid ? IsOfClass(header, *SendFormFormSetGuid) : IsOrdinaryFormset(header);
}
