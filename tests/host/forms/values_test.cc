/*
 * Follows question values from their storages into the setup caches and back, and then checks what
 * saving, discarding and loading defaults do to them. Each test shows forms from the fixture's
 * driver, edits questions with Change, and compares the routed configuration strings, the driver's
 * bytes or the stored variables. The two fixture aliases only sort the tests into named groups.
 */
#include "core/form_tables.h"
#include "core/state.h"
#include "forms/actions.h"
#include "forms/config_routing.h"
#include "forms/page_values.h"
#include "platform/format.h"
#include "tests/host/forms/forms_fixture.h"

namespace {

using namespace ifr;
using testing::Contains;
using testing::ElementsAre;
using Bytes = std::vector<uint8_t>;
using Storages = FormsTest;
using SaveActions = FormsTest;

// Builds the header expected for one storage or named value. The GUID digits are the bytes of
// kStorage in memory order, so its first field 04030201 appears as 01020304. The name is given as
// four hex digits per character, and the path exists only once the driver is published.
std::u16string ConfigHeader(const TestDriver& driver, std::u16string_view name_digits) {
  std::u16string header =
      Format(u"GUID=0102030405060708090a0b0c0d0e0fa0&NAME=%s&PATH=", name_digits);
  const DevicePath path = *GetHiiHandleDevicePath(driver.handle);
  for (const uint8_t byte : path.bytes()) header += Format(u"%02x", byte);
  return header;
}

TEST_F(Storages, ABufferAndAnEfiVariableRoundTrip) {
  driver_.data[0x1A] = 7;
  sim::PutVariable(u"Stored", kStorage, {1, 2, 3, 4}, 3);
  // Question 3 covers bytes 2 and 3 of the variable, which hold 3 and 4 and read as 0x403, low
  // byte first.
  Show(Numeric16({1, kBuffer, 0}) + OneOf8({2, kBuffer, 0x1A}) + Numeric16({3, kEfi, 2}));
  const std::u16string header = ConfigHeader(driver_, u"0044006100740061");
  EXPECT_THAT(sim::ExtractedConfigs, Contains(header + u"&OFFSET=0&WIDTH=40"));
  EXPECT_EQ(Value(2), 7u);
  EXPECT_EQ(Value(3), 0x403u);

  driver_.data[0x1A] = 0;
  // Loading a single question asks for its own byte, not for all 64 as on entry.
  EXPECT_EQ(LoadControlValue(Question(2)), EFI_SUCCESS);
  EXPECT_EQ(sim::ExtractedConfigs.back(), header + u"&OFFSET=1a&WIDTH=1");
  EXPECT_EQ(Value(2), 0u);

  // A block's value is written as one number with the highest byte first. Bytes 0 and 1 hold AB
  // and 12, so they end the string as 12AB after 62 zero bytes, which are 124 digits.
  Change(1, 0x12AB);
  Change(3, 0x605);
  EXPECT_TRUE(EngineSaveChanges());
  EXPECT_THAT(sim::RoutedConfigs, Contains(header + u"&OFFSET=0&WIDTH=40&VALUE=" +
                                           std::u16string(124, u'0') + u"12AB"));
  EXPECT_THAT(sim::VariableValue(u"Stored", kStorage), ElementsAre(1, 2, 5, 6));
}

TEST_F(Storages, NameValuesRoundTrip) {
  // "D" also occurs in the header.
  driver_.on_extract = [](const std::u16string& request) {
    return request + (request.ends_with(u"&D") ? u"=102" : u"=00410042");
  };
  // For a name/value storage the third field is the id of the text that names the value, where the
  // other storages have an offset.
  Show(Numeric16({1, kNamed, driver_.Text(u"D")}) + String({2, kNamed, driver_.Text(u"T")}, 5));
  EXPECT_EQ(Value(1), 0x102u);
  EXPECT_EQ(GetControlText(Question(2)), u"AB");

  // Numbers are padded to the question's width, so 0x3A becomes 003A. The text fills all five
  // places, and each character takes four digits.
  Change(1, 0x3A);
  SetControlBytes(Question(2), BytesOf(std::u16string(u"ABCDJ")));
  EXPECT_EQ(SavePageValues(Page().number), EFI_SUCCESS);
  EXPECT_THAT(sim::RoutedConfigs,
              ElementsAre(ConfigHeader(driver_, u"0044") + u"&D=003A&",
                          ConfigHeader(driver_, u"0054") + u"&T=0041004200430044004A&"));
}

TEST_F(Storages, AnswersAreClippedToTheRequest) {
  Show(Checkbox({1, kBuffer, 0}));
  const std::u16string header = u"GUID=0&NAME=0&PATH=0";
  // The request is for four bytes from offset 2. In the second case aabbcc puts AA, its highest
  // byte, at offset 2, and 1122 puts 22 at offset 5; the rest falls outside. The third case takes
  // no value from the ALTCFG part. In the fourth, offset plus width would wrap around 64 bits, and
  // nothing is copied. An empty expectation means EFI_NOT_FOUND: no value, header fields in the
  // wrong order, or no text.
  const std::pair<std::u16string, Bytes> cases[] = {
      {header + u"&OFFSET=2&WIDTH=4&VALUE=1", {1, 0, 0, 0}},
      {header + u"&OFFSET=0&WIDTH=3&VALUE=aabbcc&OFFSET=5&WIDTH=2&VALUE=1122", {0xAA, 0, 0, 0x22}},
      {header + u"&OFFSET=2&WIDTH=1&VALUE=05&" + header + u"&ALTCFG=0000&OFFSET=2&WIDTH=1&VALUE=06",
       {5, 0, 0, 0}},
      {header + u"&OFFSET=ffffffffffffffff&WIDTH=ffffffffffffffff&VALUE=11", {0, 0, 0, 0}},
      {header + u"&OFFSET=2&WIDTH=4", {}},
      {u"GUID=0&PATH=0&NAME=0&OFFSET=2&WIDTH=4&VALUE=1", {}},
      {u"", {}},
  };
  for (const auto& [answer, expected] : cases) {
    driver_.on_extract = [&](const std::u16string&) { return answer; };
    Buffer value;
    EXPECT_EQ(ExtractVariableConfig(FormVariableTable[Question(1).variable], value, 2, 4),
              expected.empty() ? EFI_NOT_FOUND : EFI_SUCCESS);
    EXPECT_EQ(Bytes(value.begin(), value.end()), expected);
  }
}

TEST_F(Storages, AnActionRoutesItsConfiguration) {
  // The qualified name is needed because the fixture's own Question hides the builder's. Question
  // 1 has no configuration, so routing it succeeds and adds nothing to the log.
  Show(Action({1}) + ifr::Question(EFI_IFR_ACTION_OP, {2}, driver_.Text(u"GUID=1")));
  EXPECT_EQ(RouteActionConfig(Question(1)), EFI_SUCCESS);
  RouteActionConfig(Question(2));
  EXPECT_THAT(sim::RoutedConfigs, ElementsAre(u"GUID=1"));
}

TEST_F(Storages, DatesGoToTheirVariableOrTheClock) {
  const auto date = [](Header header, uint8_t flags) {
    return ifr::Question(EFI_IFR_DATE_OP, header, flags);
  };
  Show(date({1, kBuffer, 0}, EFI_QF_STORAGE_NORMAL) + date({2}, EFI_QF_STORAGE_TIME) +
       date({3}, EFI_QF_DATE_TIME_STORAGE));
  SetControlDateTime(Question(1), {.Year = 2030, .Month = 5, .Day = 6});
  // Month 13 is dropped by itself: the year becomes 2031, or 0x07EF, and the day 7, while month 5
  // stays.
  SetControlDateTime(Question(1), {.Year = 2031, .Month = 13, .Day = 7});
  EXPECT_THAT(GetControlBytes(Question(1)), ElementsAre(0xEF, 7, 5, 7));

  EFI_TIME time = {.Year = 2040, .Month = 1, .Day = 1};
  SetControlDateTime(Question(2), time);
  EXPECT_EQ(sim::state().time.Year, 2040);
  EXPECT_EQ(GetControlDateTime(Question(3), time), EFI_UNSUPPORTED);
}

TEST_F(Storages, SavingAPageCoversItsSubPagesOnly) {
  // Forms 2 and 3 link to each other and form 3 also to a missing form 404, so the walk over
  // sub-pages has to end on a cycle and pass over a dead link.
  driver_.Publish(Form(1, Link(2) + OneOf8({1, kBuffer, 0})) +
                  Form(2, Link(3) + OneOf8({2, kBuffer, 1})) +
                  Form(3, Link(2) + Link(404) + OneOf8({3, kEfi, 3})));
  EnterSetup();
  for (EFI_QUESTION_ID id = 1; id <= 3; ++id) Change(id, id);
  EXPECT_EQ(SavePageValues(Page(2).number), EFI_SUCCESS);
  EXPECT_EQ(driver_.data[0], 0);
  EXPECT_EQ(driver_.data[1], 2);
  EXPECT_THAT(sim::VariableValue(u"Stored", kStorage), ElementsAre(0, 0, 0, 3));

  // Question 3 returns to the saved 3, not to its first value. Question 1 keeps its unsaved edit
  // because form 2 does not lead to form 1.
  Change(3, 9);
  EXPECT_EQ(DiscardPageValues(Page(2).number), EFI_SUCCESS);
  EXPECT_EQ(Value(1), 1u);
  EXPECT_EQ(Value(3), 3u);

  driver_.route_status = EFI_DEVICE_ERROR;
  EXPECT_EQ(SavePageValues(Page(1).number), EFI_DEVICE_ERROR);
}

TEST_F(SaveActions, DefaultsComeFromTheDriverOrElseTheForm) {
  const Code defaults = Default<uint8_t>(0, 5) + Default<uint8_t>(0x20, 6) + Default<uint8_t>(3, 7);
  // Question 1 has no callback and takes the form's default. Question 2 gets 99 from the driver,
  // question 3 is turned down by the driver and falls back to the form, and question 4 computes
  // its default from question 1.
  Show(
      Scope(OneOf8({1, kBuffer, 0}), defaults) +
      Scope(OneOf8({2, kBuffer, 1, kCallback}), defaults) +
      Scope(OneOf8({3, kBuffer, 2, kCallback}), defaults) +
      Scope(OneOf8({4, kBuffer, 3}), DefaultExpression(Op(EFI_IFR_QUESTION_REF1_OP, uint16_t{1}))));
  driver_.on_callback = [](const DriverCall& call) {
    if (call.id == 3) return EFI_NOT_FOUND;
    call.value->u8 = 99;
    return EFI_SUCCESS;
  };
  const auto values = [] { return std::vector{Value(1), Value(2), Value(3), Value(4)}; };

  EngineLoadDefaults(StdDefaultsCache);
  EXPECT_THAT(values(), ElementsAre(5, 99, 5, 0));
  EXPECT_TRUE(ResetPendingFlag);
  EngineLoadDefaults(MfgDefaultsCache);
  EXPECT_THAT(values(), ElementsAre(6, 99, 6, 0));
  // Store 3 is applied without the driver's 99, and question 4 now sees the 7 that question 1 has
  // just received.
  EXPECT_EQ(ApplyDefaultStoreToPage(Question(1), 3), EFI_SUCCESS);
  EXPECT_THAT(values(), ElementsAre(7, 7, 7, 7));
  // Defaults change only the edited values; the driver's bytes stay as they were until a save.
  EXPECT_EQ(driver_.data, Bytes(64));

  VariableCache cache;
  EXPECT_EQ(ApplyDefaultsToCache(cache, DefaultSlot::kManufacturing), EFI_SUCCESS);
  EXPECT_EQ(cache[Question(1).variable][0], 6);
}

TEST_F(SaveActions, DiscardingGoesBackToTheLastSave) {
  Show(OneOf8({1, kBuffer, 0, kCallback}));
  Change(1, 4);
  ResetPendingFlag = true;
  EngineDiscardChanges(false);
  EXPECT_EQ(Value(1), 0u);
  EXPECT_FALSE(ResetPendingFlag);
  EXPECT_EQ(driver_.actions.back(), EFI_BROWSER_ACTION_RETRIEVE);

  const Bytes german = {'d', 'e', '-', 'D', 'E', 0};
  WriteEngineVariable(kVarLanguage, german);
  EXPECT_TRUE(EngineSaveChanges());
  WriteEngineVariable(kVarLanguage, Bytes{'f', 'r', '-', 'F', 'R', 0});
  // With settings already saved, discarding must keep the pending reset. Above, where nothing had
  // been saved, it cleared the flag.
  SettingsSavedFlag = ResetPendingFlag = true;
  EngineDiscardChanges(false);
  EXPECT_EQ(sim::VariableValue(u"PlatformLang", kGlobalVariableGuid), german);
  EXPECT_TRUE(ResetPendingFlag);
}

TEST_F(SaveActions, ARefusedOrFailedSaveIsReported) {
  Show(Scope(OneOf8({1, kBuffer, 0}),
             Check(EFI_IFR_NO_SUBMIT_IF_OP, driver_.Text(u"Not 1"), Equals(1, 1))) +
       OneOf8({2, kEfi, 0}));
  // Nothing has been edited yet, so the save succeeds even with a driver that refuses every route.
  driver_.route_status = EFI_DEVICE_ERROR;
  EXPECT_TRUE(EngineSaveChanges());

  Change(1, 1);
  Change(2, 8);
  // The submit check fails before anything is written, so the variable is not even created.
  EXPECT_FALSE(EngineSaveChanges());
  EXPECT_EQ(sim::FindVariable(u"Stored", kStorage), nullptr);

  // The value 2 passes the check. The driver's storage then fails, but the other storage is still
  // written, and the message names the form set concerned.
  Change(1, 2);
  EXPECT_FALSE(EngineSaveChanges());
  EXPECT_THAT(sim::VariableValue(u"Stored", kStorage), ElementsAre(8, 0, 0, 0));
  EXPECT_THAT(messages,
              ElementsAre(u"Submit error: Not 1",
                          u"Submit error: The settings of these forms could not be saved:\nTitle"));
}

}  // namespace
