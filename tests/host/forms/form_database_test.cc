/*
 * Covers the building of pages and controls from HII packages, and their upkeep when packages
 * come, change or go. Board forms may come from precompiled tables or from a parse, and driver
 * forms from a parse, so the tests compare both ways and mix them. A build happens on entering the
 * setup, whereas later package changes wait until `ApplyFormPackageChanges` takes them in. Tests
 * of the second group therefore check the state before and after that call.
 */
#include <random>

#include "core/form_tables.h"
#include "forms/actions.h"
#include "forms/build.h"
#include "forms/changes.h"
#include "forms/conditions.h"
#include "forms/list_controls.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "tests/host/forms/forms_fixture.h"

namespace {

using namespace ifr;
using testing::Contains;
using testing::ElementsAre;
using Bytes = std::vector<uint8_t>;
using FormDatabase = FormsTest;
using FormChanges = FormsTest;

std::vector<FORM_CTL_KIND> KindsOn(const FORM_PAGE& page) {
  std::vector<FORM_CTL_KIND> kinds;
  for (const FORM_CONTROL* control : page.controls) kinds.push_back(control->kind);
  return kinds;
}

// Puts a control into one line of text, so that two builds can be compared with plain string
// equality and a difference can be read in the failure.
std::string Describe(const FORM_CONTROL& control) {
  // Addresses differ between builds, so opcodes are given as offsets into their package. A control
  // without the opcode gives 0.
  const auto offset = [&](IfrOpcode opcode) {
    return opcode ? opcode.address() - control.block->bytes.data() : 0;
  };
  // Only the setup data can carry an access override.
  std::string text = Format(
      "kind %d flags %x prompt %d help %d id %d variable %d/%d page %d.%d to %d/%d at %d if %d",
      control.kind, control.flags & ~CTL_ACCESS_MASK, control.prompt_id, control.help_id,
      control.question_id, control.variable, control.has_storage, control.page, control.ordinal,
      control.destination_page, control.ref_question_id, offset(control.opcode),
      offset(control.condition));
  // The default bytes are printed in full, so a difference in width shows as well as one in value.
  text += testing::PrintToString(control.standard_default) +
          testing::PrintToString(control.manufacturing_default);
  for (const ControlDefault& entry : control.defaults)
    text += Format(" %d", entry.store_id) + testing::PrintToString(entry.value);
  return text;
}

std::vector<std::string> DescribeDatabase() {
  std::vector<std::string> lines;
  for (const FORM_PAGE& page : FormPageTable) {
    lines.push_back(Format("page %d form %d of %d title %d parent %d flags %x", page.number,
                           page.form_id, page.formset, page.title_id, page.parent, page.flags));
    for (const FORM_CONTROL* control : page.controls) lines.push_back(Describe(*control));
  }
  for (const FORM_VARIABLE& variable : FormVariableTable) {
    // Entries without a package list behind them are left out.
    if (!variable.hii_handle) continue;
    lines.push_back(Format("%s id %d flags %x size %d", variable.Name(), variable.varstore_id,
                           variable.flags, variable.size));
  }
  return lines;
}

// Builds the board's forms twice, from the tables and from the package, and expects the same
// lines.
TEST_F(FormDatabase, PrecompiledPagesEqualTheParseOfTheirPackage) {
  ASSERT_EQ(BuildFormDatabase(), EFI_SUCCESS);
  const std::vector<std::string> precompiled = DescribeDatabase();
  // Guards against comparing two nearly empty databases.
  ASSERT_GT(precompiled.size(), 200u);

  // With another recorded length the package is parsed, which the changed title proves.
  ++SetupData().formsets[1].package_length;
  // Spoils the table's title for one page. Had the second build still used the tables, its line
  // for that page would differ.
  ++SetupData().pages[2].title_id;
  ASSERT_EQ(BuildFormDatabase(), EFI_SUCCESS);
  const std::vector<std::string> parsed = DescribeDatabase();
  ASSERT_GE(parsed.size(), precompiled.size());
  // The parse may add lines at the end, but the precompiled ones have to come first and in the
  // same order.
  for (size_t i = 0; i < precompiled.size(); ++i) ASSERT_EQ(parsed[i], precompiled[i]);
  EXPECT_EQ(DynamicPageCount(), 0u);
}

// Modal and locked tags take a place without a kind, while the refresh opcode takes none and shows
// in the flags of its question. The checks are declared no-submit first, yet inconsistent comes
// first on the page.
TEST_F(FormDatabase, StatementsBecomeControlsInOrder) {
  const Code checks = Check(EFI_IFR_NO_SUBMIT_IF_OP, 0, Truth(false)) +
                      Check(EFI_IFR_INCONSISTENT_IF_OP, 0, Truth(false));
  Show(Scope(Op(EFI_IFR_SUBTITLE_OP, kTitle, kHelp, uint8_t{0}),
             Checkbox({1, kBuffer, 0}, EFI_IFR_CHECKBOX_DEFAULT)) +
       Scope(Numeric16({2, kBuffer, 2, EFI_IFR_FLAG_RESET_REQUIRED}),
             checks + Op(EFI_IFR_REFRESH_OP, uint8_t{60})) +
       ifr::Text(kTitle, 3) + Op(EFI_IFR_MODAL_TAG_OP) + Op(EFI_IFR_LOCKED_OP) + Action({3}));

  EXPECT_THAT(KindsOn(Page()), ElementsAre(FORM_CTL_SUBTITLE, FORM_CTL_CHECKBOX, FORM_CTL_NUMERIC,
                                           FORM_CTL_INCONSISTENT, FORM_CTL_NO_SUBMIT, FORM_CTL_TEXT,
                                           FORM_CTL_NONE, FORM_CTL_NONE, FORM_CTL_ACTION));
  EXPECT_EQ(Page().flags, PAGE_NOT_LISTED | PAGE_DRIVER_FORM | PAGE_MODAL);
  EXPECT_EQ(Page().title_id, kTitle);
  // The checkbox lies within the subtitle's scope, and its default must not end up at the
  // subtitle.
  EXPECT_TRUE(Page().controls[0]->standard_default.empty());
  EXPECT_EQ(Question(2).flags, CTL_VALID | CTL_RESET_REQUIRED | CTL_REFRESH_TICKS);
  EXPECT_EQ(IfrUpperBound(Question(2).opcode), 0x8000u);
  // The text's third field is 3 too.
  EXPECT_EQ(Question(3).kind, FORM_CTL_ACTION);
  // The action follows the locked opcode and is read-only. Question 2 comes before it and has no
  // such flag above.
  EXPECT_TRUE(Question(3).Has(CTL_READ_ONLY));
}

// Defaults are given in types narrower or wider than the question and have to come out in the
// question's width. The rows below belong to questions 1 to 6, standard value first, then
// manufacturing.
TEST_F(FormDatabase, DefaultsHaveTheWidthOfTheValue) {
  const EFI_STRING_ID hi = driver_.Text(u"Hi");
  const Code list =
      ifr::Question(EFI_IFR_ORDERED_LIST_OP, {4, kBuffer, 20}, uint8_t{3}, uint8_t{0});
  Show(Scope(OneOf8({1, kBuffer, 0}), Option<uint8_t>(4, EFI_IFR_OPTION_DEFAULT) +
                                          Option<uint8_t>(5, EFI_IFR_OPTION_DEFAULT_MFG)) +
       Scope(Numeric16({2, kBuffer, 2}),
             Default<uint64_t>(0, 7) + Default<uint8_t>(0x20, 8) + Default<uint16_t>(1, 9)) +
       Scope(String({3, kBuffer, 4}, 3), Default(0, hi, EFI_IFR_TYPE_STRING)) +
       Scope(list, Option<uint16_t>(1) + Default(0, uint32_t{0x00010002}, EFI_IFR_TYPE_BUFFER)) +
       Scope(Numeric16({5, kBuffer, 30}), DefaultExpression(Number(6))) +
       Scope(Numeric16({6, kBuffer, 32}),
             DefaultExpression(Number(6) + Number(1) + Op(EFI_IFR_ADD_OP))));

  // An eight-byte 7 shrinks to two bytes and a one-byte 8 grows to two. That 8, from store 0x20,
  // is the manufacturing default even though store 1 offers 9 later. Three characters make six
  // bytes, so "Hi" is padded. The list's 0x00010002 becomes the entries 2 and 1, then 0. Where a
  // question has some default but no manufacturing one, that is zeros of full width.
  const std::pair<Bytes, Bytes> expected[] = {{{4}, {5}},
                                              {{7, 0}, {8, 0}},
                                              {{'H', 0, 'i', 0, 0, 0}, Bytes(6)},
                                              {{2, 0, 1, 0, 0, 0}, Bytes(6)},
                                              {{6, 0}, {0, 0}},
                                              {{}, {}}};
  for (EFI_QUESTION_ID id = 1; id <= std::size(expected); ++id) {
    EXPECT_EQ(std::pair(Question(id).standard_default, Question(id).manufacturing_default),
              expected[id - 1])
        << id;
    // A lone number is as good as a fixed default and is stored as one, as for question 5. The sum
    // of question 6 has to be evaluated later, so it is flagged and both values stay empty.
    EXPECT_EQ(Question(id).Has(CTL_EXPR_DEFAULT), id == 6);
  }
}

// A page's parent is the page that links to it, within a formset or across two. Form number 0
// means the link's own form. Forms 4 and 5 link to each other and nothing else leads there, so the
// loop is cut by placing 4 under the first page and 5 under 4.
TEST_F(FormDatabase, LinksGiveParentsWithoutCycles) {
  const auto foreign = [](EFI_QUESTION_ID id, EFI_FORM_ID form, const EFI_GUID& formset) {
    return ifr::Question(EFI_IFR_REF_OP, {id}, form, EFI_QUESTION_ID{0}, formset);
  };
  driver_.Publish(Form(1, Link(2, {1}) + Link(0, {2}) + foreign(3, 3, kOtherFormset)) +
                  Form(2, Link(3)) + Form(3) + Form(4, Link(5)) + Form(5, Link(4)));
  TestDriver other;
  other.Publish(Form(3, foreign(1, 1, kFormset)), kOtherFormset);
  EnterSetup();

  EXPECT_EQ(Question(1).destination_page, Page(2).number);
  EXPECT_EQ(Question(2).destination_page, Page(1).number);
  EXPECT_EQ(Question(3).destination_page, Page(3, kOtherFormset).number);
  EXPECT_EQ(Page(3).parent, Page(2).number);
  EXPECT_EQ(Page(4).parent, Page(1).number);
  EXPECT_EQ(Page(5).parent, Page(4).number);
  EXPECT_EQ(Page(3, kOtherFormset).parent, Page(1).number);
  EXPECT_EQ(Page(3, kOtherFormset).controls[0]->destination_page, Page(1).number);
  // The other formset links back to this page. Taking that as its parent would close a circle with
  // the link out.
  EXPECT_EQ(Page(1).parent, kRootPage);
}

// A link can name its target by the text of a device path. The fake converter calls the other
// driver's path "Other" and the rest "Else", so the lookup depends on comparing these texts.
TEST_F(FormDatabase, LinksAndExpressionsFindADriverByItsDevicePath) {
  TestDriver other;
  other.data[0] = 1;
  other.Publish(Form(1) + Form(2, Checkbox({7, kBuffer, 0})), kOtherFormset);
  // A static copy, because the converter captures nothing and still has to compare against it.
  static const DevicePath other_path = *GetHiiHandleDevicePath(other.handle);
  static EFI_DEVICE_PATH_TO_TEXT_PROTOCOL to_text = {
      .ConvertDevicePathToText = [](auto* path, bool, bool) {
        const char16_t* text = DevicePath::FromFirmware(path) == other_path ? u"Other" : u"Else";
        // The caller of this protocol frees the text, so the buffer is released from its owner
        // here.
        return reinterpret_cast<char16_t*>(
            Buffer::CopyOf(ByteWriter().TerminatedText(text).bytes()).Release());
      }};
  InstallProtocol(&to_text);

  const EFI_STRING_ID path = driver_.Text(u"Other");
  const auto link = [](EFI_QUESTION_ID id, EFI_FORM_ID form, EFI_STRING_ID device) {
    return ifr::Question(EFI_IFR_REF_OP, {id}, form, EFI_QUESTION_ID{0}, EFI_GUID{}, device);
  };
  // Link 2 names a form that does not exist and falls back to the first page of that driver. Link
  // 3 names an unknown path and stays on its own page. Link 4 has no target in the opcode and
  // takes question, form and formset from its default value.
  Show(link(1, 2, path) + link(2, 404, path) + link(3, 2, kHelp) +
       Scope(ifr::Question(EFI_IFR_REF_OP, {4}),
             Default(0, EFI_HII_REF{7, 2, kOtherFormset, 0}, EFI_IFR_TYPE_REF)) +
       SuppressIf(Number(7) + Op(EFI_IFR_QUESTION_REF3_OP, path), Action({5})));

  EXPECT_EQ(Question(1).destination_page, Page(2, kOtherFormset).number);
  EXPECT_EQ(Question(2).destination_page, Page(1, kOtherFormset).number);
  EXPECT_EQ(Question(3).destination_page, Page().number);
  EXPECT_EQ(Question(4).destination_page, Page(2, kOtherFormset).number);
  EXPECT_EQ(Question(4).ref_question_id, 7);
  // The expression reads question 7 at the other driver, whose first byte is 1, so the condition
  // holds.
  EXPECT_EQ(GetControlConditionState(Question(5)), COND_SUPPRESSED);
}

// The tables promise one page where the parse gives three, so the two pages too many shift
// everything behind them. The board's menu goes from 2 in the edited tables to 4, and parents and
// link targets must follow.
TEST_F(FormDatabase, PagesAfterAnOutdatedFormsetGetTheirRealNumbers) {
  // One precompiled page, put before the board's, for a package that now has three forms.
  std::vector<PrecompiledPage>& pages = SetupData().pages;
  for (PrecompiledPage& page : std::span(pages).subspan(1)) {
    ++page.number;
    // Adds one except where there is no parent, as the marker for the root is no page number to be
    // shifted. Destinations below are treated alike.
    page.parent += page.parent != kRootPage;
    for (PrecompiledControl& control : page.controls)
      control.destination_page += control.destination_page != kNoPage;
  }
  // Placed directly after entry 0, which is why the pages from there on were renumbered first.
  pages.insert(pages.begin() + 1, {.formset = 2, .form_id = 1, .number = 1});
  // The recorded length of 1 cannot match the package, which forces a parse of this formset while
  // the board's tables remain in use.
  SetupData().formsets.push_back({.guid = kFormset, .package_length = 1});
  driver_.Publish(Form(1) + Form(2) + Form(3));
  EnterSetup();

  const FORM_PAGE& menu = Page(10001, kBoardFormsetGuid);
  const FORM_PAGE& first_tab = Page(10003, kBoardFormsetGuid);
  EXPECT_EQ(menu.number, 4);
  EXPECT_EQ(first_tab.parent, menu.number);
  EXPECT_EQ(menu.controls[0]->destination_page, first_tab.number);
}

// Questions 1 to 4 have no storage, an unknown store or a store whose name is too long. They all
// claim offset 0, so sharing a buffer would make them overwrite one another.
TEST_F(FormDatabase, QuestionsWithoutUsableStorageHavePrivateValues) {
  const Bytes setup = sim::VariableValue(SetupVariable::kName, SetupVariable::kGuid);
  driver_.Publish(BufferStorage(9, kStorage, 4, "ANameThatIsFarTooLongForTheFieldOfARecord") +
                  Form(1, Numeric16({1, 0, 0}) + Numeric16({2, 0, 0}) + Numeric16({3, 77, 0}) +
                              Numeric16({4, 9, 0}) +
                              Scope(Numeric16({5}), Default<uint16_t>(0, 42))));
  EnterSetup();
  for (EFI_QUESTION_ID id = 1; id <= 4; ++id) Change(id, 100 + id);
  // A loop of its own, after all the writes. Reading each value straight after its write would not
  // notice shared storage.
  for (EFI_QUESTION_ID id = 1; id <= 4; ++id) EXPECT_EQ(Value(id), 100u + id);
  EXPECT_EQ(Value(5), 42u);

  EXPECT_TRUE(EngineSaveChanges());
  // Saving succeeds, but private values have nowhere to go: neither the setup variable nor the
  // driver's data may change.
  EXPECT_EQ(sim::VariableValue(SetupVariable::kName, SetupVariable::kGuid), setup);
  EXPECT_EQ(driver_.data, Bytes(64));
}

// One bad package may not keep the others from being built. A good form is published last, and it
// has to be the one driver page that results.
TEST_F(FormDatabase, MalformedPackagesArePassedOver) {
  const Code good = Formset(kOtherFormset, Form(1, Checkbox({1})));
  // Among these are an opcode of length zero, which would never advance, one reaching past the
  // end, a package cut before its last end opcode, one with an end too many, a form outside a
  // formset and an empty package.
  const Code packages[] = {
      Formset(kOtherFormset, Form(1, Code{EFI_IFR_TEXT_OP, 0})),
      Formset(kOtherFormset, Form(1, Code{EFI_IFR_TEXT_OP, 100})),
      Code(good.begin(), good.end() - 2),
      good + Op(EFI_IFR_END_OP),
      Form(1),
      Scope(Op(EFI_IFR_FORM_SET_OP, kOtherFormset), Form(1)),
      Formset(kOtherFormset, Form(1), kStorage),
      Formset(kOtherFormset, Scope(Op(EFI_IFR_FORM_MAP_OP, uint16_t{1}))),
      {},
  };
  std::vector<TestDriver> drivers(std::size(packages));
  for (size_t i = 0; i < drivers.size(); ++i) drivers[i].PublishPackage(packages[i]);
  Show(Checkbox({1}));

  EXPECT_EQ(FindFirstPageOfFormset(kOtherFormset), nullptr);
  EXPECT_EQ(DynamicPageCount(), 1u);
  EXPECT_EQ(FindDriverFormPage(0), &Page());
}

// The board's package has every kind of opcode that matters, so it makes a good seed.
TEST_F(FormDatabase, SurvivesMutatedPackages) {
  // Exported before the list is removed, since the seed is copied from these bytes. The package
  // header is skipped because publishing takes bare opcodes.
  const FORM_HANDLE_ITEM board = *ExportFormPackage(board_);
  const Code seed(board.package->bytes.begin() + sizeof(EFI_HII_PACKAGE_HEADER),
                  board.package->bytes.end());
  sim::RemovePackageList(board_);
  // A fixed seed, so a failing round can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 40; ++round) {
    Code code = seed;
    // The mutated copy keeps the board's length. Under the board's GUID as well, the precompiled
    // tables could be used and the mutations never parsed.
    CopyBytes(MutableByteSpan(code).subspan(offsetof(EFI_IFR_FORM_SET, Guid)), AsBytes(kFormset));
    // Starts behind the formset opcode and steps by the length in each second byte. The top bit of
    // that byte is the scope flag and is masked off.
    for (size_t at = code[1] & EFI_IFR_LENGTH_MASK; at < code.size();
         at += code[at + 1] & EFI_IFR_LENGTH_MASK) {
      const size_t byte = random() % (code[at + 1] & EFI_IFR_LENGTH_MASK);
      // Length bytes stay as they are, which keeps this walk and the parser on opcode boundaries.
      // End opcodes are neither altered nor created, so scopes remain balanced. One in four of the
      // other opcodes visited is a candidate for a change.
      if (code[at] == EFI_IFR_END_OP || byte == 1 || random() % 4 != 0) continue;
      const uint8_t value = random() % (byte == 0 ? EFI_IFR_MATCH2_OP + 1 : 0x100);
      if (byte != 0 || value != EFI_IFR_END_OP) code[at + byte] = value;
    }
    driver_.PublishPackage(code);
    EnterSetup();
    // Building alone leaves conditions and options unread, so each control is evaluated and copied
    // as well to reach those opcodes.
    for (const FORM_CONTROL& control : FormControlPool) {
      GetControlConditionState(control);
      CollectControlChoices(control);
      ConditionCompareValue(CopyListTemplate(control, 1, 1));
    }
    // Shows that the package was still accepted. A rejected one would let the round pass without
    // testing anything.
    EXPECT_GT(FormControlPool.size(), 100u);
    EngineLoadDefaults(StdDefaultsCache);
    sim::RemovePackageList(driver_.handle);
  }
}

