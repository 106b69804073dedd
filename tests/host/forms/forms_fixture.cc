/*
 * Puts a made-up driver behind the HII config access protocol and feeds its forms to the setup
 * code under test. Publishing registers the driver's texts and opcodes, EnterSetup then builds the
 * setup data from them, and later edits and saves come back to the driver through its three
 * protocol functions. Texts have to be added before publishing, because the string package is made
 * from those held at that moment.
 */
#include "tests/host/forms/forms_fixture.h"

#include "forms/build.h"
#include "forms/config_routing.h"

namespace {

// The protocol hands back only its base pointer. The cast down holds because the TestDriver
// constructor installs these functions on its own object.
TestDriver& Driver(const EFI_HII_CONFIG_ACCESS_PROTOCOL* access) {
  return const_cast<TestDriver&>(static_cast<const TestDriver&>(*access));
}

ifr::Code WithStorages(const ifr::Code& forms, const EFI_GUID& formset) {
  return ifr::Formset(formset, ifr::BufferStorage(kBuffer, kStorage, 64, "Data") +
                                   ifr::EfiStorage(kEfi, kStorage, 4, "Stored") +
                                   ifr::NameValueStorage(kNamed, kStorage) + forms);
}

}  // namespace

TestDriver::TestDriver() {
  ExtractConfig = [](Self* self, auto request, auto progress, auto results) {
    return Driver(self).Extract(request, progress, results);
  };
  RouteConfig = [](Self* self, auto configuration, auto progress) {
    return Driver(self).Route(configuration, progress);
  };
  Callback = [](Self* self, auto action, auto id, auto type, auto value, auto request) {
    TestDriver& driver = Driver(self);
    // The action is recorded before the handler runs, so a test sees it even when no handler is
    // set and the answer is EFI_UNSUPPORTED.
    driver.actions.push_back(action);
    return driver.on_callback ? driver.on_callback({action, id, type, value, request})
                              : EFI_UNSUPPORTED;
  };
}

// Ids count from 1 and two texts are there from the start, so the first call returns 3.
EFI_STRING_ID TestDriver::Text(const std::u16string& text) {
  strings_.push_back(text);
  return strings_.size();
}

void TestDriver::Publish(const ifr::Code& forms, const EFI_GUID& formset) {
  PublishPackage(WithStorages(forms, formset));
}

void TestDriver::PublishPackage(const ifr::Code& opcodes) {
  const sim::Package list =
      sim::MakePackageList({sim::MakeStringPackage("en-US", strings_),
                            sim::MakePackage(EFI_HII_PACKAGE_FORMS, opcodes)});
  handle = sim::AddPackageList(list, sim::NewHiiDriver(this));
}

// Sends forms without strings and always under kFormset, even if Publish was given another
// formset.
void TestDriver::Update(const ifr::Code& forms) {
  sim::UpdatePackageList(handle, sim::MakePackageList({sim::MakePackage(
                                     EFI_HII_PACKAGE_FORMS, WithStorages(forms, kFormset))}));
}

EFI_STATUS TestDriver::Extract(const char16_t* request, const char16_t** progress,
                               char16_t** results) {
  if (!on_extract)
    return Hii.routing->BlockToConfig(Hii.routing, request, data.data(), data.size(), results,
                                      progress);
  // Release gives up ownership, since the caller of ExtractConfig frees the results. Progress is
  // not set on this path.
  Buffer answer = Buffer::CopyOf(ByteWriter().TerminatedText(on_extract(request)).bytes());
  *results = reinterpret_cast<char16_t*>(answer.Release());
  return EFI_SUCCESS;
}

EFI_STATUS TestDriver::Route(const char16_t* configuration, const char16_t** progress) {
  // ConfigToBlock writes to the size it is given, so it gets a copy. If route_status is an error,
  // neither data nor progress is touched.
  size_t size = data.size();
  if (!EFI_ERROR(route_status))
    Hii.routing->ConfigToBlock(Hii.routing, configuration, data.data(), &size, progress);
  return route_status;
}

FormsTest::FormsTest() : board_(sim::LoadBoardForms()) {
  InstallConfigRouting();
  PostServices.MessageBox = [](auto title, auto text, ButtonLayout, uint8_t*) {
    messages.push_back(title + std::u16string(u": ") + text);
    return EFI_SUCCESS;
  };
}

void FormsTest::EnterSetup() {
  // A failure here leaves only this function; the test that called it goes on.
  ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);
  driver_.actions.clear();
  fake_setup.calls.clear();
}

void FormsTest::Show(const ifr::Code& statements) {
  driver_.Publish(ifr::Form(1, statements));
  EnterSetup();
  CurrentFormPage = Page().number;
}

FORM_PAGE& FormsTest::Page(EFI_FORM_ID form, const EFI_GUID& formset) {
  return *FindPageByFormsetAndForm(formset, form);
}

FORM_CONTROL& FormsTest::Question(EFI_QUESTION_ID id) { return *FindQuestion(Page().number, id); }

EFI_STATUS FormsTest::Change(EFI_QUESTION_ID id, uint64_t value) {
  const FORM_CONTROL& question = Question(id);
  // The old value must be saved before the next line replaces it.
  SaveOldControlValue(&question);
  SetControlNumber(question, value);
  return question.Has(CTL_INTERACTIVE)
             ? CallControlCallback(question, id, ENGINE_CALLBACK_ACTION::kChange)
             : EFI_SUCCESS;
}

// Reads the stored count and also expects the low 16 bits in the cache to equal it, so a stored
// count above 0xFFFF fails the test.
uint64_t FormsTest::DynamicPageCount() {
  const uint64_t stored = *ReadVariable<uint64_t>(kDynamicPageCountName, kDynamicPageCountGuid);
  EXPECT_EQ(GetVariableCacheNumber(kVarDynamicPageCount, 0, sizeof(uint16_t)), stored);
  return stored;
}
