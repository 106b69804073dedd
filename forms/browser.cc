#include "forms/browser.h"

#include <algorithm>

#include "core/boot/legacy_order.h"
#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "core/post/post_screen.h"
#include "core/post/post_services.h"
#include "core/sign_on.h"
#include "core/state.h"
#include "core/variables/cache.h"
#include "forms/build.h"
#include "forms/changes.h"
#include "forms/config_routing.h"
#include "forms/driver_call.h"
#include "forms/front_end.h"
#include "forms/parser.h"
#include "forms/values.h"
#include "platform/firmware.h"
#include "platform/uefi/console.h"

std::vector<EFI_HII_HANDLE> SendFormHandles;
std::optional<EFI_GUID> SendFormFormSetGuid;

namespace {

// Keeps the handles that have forms, provided that one of them has a formset to show.
bool SelectFormHandles(std::span<const EFI_HII_HANDLE> handles) {
  bool has_listed_page = false;
  for (EFI_HII_HANDLE handle : handles) {
    const std::optional<FORM_HANDLE_ITEM> item = ExportFormPackage(handle);
    if (!item) continue;
    SendFormHandles.push_back(handle);
    const IfrOpcode formset = item->FormsetOpcode();
    has_listed_page |= IsRequestedFormset(formset) &&
                       (formset.Find(EFI_IFR_FORM_OP) || formset.Find(EFI_IFR_FORM_MAP_OP));
  }
  return has_listed_page;
}

EFI_STATUS ShowSelectedForms() {
  if (!IsPostScreenPrepared()) {
    SetupPostScreen();
    SetupPostGraphics();
  }
  if (!WorkingVariableCache.exists()) {
    FreeVariableStoreCopy();
    LoadVariableCache();
  }

  const EFI_TPL caller_level = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(TPL_APPLICATION);
  FillSignOnStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);

  const bool entry_requested = SetupEntryRequested;
  StopHotKeyTimer();
  const EFI_STATUS status = FrontEnd().run_setup();
  SetupEntryRequested = entry_requested;

  DropFormNotifications();
  FreeVariableStoreCopy();
  gBS->RaiseTPL(caller_level);
  return status;
}

EFI_STATUS SendForm(const EFI_FORM_BROWSER2_PROTOCOL* /*self*/, EFI_HII_HANDLE* handles,
                    size_t handle_count, const EFI_GUID* formset_guid, EFI_FORM_ID /*form_id*/,
                    const EFI_SCREEN_DESCRIPTOR* /*screen*/,
                    EFI_BROWSER_ACTION_REQUEST* /*request*/) {
  if (GraphicalSetupActive || TextSetupActive || !SendFormHandles.empty()) {
    uint8_t choice = 0;
    PostServices.MessageBox(u"SendForm Unsupported",
                            u"SendForm Not suppored Nestedly or from Valid Setup Context!",
                            ButtonLayout::kOk, &choice);
    return EFI_UNSUPPORTED;
  }
  if (!handles || handle_count == 0) return EFI_INVALID_PARAMETER;

  if (formset_guid) SendFormFormSetGuid = *formset_guid;
  const EFI_STATUS status =
      SelectFormHandles({handles, handle_count}) ? ShowSelectedForms() : EFI_NOT_FOUND;
  SendFormHandles.clear();
  SendFormFormSetGuid.reset();
  return status;
}

// Of several storages with one GUID and name, the calling driver's own is meant.
std::optional<VariableNumber> FindNamedStorage(const EFI_GUID& guid, const char16_t* name,
                                               EFI_HII_HANDLE caller) {
  std::optional<VariableNumber> found;
  for (VariableNumber number = 0; number < FormVariableTable.size(); ++number) {
    const FORM_VARIABLE& variable = FormVariableTable[number];
    if (variable.guid != guid || (variable.flags & VAR_PRIVATE)) continue;
    // A name/value storage has no name of its own.
    if (name ? variable.Name() != name : !(variable.flags & VAR_NAME_VALUE)) continue;
    if (variable.hii_handle == caller) return number;
    found = number;
  }
  return found;
}