// A list row is a copy of a template control with an index, options and prompt of its own.
// Changing the row must not write through to the opcodes of the template.
TEST_F(FormDatabase, CopiesOfATemplateAreIndependent) {
  EnterSetup();
  const auto is_boot_order = [](const FORM_CONTROL& control) {
    return control.variable == kVarBootOrder && control.opcode.Is(EFI_IFR_ONE_OF_OP);
  };
  const FORM_CONTROL& list = *std::ranges::find_if(FormControlPool, is_boot_order);
  ASSERT_EQ(ConditionCompareValue(list), kListTemplate);
  EXPECT_EQ(ConditionVariableIndex(list), kVarBootOptionCount);

  // Entry 3 of a list of two-byte values lies at offset 6. The 2 is the number its condition
  // compares with.
  FORM_CONTROL row = CopyListTemplate(list, 3, 2);
  const ControlChoice options[] = {{7, 0x1001}, {8, 0xFFFF}};
  SetControlOptions(row, options);
  SetControlPrompt(row, 999);
  EXPECT_EQ(ConditionCompareValue(row), 2);
  EXPECT_EQ(IfrStorageOffset(row), 6u);
  EXPECT_EQ(IfrPromptStringId(row.opcode), 999);
  EXPECT_EQ(CollectOneOfOptions(row).at(1).value, 0xFFFFu);
  EXPECT_EQ(GetControlConditionState(row), COND_NORMAL);

  EXPECT_EQ(ConditionCompareValue(list), kListTemplate);
  // Still the template's single option, although the row was given two.
  EXPECT_EQ(CollectOneOfOptions(list).size(), 1u);
}

