// The reference board with one more driver, whose forms and answers each test chooses.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "core/post/post_services.h"
#include "forms/callbacks.h"
#include "forms/defaults.h"
#include "forms/lookups.h"
#include "forms/values.h"
#include "tests/host/firmware/board_forms.h"
#include "tests/host/forms/fake_setup.h"
#include "tests/ifr_builder.h"

inline constexpr EFI_GUID kFormset = Guid("11111111-2222-3333-4444-555555555555");
inline constexpr EFI_GUID kOtherFormset = Guid("99999999-2222-3333-4444-555555555555");
inline constexpr EFI_GUID kStorage = Guid("04030201-0605-0807-090A-0B0C0D0E0FA0");

// The storages that every test driver declares.
inline constexpr EFI_VARSTORE_ID kBuffer = 1;  // "Data", 64 bytes.
inline constexpr EFI_VARSTORE_ID kEfi = 2;     // "Stored", 4 bytes.
inline constexpr EFI_VARSTORE_ID kNamed = 3;
inline constexpr uint8_t kCallback = EFI_IFR_FLAG_CALLBACK;

struct DriverCall {
  EFI_BROWSER_ACTION action;
  EFI_QUESTION_ID id;
  uint8_t type;
  EFI_IFR_TYPE_VALUE* value;
  EFI_BROWSER_ACTION_REQUEST* request;
};

class TestDriver : public EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  TestDriver();

  // The id of a text in the package that Publish registers.
  EFI_STRING_ID Text(const std::u16string& text);
  void Publish(const ifr::Code& forms, const EFI_GUID& formset = kFormset);
  void PublishPackage(const ifr::Code& opcodes);
  void Update(const ifr::Code& forms);

  EFI_HII_HANDLE handle = nullptr;
  std::vector<uint8_t> data = std::vector<uint8_t>(64);
  std::vector<EFI_BROWSER_ACTION> actions;
  std::function<EFI_STATUS(const DriverCall&)> on_callback;
  // Takes a request and gives the answer, in place of one made from `data`.
  std::function<std::u16string(const std::u16string&)> on_extract;
  EFI_STATUS route_status = EFI_SUCCESS;

 private:
  EFI_STATUS Extract(const char16_t* request, const char16_t** progress, char16_t** results);
  EFI_STATUS Route(const char16_t* configuration, const char16_t** progress);

  std::vector<std::u16string> strings_ = {u"Title", u"Help"};
};

class FormsTest : public testing::Test {
 protected:
  FormsTest();

  // Builds the database and the caches, and forgets the calls that this took.
  void EnterSetup();
  // The same for a driver with one form, which is then shown.
  void Show(const ifr::Code& statements);

  static FORM_PAGE& Page(EFI_FORM_ID form = 1, const EFI_GUID& formset = kFormset);
  static FORM_CONTROL& Question(EFI_QUESTION_ID id);
  // A user's edit.
  static EFI_STATUS Change(EFI_QUESTION_ID id, uint64_t value);
  static uint64_t Value(EFI_QUESTION_ID id) { return GetControlNumber(Question(id)); }
  static uint64_t DynamicPageCount();

  static inline std::vector<std::u16string> messages;  // "Title: text".
  EFI_HII_HANDLE board_;
  TestDriver driver_;
};
