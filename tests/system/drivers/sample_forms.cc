// A third-party driver with forms: a question on each kind of storage, and actions that make
// requests of setup or change the forms. It logs what it is told.
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "tests/package_builder.h"

namespace {

using namespace ifr;

constexpr EFI_GUID kSampleGuid = Guid("04030201-0605-0807-090A-0B0C0D0E0FA0");
constexpr EFI_GUID kSecondGuid = Guid("04030201-0605-0807-090A-0B0C0D0E0FA1");
constexpr EFI_GUID kMalformedGuid = Guid("04030201-0605-0807-090A-0B0C0D0E0FA2");

// Each row's question id is also the id of its prompt.
enum Row : uint16_t {
  kInBuffer = 3,
  kInVariable,
  kNamed,
  kUnstored,
  kRefused,
  kApply,
  kDiscard,
  kGrow,
  kSecondList,
  kSubmitAndLeave,
  kSubmit,
  kGrown
};
constexpr std::u16string_view kStrings[] = {u"Sample Driver",
                                            u"Forms of the sample driver.",
                                            u"In a buffer",
                                            u"In a variable",
                                            u"Named",
                                            u"Unstored",
                                            u"Refused",
                                            u"Apply",
                                            u"Discard",
                                            u"Add a row",
                                            u"Add or remove a formset",
                                            u"Apply and leave",
                                            u"Save and exit",
                                            u"The added row"};

enum Storage : uint16_t { kNoStorage, kBufferStorage, kEfiStorage, kNameValueStorage };

EFI_HII_DATABASE_PROTOCOL* database;
EFI_HII_CONFIG_ROUTING_PROTOCOL* routing;
EFI_HANDLE driver;
EFI_HII_HANDLE forms;
EFI_HII_HANDLE second_forms;
uint8_t block[] = {0, 0, 0xAB};
std::u16string named_value = u"00";

EFI_HII_HANDLE Publish(const EFI_GUID& guid, const Code& opcodes, EFI_HANDLE owner = nullptr) {
  const Code list =
      PackageList(guid, StringPackage(kStrings) + Package(EFI_HII_PACKAGE_FORMS, opcodes));
  EFI_HII_HANDLE handle = nullptr;
  database->NewPackageList(database, AsList(list), owner, &handle);
  return handle;
}

Code SampleFormset(bool grown) {
  const auto row = [](Row id, Storage storage = kNoStorage, uint16_t offset = 0) {
    return Header{id, storage, offset, EFI_IFR_FLAG_CALLBACK, id};
  };
  Code rows = Checkbox(row(kInBuffer, kBufferStorage, 0)) +
              Checkbox(row(kInVariable, kEfiStorage, 0)) +
              Checkbox(row(kNamed, kNameValueStorage, kNamed)) + Checkbox(row(kUnstored)) +
              Checkbox(row(kRefused, kBufferStorage, 1));
  for (const Row action : {kApply, kDiscard, kGrow, kSecondList, kSubmitAndLeave, kSubmit})
    rows = rows + Action(row(action));
  if (grown) rows = Action(row(kGrown)) + rows;
  return Formset(kSampleGuid, BufferStorage(kBufferStorage, kSampleGuid, sizeof block, "Data") +
                                  EfiStorage(kEfiStorage, kSampleGuid, 2, "SampleVariable") +
                                  NameValueStorage(kNameValueStorage, kSampleGuid) + Form(1, rows));
}

void LogWorkingCopy() {
  auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  char16_t text[64] = {};
  size_t size = sizeof text;
  browser->BrowserCallback(browser, &size, text, true, &kSampleGuid, u"Data");
  DebugPrint("Sample: working copy %s\n", std::u16string_view(text));
}

void ToggleSecondList() {
  if (second_forms) {
    database->RemovePackageList(database, std::exchange(second_forms, nullptr));
  } else {
    second_forms = Publish(kSecondGuid, Formset(kSecondGuid, Form(1, Text(kTitle))));
  }
}

EFI_BROWSER_ACTION_REQUEST RunAction(EFI_QUESTION_ID id) {
  switch (id) {
    case kApply:
      return EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
    case kDiscard:
      return EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    case kSubmitAndLeave:
      return EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
    case kSubmit:
      return EFI_BROWSER_ACTION_REQUEST_SUBMIT;
    case kSecondList:
      ToggleSecondList();
      break;
    case kGrow:
      database->UpdatePackageList(
          database, forms,
          AsList(PackageList(kSampleGuid, Package(EFI_HII_PACKAGE_FORMS, SampleFormset(true)))));
      break;
    default:
      LogWorkingCopy();
  }
  return EFI_BROWSER_ACTION_REQUEST_NONE;
}

EFI_STATUS Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                    EFI_QUESTION_ID id, uint8_t /*type*/, EFI_IFR_TYPE_VALUE* value,
                    EFI_BROWSER_ACTION_REQUEST* request) {
  if (action == EFI_BROWSER_ACTION_CHANGING && id == kRefused) {
    DebugPrint("Sample: refusing %d\n", +value->u8);
    return EFI_ACCESS_DENIED;
  }
  if (action != EFI_BROWSER_ACTION_CHANGED) return EFI_UNSUPPORTED;
  DebugPrint("Sample: changed \"%s\" to %d\n", kStrings[id - 1], +value->u8);
  *request = RunAction(id);
  return EFI_SUCCESS;
}

EFI_STATUS ExtractConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                         const char16_t** progress, char16_t** results) {
  *progress = request;
  if (!request) return EFI_NOT_FOUND;
  const std::u16string text = request;
  if (!text.ends_with(u"&Named"))
    return routing->BlockToConfig(routing, request, block, sizeof block, results, progress);
  Buffer answer = Buffer::CopyOf(ByteWriter().TerminatedText(text + u'=' + named_value).bytes());
  *results = reinterpret_cast<char16_t*>(answer.Release());
  return EFI_SUCCESS;
}

EFI_STATUS RouteConfig(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                       const char16_t** progress) {
  constexpr std::u16string_view kName = u"&Named=";
  const std::u16string_view text = configuration;
  DebugPrint("Sample: routed %s\n", text);
  if (const size_t name = text.find(kName); name != text.npos) {
    named_value = text.substr(name + kName.size(), named_value.size());
    return EFI_SUCCESS;
  }
  size_t size = sizeof block;
  return routing->ConfigToBlock(routing, configuration, block, &size, progress);
}

EFI_HII_CONFIG_ACCESS_PROTOCOL access = {ExtractConfig, RouteConfig, Callback};

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE /*image*/) {
  database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  static const DevicePath path = DevicePath().AppendNode(kHardwareVendorNode, AsBytes(kSampleGuid));
  InstallProtocol(driver, EFI_DEVICE_PATH_PROTOCOL::kGuid, path.get());
  InstallProtocol(driver, &access);

  // Its scopes never close.
  Code malformed = Formset(kMalformedGuid, Form(1));
  malformed.resize(malformed.size() - 2 * sizeof(EFI_IFR_OP_HEADER));
  Publish(kMalformedGuid, malformed);

  forms = Publish(kSampleGuid, SampleFormset(false), driver);
  return EFI_SUCCESS;
}