// Follows one driver whose forms appear, vanish and appear again while the setup is open.
// Notifications gather until the next pass, so a pass has to judge the present state and not count
// them one by one.
TEST_F(FormChanges, AddedAndRemovedListsKeepThePageCountRight) {
  EnterSetup();
  DriverPageParent = 5;
  driver_.data[0] = 1;
  driver_.Publish(Form(1, Checkbox({1, kBuffer, 0})));
  // Publishing alone builds nothing, and the page comes with the pass.
  EXPECT_EQ(DynamicPageCount(), 0u);
  ApplyFormPackageChanges();
  EXPECT_EQ(DynamicPageCount(), 1u);
  EXPECT_EQ(Page().parent, 5);
  EXPECT_EQ(Value(1), 1u);

  const FORM_PAGE& page = Page();
  // Both are taken before the removal: the page reference must still be readable afterwards, and
  // the copied control must keep its opcode bytes.
  const FORM_CONTROL copy = Question(1);
  CurrentFormPage = page.number;
  // Leaves an unsaved edit behind for a driver that is about to go. Saving later still has to
  // succeed.
  Change(1, 0);
  sim::RemovePackageList(driver_.handle);
  ApplyFormPackageChanges();
  EXPECT_EQ(DynamicPageCount(), 0u);
  EXPECT_FALSE(page.IsLive());
  // The removed page was the one shown, so the setup is sent to its parent, 5.
  EXPECT_THAT(fake_setup.calls, testing::IsSupersetOf({Format("DropFormTab(%d)", page.number),
                                                       Format("GoToFormPage(5)")}));
  EXPECT_TRUE(copy.opcode.Is(EFI_IFR_CHECKBOX_OP));
  EXPECT_TRUE(EngineSaveChanges());

  // Come and gone between two passes.
  driver_.Publish(Form(1));
  sim::RemovePackageList(driver_.handle);
  ApplyFormPackageChanges();
  EXPECT_EQ(DynamicPageCount(), 0u);

  // Added and updated between two passes.
  driver_.Publish(Form(1));
  driver_.Update(Form(1, Checkbox({1, kBuffer, 0})));
  ApplyFormPackageChanges();
  EXPECT_EQ(DynamicPageCount(), 1u);
  // The driver still holds 1, because the edit to 0 was never submitted to it.
  EXPECT_EQ(Value(1), 1u);
}

