/*
 * Runs questions that ask for callbacks, and the two calls of the FormBrowser2 protocol, against a
 * simulated driver. A test publishes forms, gives the driver an `on_callback` handler that stands
 * for its reply, then edits a question or calls the engine. Three places are compared afterwards:
 * the engine's working copy, the driver's own `data`, and the calls recorded in `fake_setup`.
 * Several tests hinge on these differing, because an edit reaches the driver's data when it is
 * submitted, not when it is made.
 */
#include "core/passwords.h"
#include "core/state.h"
#include "forms/browser.h"
#include "forms/build.h"
#include "forms/ifr_readers.h"
#include "tests/host/firmware/console.h"
#include "tests/host/forms/forms_fixture.h"

namespace {

using namespace ifr;
using testing::Contains;
using testing::ElementsAre;
using Callbacks = FormsTest;
using FormBrowser = FormsTest;

constexpr auto kChanging = EFI_BROWSER_ACTION_CHANGING;
constexpr auto kChanged = EFI_BROWSER_ACTION_CHANGED;

// The working value starts at 20 and the edit asks for 300, which the handler raises to 301 in its
// reply. Success keeps the reply, 301. Unsupported keeps the edit, 300, drops the reply and still
// counts as success. Not found keeps 301 but is returned to the caller and ends the exchange after
// one call. Access denied leaves 20 in place.
TEST_F(Callbacks, TheAnswerToChangingDecides) {
  const struct {
    EFI_STATUS answer;
    EFI_STATUS result;
    uint64_t value;
    size_t calls;
  } cases[] = {{EFI_SUCCESS, EFI_SUCCESS, 301, 2},
               {EFI_UNSUPPORTED, EFI_SUCCESS, 300, 2},
               {EFI_NOT_FOUND, EFI_NOT_FOUND, 301, 1},
               {EFI_ACCESS_DENIED, EFI_ACCESS_DENIED, 20, 1}};
  Show(Numeric16({1, kBuffer, 0, kCallback}));
  for (const auto& test : cases) {
    // The last case left another value behind, and the handler expects to find 20 during the
    // changing call.
    SetControlNumber(Question(1), 20);
    driver_.actions.clear();
    driver_.on_callback = [&](const DriverCall& call) {
      EXPECT_EQ(call.type, EFI_IFR_TYPE_NUM_SIZE_16);
      // During the changing call the working copy still holds the old value and the new one
      // travels in the argument alone. By the changed call both agree.
      EXPECT_EQ(Value(1), call.action == kChanging ? 20 : test.value);
      EXPECT_EQ(+call.value->u16, call.action == kChanging ? 300 : test.value);
      // The increment and the device error are given in the changed call too. Neither may have an
      // effect there: the value stays `test.value`, not one more, and the result is that of the
      // changing call.
      ++call.value->u16;
      return call.action == kChanging ? test.answer : EFI_DEVICE_ERROR;
    };
    EXPECT_EQ(Change(1, 300), test.result);
    EXPECT_EQ(Value(1), test.value);
    EXPECT_EQ(driver_.actions.size(), test.calls);
  }
}

// Opening and closing a form call the driver, but the 9 it answers is dropped and the stored 3
// stays. The same answer to a retrieve is kept. A followed link is announced as changing, with no
// changed call after it.
TEST_F(Callbacks, OnlyRetrieveStoresAndLinksHearNoChanged) {
  driver_.data[0] = 3;
  Show(OneOf8({1, kBuffer, 0, kCallback}) + Link(1, {2, 0, 0, kCallback}));
  EXPECT_EQ(CallControlCallback(Question(2), 2, ENGINE_CALLBACK_ACTION::kChange), EFI_SUCCESS);
  EXPECT_THAT(driver_.actions, ElementsAre(kChanging));

  driver_.on_callback = [](const DriverCall& call) {
    call.value->u8 = 9;
    return EFI_SUCCESS;
  };
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kFormOpen);
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kFormClose);
  EXPECT_EQ(Value(1), 3u);
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kRetrieve);
  EXPECT_EQ(Value(1), 9u);
}

// Sixteen entries of four bytes make a value of 64 bytes, more than the value union itself holds,
// so the handler must be given the real buffer. Writing its last byte, 63, and finding it in the
// control shows that nothing was cut off.
TEST_F(Callbacks, ALongOrderedListIsPassedWhole) {
  Show(Scope(
      ifr::Question(EFI_IFR_ORDERED_LIST_OP, {1, kBuffer, 0, kCallback}, uint8_t{16}, uint8_t{0}),
      Option<uint32_t>(1)));
  driver_.on_callback = [](const DriverCall& call) {
    EXPECT_EQ(call.type, EFI_IFR_TYPE_BUFFER);
    reinterpret_cast<uint8_t*>(call.value)[63] = 5;
    return EFI_SUCCESS;
  };
  // A length far beyond the question's 64 bytes must not make the cached variable grow.
  OrderedListLength = 200;
  Change(1, 1);
  EXPECT_EQ(WorkingVariableCache[Question(1).variable].size(), 64u);
  EXPECT_EQ(GetControlBytes(Question(1))[63], 5);
}

