// A driver whose first form links to forms of 100 and of 400 rows in turn. There are several of
// each, because setup builds a form's rows only once.

#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/variable.h"
#include "tests/package_builder.h"

namespace {

using namespace ifr;

constexpr EFI_GUID kFormsetGuid = Guid("5E1D7C34-08B6-4F92-A3D1-6C47B9E0285F");
constexpr uint16_t kShortForm = 100;
constexpr uint16_t kLongForm = 400;
// Even turns of the loop in Forms give a short form and odd ones a long form, so there are six of
// each.
constexpr int kFormCount = 12;
constexpr EFI_FORM_ID kFirstForm = 1;
constexpr EFI_VARSTORE_ID kStorage = 1;

// These follow the order of the strings in Texts, so a string put in or moved there needs the same
// change here. The prompts come last because their number depends on kLongForm.
enum : EFI_STRING_ID { kShortLink = kHelp + 1, kLongLink, kOff, kOn, kFirstPrompt };

std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts = {u"Long Forms", u"A line of help.", u"100 rows",
                                       u"400 rows",   u"Disabled",        u"Enabled"};
  for (int row = 1; row <= kLongForm; ++row) texts.push_back(Format(u"Setting number %d", row));
  return texts;
}

EFI_QUESTION_ID NewQuestionId() {
  // The count runs on across all forms, so no two questions share a number. The 12 links and 3000
  // rows need 3012, which fits in 16 bits.
  static EFI_QUESTION_ID last = 0;
  return ++last;
}

// Drop-down lists, with a check box for every fourth row.
Code Rows(uint16_t count) {
  const Code options = Option<uint8_t>(0, 0, kOff) + Option<uint8_t>(1, 0, kOn);
  Code rows;
  for (uint16_t row = 0; row < count; ++row) {
    // Row n is kept in byte n of the storage and has prompt n + 1. The forms therefore share their
    // settings: row 5 of each one is the same byte.
    const Header header = {NewQuestionId(), kStorage, row, 0, EFI_STRING_ID(kFirstPrompt + row)};
    rows = std::move(rows) + (row % 4 == 3 ? Checkbox(header) : Scope(OneOf8(header), options));
  }
  return rows;
}

Code Forms() {
  Code links, forms;
  for (int i = 0; i < kFormCount; ++i) {
    // The linked forms get the numbers 2 to 13, after the first form's 1.
    const EFI_FORM_ID id = kFirstForm + 1 + i;
    const bool is_long = i % 2 != 0;
    links = links + Link(id, {.id = NewQuestionId(), .prompt = is_long ? kLongLink : kShortLink});
    forms = forms + Form(id, Rows(is_long ? kLongForm : kShortForm));
  }
  return Formset(kFormsetGuid, EfiStorage(kStorage, kFormsetGuid, kLongForm, "LongForms") +
                                   Form(kFirstForm, links) + forms);
}

}  // namespace

EFI_STATUS DriverMain(EFI_HANDLE image) {
  // One byte for each row of a long form, the size that the storage declares. Zero is the value of
  // "Disabled".
  constexpr uint8_t kValues[kLongForm] = {};
  WriteVariable(u"LongForms", kFormsetGuid, kStoredRuntime, BytesOf(kValues));
  const Code list =
      PackageList(kFormsetGuid, StringPackage(Texts()) + Package(EFI_HII_PACKAGE_FORMS, Forms()));
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  EFI_HII_HANDLE handle = nullptr;
  return database->NewPackageList(database, AsList(list), image, &handle);
}