// A driver may replace its forms in the middle of its own callback, when the engine still uses the
// controls of the old ones. Page addresses, page numbers and unsaved values have to survive the
// exchange.
TEST_F(FormChanges, AnUpdateInACallbackKeepsPagesAndEdits) {
  const Code first = Form(1, Link(2) + Numeric16({1, kBuffer, 0, kCallback}) + Numeric16({2}) +
                                 Numeric16({3, kNamed, kTitle}));
  driver_.Publish(first + Form(2));
  EnterSetup();
  const FORM_PAGE* second = &Page(2);
  const size_t pages = FormPageTable.size();
  const size_t variables = FormVariableTable.size();
  const size_t controls = FormControlPool.size();
  CurrentFormPage = second->number;
  driver_.on_callback = [&](const DriverCall&) {
    driver_.Update(first + Form(2, Action({9})) + Form(3));
    ApplyFormPackageChanges();
    // The first edit makes two calls, and during both the second page must still be empty. The
    // pass asked for inside a callback is put off until it is over.
    EXPECT_TRUE(second->controls.empty() || driver_.actions.size() > 2);
    return EFI_SUCCESS;
  };

  Change(2, 22);
  // Several rounds, so that tables growing a little with each update would be noticed below.
  for (uint64_t value = 11; value <= 13; ++value) {
    Change(1, value);
    ApplyFormPackageChanges();
  }
  EXPECT_EQ(&Page(2), second);
  EXPECT_THAT(KindsOn(*second), ElementsAre(FORM_CTL_ACTION));
  EXPECT_EQ(fake_setup.calls.back(), Format("GoToFormPage(%d)", second->number));
  EXPECT_EQ(FormPageTable.size(), pages);
  EXPECT_EQ(FormVariableTable.size(), variables);
  // The one control more is the action on the second form.
  EXPECT_EQ(FormControlPool.size(), controls + 1);
  EXPECT_EQ(DynamicPageCount(), 1u);
  EXPECT_EQ(Value(1), 13u);
  // Question 2 has no storage, so its 22 exists nowhere but in the engine and would be lost if the
  // rebuild did not carry it over.
  EXPECT_EQ(Value(2), 22u);
}

