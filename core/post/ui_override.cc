#include "core/post/ui_override.h"

#include <vector>

#include "core/boot/options.h"
#include "core/hii_strings.h"
#include "core/languages.h"
#include "core/post/post_screen.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/consoles.h"
#include "core/state.h"
#include "platform/firmware.h"

namespace {

using Datum = POST_UI_OVERRIDE_PROTOCOL::Datum;
using Language = POST_UI_OVERRIDE_PROTOCOL::Language;

POST_UI_OVERRIDE_PROTOCOL* ui = nullptr;

// The language list in the form that another driver can read.
std::vector<Language> languages;
const Language* first_language = nullptr;
size_t language_count = 0;

void RefreshLanguages() {
  languages.clear();
  for (const LANGUAGE_ENTRY& entry : Languages) {
    languages.push_back(
        {entry.code.c_str(), entry.wide_code.c_str(), entry.name.c_str(), entry.name_id});
  }
  first_language = languages.data();
  language_count = languages.size();
}

struct SharedDatum {
  Datum datum;
  void* first;
  void* second;
};

constexpr SharedDatum kSharedData[] = {
    {Datum::kHiiHandle, static_cast<void*>(&EngineHiiHandle), nullptr},
    {Datum::kLanguageList, static_cast<void*>(&first_language), &language_count},
    {Datum::kGraphicsOutput, static_cast<void*>(&EngineGraphicsOutput), nullptr},
    {Datum::kEngineState, nullptr, &EngineState},
    {Datum::kQuietBoot, nullptr, &QuietBootMode},
    {Datum::kPowerOnFlags, nullptr, &PowerOnFlags},
    {Datum::kBootDisabledMarker, nullptr, &BootDisabledMarker},
    {Datum::kDriverDisabledMarker, nullptr, &DriverDisabledMarker},
    {Datum::kBootLogoTable, nullptr, static_cast<void*>(&PublishedBootLogoTable)},
    {Datum::kBootLogoTableKey, nullptr, &BootLogoTableKey},
};

}  // namespace

POST_UI_OVERRIDE_PROTOCOL* BindPostUiOverride() {
  if (ui == nullptr) ui = LocateProtocol<POST_UI_OVERRIDE_PROTOCOL>();
  if (ui == nullptr) return nullptr;

  RefreshLanguages();
  EFI_STATUS last_status = EFI_SUCCESS;
  for (const SharedDatum& shared : kSharedData) {
    last_status = ui->ExchangeData(shared.datum, true, shared.first, shared.second);
  }
  ui->Initialize(gImageHandle, gST);
  return EFI_ERROR(last_status) ? nullptr : ui;
}