std::optional<VariableNumber> FindStorageOfCall(const CallbackContext& call) {
  if (call.variable()) return call.variable();
  const auto buffer = std::ranges::find_if(FormVariableTable, [&](const FORM_VARIABLE& variable) {
    return variable.hii_handle == call.handle() &&
           !(variable.flags & (VAR_EFI | VAR_NAME_VALUE | VAR_PRIVATE));
  });
  if (buffer == FormVariableTable.end()) return std::nullopt;
  return buffer - FormVariableTable.begin();
}

EFI_STATUS RetrieveBlock(const std::u16string& header, ByteSpan block, size_t& results_size,
                         char16_t* results) {
  std::u16string request = header;
  AppendOffsetWidth(request, 0, block.size());
  char16_t* config = nullptr;
  const char16_t* progress = nullptr;
  const EFI_STATUS status = Hii.routing->BlockToConfig(Hii.routing, request.c_str(), block.data(),
                                                       block.size(), &config, &progress);
  if (EFI_ERROR(status)) return status;
  const PoolPtr<char16_t> owner(config);

  const std::u16string_view answer(config);
  const std::u16string_view body = answer.substr(std::min(header.size() + 1, answer.size()));
  const size_t needed = (body.size() + 1) * sizeof(char16_t);
  if (std::exchange(results_size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  *std::ranges::copy(body, results).out = u'\0';
  return EFI_SUCCESS;
}

EFI_STATUS ChangeBlock(const std::u16string& header, VariableNumber number, MutableByteSpan block,
                       const char16_t* elements) {
  if (number == kVarLegacyDevOrder && !CurrentLegacyGroup()) return EFI_NOT_FOUND;
  const std::u16string response = header + u'&' + elements;
  size_t size = block.size();
  const char16_t* progress = nullptr;
  const EFI_STATUS status =
      Hii.routing->ConfigToBlock(Hii.routing, response.c_str(), block.data(), &size, &progress);
  return EFI_ERROR(status) ? status : UpdateVariableCacheValue(number, 0, block);
}

EFI_STATUS BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* /*self*/, size_t* results_size,
                           char16_t* results, bool retrieve, const EFI_GUID* guid,
                           const char16_t* name) {
  const CallbackContext* call = CallbackContext::Current();
  if (!call) return EFI_UNSUPPORTED;
  if (!results_size || (!results && (*results_size != 0 || !retrieve)))
    return EFI_INVALID_PARAMETER;

  const std::optional<VariableNumber> number =
      guid ? FindNamedStorage(*guid, name, call->handle()) : FindStorageOfCall(*call);
  if (!number) return EFI_NOT_FOUND;
  const FORM_VARIABLE& variable = FormVariableTable[*number];
  if (variable.flags & VAR_EFI) return EFI_INVALID_PARAMETER;
  if (variable.flags & VAR_NAME_VALUE) return EFI_UNSUPPORTED;

  Buffer block = GetVariableCacheBuffer(*number);
  if (block.empty()) return EFI_NOT_FOUND;
  // Only defaults may have filled the cached value, which then ends with the last of them.
  if (block.size() < variable.size && !ResizePoolBuffer(block, variable.size))
    return EFI_OUT_OF_RESOURCES;

  std::u16string header;
  if (const EFI_STATUS status = BuildConfigHeader(variable, header); EFI_ERROR(status))
    return status;
  return retrieve ? RetrieveBlock(header, block.bytes(), *results_size, results)
                  : ChangeBlock(header, *number, block.bytes(), results);
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL FormBrowser2 = {SendForm, BrowserCallback};

void RemoveFormBrowser2() {
  for (EFI_HANDLE handle : LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>()) {
    UninstallProtocol(handle, HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handle));
  }
}