// The same bytes are published again for the board. Its pages are rebound, while the count of
// driver pages remains at the one from the driver.
TEST_F(FormChanges, AnUpdateOfTheBoardsFormsIsNotCounted) {
  Show(Checkbox({1}));
  // Set by hand to differ from the built value, so finding it again after the update shows that
  // the rebuild keeps parents changed at run time.
  Page(10004, kBoardFormsetGuid).parent = kRootPage;
  const FORM_HANDLE_ITEM board = *ExportFormPackage(board_);
  sim::UpdatePackageList(
      board_,
      sim::MakePackageList({Bytes(board.package->bytes.begin(), board.package->bytes.end())}));
  ApplyFormPackageChanges();
  EXPECT_THAT(fake_setup.calls, Contains("RebindFormPages"));
  EXPECT_EQ(DynamicPageCount(), 1u);
  EXPECT_EQ(Page(10004, kBoardFormsetGuid).parent, kRootPage);
}

// The signal itself does not touch the question. The value is read anew on the next pass, outside
// the event's notification.
TEST_F(FormChanges, ARefreshEventIsServedByTheLoop) {
  const size_t events = sim::OpenEventCount();
  Show(Scope(Numeric16({1, kBuffer, 0}), Op(EFI_IFR_REFRESH_ID_OP, kOtherFormset)));
  // Changed after the setup was entered, so the cached 0 is out of date until the refresh.
  driver_.data[0] = 9;
  SignalEventGroup(kOtherFormset);
  EXPECT_EQ(Value(1), 0u);
  ApplyFormPackageChanges();
  EXPECT_EQ(Value(1), 9u);
  EXPECT_THAT(fake_setup.calls, ElementsAre("OnControlRefreshed"));
  FreeFormDatabase();
  // Freeing the database has to close the event opened for the refresh. The count was taken before
  // the forms were shown.
  EXPECT_EQ(sim::OpenEventCount(), events);
}

}  // namespace