// The driver hears a password as clear text while the working copy holds its encoding. The text
// passes through a HII string whose id is in the value, so the handler has to read it during the
// call. Afterwards that string is blank.
TEST_F(Callbacks, AnEnginePasswordIsEncodedOnceAndLeavesNoTrace) {
  driver_.Publish(
      BufferStorage(9, PASSWORD_RECORD::kGuid, sizeof(PASSWORD_RECORD), "OLMKESTSetup") +
      Form(1, Password({1, 9, 0, kCallback}, kMaxPasswordLength)));
  EnterSetup();
  std::u16string heard;
  driver_.on_callback = [&](const DriverCall& call) {
    heard = GetHiiString(driver_.handle, call.value->string);
    return EFI_SUCCESS;
  };
  // Encoded here to the width of the question's storage, so the comparison below would fail if the
  // engine stored clear text or encoded its own encoding again.
  const SecretBytes encoded = EncodePasswordCopy(u"SESAME", IfrStorageWidth(Question(1).opcode));

  SaveOldControlValue(&Question(1));
  // The clear text kept here is what the driver is expected to hear in the change call.
  SaveOldPasswordText(&Question(1), u"SESAME");
  CallControlCallback(Question(1), 1, ENGINE_CALLBACK_ACTION::kChange);
  EXPECT_EQ(heard, u"SESAME");
  CallbackAllInteractive(ENGINE_CALLBACK_ACTION::kRetrieve);
  EXPECT_TRUE(SameBytes(GetControlBytes(Question(1)), encoded));
  EXPECT_THAT(sim::AllHiiStrings(driver_.handle),
              testing::UnorderedElementsAre(u"Title", u"Help", u""));  // One string for all calls.
}

// Requests to reset, submit or exit the whole setup open the matching confirmation, which the fake
// merely records, so 5 stays cached and unsaved. The form requests act at once: submit and apply
// write 5 to the driver, discard brings back the driver's 0. The two that also leave the form then
// go back.
TEST_F(Callbacks, ActionRequestsAreCarriedOut) {
  const struct {
    EFI_BROWSER_ACTION_REQUEST request;
    std::vector<std::string> calls;
    int stored;
    uint64_t cached;
  } cases[] = {
      {EFI_BROWSER_ACTION_REQUEST_RESET, {"ConfirmResetWithoutSaving"}, 0, 5},
      {EFI_BROWSER_ACTION_REQUEST_SUBMIT, {"ConfirmSaveAndExit"}, 0, 5},
      {EFI_BROWSER_ACTION_REQUEST_EXIT, {"ConfirmExitWithoutSaving"}, 0, 5},
      {EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT, {"GoBackOrConfirmExit"}, 5, 5},
      {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT, {"GoBackOrConfirmExit"}, 0, 0},
      {EFI_BROWSER_ACTION_REQUEST_FORM_APPLY, {}, 5, 5},
      {EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD, {}, 0, 0},
  };
  Show(OneOf8({1, kBuffer, 0, kCallback}));
  for (const auto& test : cases) {
    SCOPED_TRACE(test.request);
    // Changed behind the engine's back. The discard cases follow cases that stored 5, so the 0
    // they expect has to be read from the driver again and cannot come from a remembered copy.
    driver_.data[0] = 0;
    fake_setup.calls.clear();
    // Discard is raised while the edit is still being offered, which shows that the accepted 5
    // does not survive the request either.
    const auto when =
        test.request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD ? kChanging : kChanged;
    driver_.on_callback = [&](const DriverCall& call) {
      if (call.action == when) *call.request = test.request;
      return EFI_SUCCESS;
    };
    Change(1, 5);
    EXPECT_EQ(fake_setup.calls, test.calls);
    EXPECT_EQ(driver_.data[0], test.stored);
    EXPECT_EQ(Value(1), test.cached);
  }
}

// Asks twice, as the protocol wants: first with no buffer to learn the size, then with one that
// fits. The size is in bytes and includes the terminator, so 6 bytes give a body of two
// characters, and the string's own terminator takes the third. Any first answer other than "buffer
// too small" is returned as it is, with `body` untouched.
EFI_STATUS Retrieve(std::u16string& body, const EFI_GUID* guid = nullptr,
                    const char16_t* name = nullptr) {
  size_t size = 0;
  const EFI_STATUS status =
      FormBrowser2.BrowserCallback(&FormBrowser2, &size, nullptr, true, guid, name);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  body.resize(size / sizeof(char16_t) - 1);
  return FormBrowser2.BrowserCallback(&FormBrowser2, &size, body.data(), true, guid, name);
}

// BrowserCallback names no driver, so the engine has to know which one it is calling at that
// moment. The twin holds 0x22 in its first byte, which would show up if the wrong working copy
// were read. Outside a callback there is no such driver and the call is unsupported.
TEST_F(FormBrowser, ACallbackReachesItsOwnDriversWorkingCopy) {
  const EFI_STRING_ID name = driver_.Text(u"Named");
  driver_.data[0] = 0x11;
  driver_.Publish(Form(
      1, Action({1, 0, 0, kCallback}) + Numeric16({2, kBuffer, 2}) + Checkbox({3, kNamed, name})));
  TestDriver twin;
  twin.data[0] = 0x22;
  twin.Publish(Form(1), kOtherFormset);
  EnterSetup();

  std::u16string body;
  EXPECT_EQ(Retrieve(body), EFI_UNSUPPORTED);
  driver_.on_callback = [&](const DriverCall&) {
    // The width is hexadecimal, 0x40 or 64 bytes, hence 128 digits. The value is written with its
    // highest byte first, which puts byte 0, the 0x11, at the end.
    const std::u16string expected = u"OFFSET=0&WIDTH=40&VALUE=" + std::u16string(126, u'0') + u"11";
    EXPECT_EQ(Retrieve(body), EFI_SUCCESS);
    // Emptied here so that the next retrieval cannot pass on the text of this one.
    EXPECT_EQ(std::exchange(body, u""), expected);
    EXPECT_EQ(Retrieve(body, &kStorage, u"Data"), EFI_SUCCESS);
    EXPECT_EQ(body, expected);
    EXPECT_EQ(Retrieve(body, &kStorage, u"Stored"), EFI_INVALID_PARAMETER);
    EXPECT_EQ(Retrieve(body, &kStorage, u"Named"), EFI_UNSUPPORTED);
    EXPECT_EQ(Retrieve(body, &kStorage, u"Other"), EFI_NOT_FOUND);

    size_t size = 0;
    // Two one-byte elements, 0x34 at offset 2 and 0x12 at offset 3, make question 2 read 0x1234.
    // Byte 0 keeps its 0x11 because no element covers it.
    char16_t elements[] = u"OFFSET=2&WIDTH=1&VALUE=34&OFFSET=3&WIDTH=1&VALUE=12";
    EXPECT_EQ(FormBrowser2.BrowserCallback(&FormBrowser2, &size, nullptr, false, nullptr, nullptr),
              EFI_INVALID_PARAMETER);
    return FormBrowser2.BrowserCallback(&FormBrowser2, &size, elements, false, nullptr, nullptr);
  };
  EXPECT_EQ(CallActionCallback(Question(1), 1), EFI_SUCCESS);
  EXPECT_EQ(Value(2), 0x1234u);
  EXPECT_EQ(WorkingVariableCache[Question(2).variable][0], 0x11);
  // The elements changed the working copy and nothing was submitted, so the driver's own byte is
  // still zero.
  EXPECT_EQ(driver_.data[2], 0);
}

// No handles at all is a bad parameter. The engine's own handle alone gives nothing to show, and a
// formset has to be in one of the handles counted: `other` is the third, so a count of two does
// not find it. None of these refusals may start the setup.
TEST_F(FormBrowser, SendFormShowsOnlyWhatItWasGiven) {
  sim::InstallTextConsole();
  sim::InstallKeyboard();
  driver_.Publish(Form(1));
  TestDriver other;
  other.Publish(Form(1), kOtherFormset);
  EFI_HII_HANDLE handles[] = {EngineHiiHandle, driver_.handle, other.handle};
  const auto send = [&](size_t count, const EFI_GUID* formset) {
    return FormBrowser2.SendForm(&FormBrowser2, handles, count, formset, 0, nullptr, nullptr);
  };
  EXPECT_EQ(send(0, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(send(1, nullptr), EFI_NOT_FOUND);
  EXPECT_EQ(send(2, &kOtherFormset), EFI_NOT_FOUND);
  EXPECT_TRUE(fake_setup.calls.empty());

  fake_setup.run = [&] {
    // Cleared inside the run, so finding it set after SendForm returns proves that SendForm put it
    // back.
    SetupEntryRequested = false;
    BuildFormDatabase();
    // The board's forms are left out while forms are being sent. The requested formset is listed,
    // and the other one is present but not listed.
    EXPECT_EQ(FindFormHandleItem(board_), nullptr);
    EXPECT_EQ(Page().flags, 0u);
    EXPECT_EQ(Page(1, kOtherFormset).flags, PAGE_NOT_LISTED);
    // A second SendForm during the first is refused.
    EXPECT_EQ(send(2, nullptr), EFI_UNSUPPORTED);
    return EFI_TIMEOUT;
  };
  SetupEntryRequested = true;
  // The status of the run, here a timeout, is handed to the caller unchanged.
  EXPECT_EQ(send(3, &kFormset), EFI_TIMEOUT);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(SetupEntryRequested);
  EXPECT_TRUE(SendFormHandles.empty());
}

}  // namespace
