#include "update/internet_page.h"

#include <algorithm>

#include "app/dialogs/message_box.h"
#include "app/items/navigation.h"
#include "app/items/widgets.h"
#include "app/kit/popup.h"
#include "app/per_run.h"
#include "core/hii_strings.h"
#include "generated/settings.h"
#include "generated/strings.h"
#include "platform/board_variables.h"
#include "platform/firmware_identity.h"
#include "platform/protocols/post_services.h"
#include "platform/text.h"
#include "update/browser/browser_page.h"
#include "update/net/connection.h"
#include "update/net/http.h"
#include "update/utility/choice_tile.h"
#include "update/utility/utility.h"

namespace {

constexpr PopupLayout kLayout = {.top = 204, .height = 360};
constexpr int kPromptHeight = 22;
constexpr int kFormTop = 38;
constexpr int kRowPitch = 42;
constexpr int kLabelWidth = 234;

constexpr uint8_t kHighestHostOctet = 223;  // The multicast range starts above it.
constexpr size_t kMaxRomLocationLength = 99;
constexpr uint64_t kProgressMilliseconds = 100;

enum Tag : ItemTag { kFirstFocus = 1 };

enum class Outcome { kConnectionFailed, kFileNotFound, kUpToDate };

// The ticks of the timer are only looked at between two polls of the network, never acted on in a
// notify function, so the toolkit is not entered from within itself.
struct DownloadProgress {
  void* popup = nullptr;
  Event timer;
};

struct InternetUpdate {
  Ref<ITEM_NODE> sub_page;
  TileChoice type_choice;
  ConnectionSettings settings;
  NetworkConnection connection;
  std::string server_host;
  std::string rom_location;
  bool busy = false;
  DownloadProgress progress;
};
PerRun<InternetUpdate> update;

void ShowConnectionTypePage();

// Unless the board says otherwise, it is still in the factory.
bool IsInFactoryTestMode() {
  const auto flag = ReadBoardVariable<FTMActiveFlag>();
  return !flag || flag->active == 1;
}

// The pages

void ShowInternetSubPage(const Ref<ITEM_NODE>& sub_page) {
  update->busy = false;
  const Ref<ITEM_NODE> previous = std::exchange(update->sub_page, sub_page);
  const ITEM_NODE* focus = FindItemByTag(*sub_page, kFirstFocus);
  ReturnToCurrentPage();
  ShowItemTree(sub_page.get(), focus ? focus->source.get() : nullptr);
}

void LeaveInternetUpdate() {
  update->settings.password.Clear();
  ReturnToCurrentPage();
  FreeItemTree(update->sub_page);
}

ITEM_TEMPLATE SubPage(EFI_STRING_ID title, EFI_STRING_ID prompt) {
  return PopupItem(kLayout, title)
      .OnEvent(IgnoreHotKeys)
      .OnCancel(LeaveInternetUpdate)
      .Holding({TextItem(prompt, {kBodyText, kLayout.Line(0, kPromptHeight)})});
}

// Beside the buttons, while the network keeps the user waiting.
ITEM_TEMPLATE BusyLine(EFI_STRING_ID text) {
  const int width = kLayout.width - 2 * (theme::kButtonWidth + theme::kButtonGap);
  return TextItem(text, {kBodyText, TextColor(theme::kAccent),
                         Box(kLayout.left, kLayout.buttons_top(), width, theme::kButtonHeight)})
      .State([] { return ShownIf(update->busy); });
}

void ShowBusy() {
  update->busy = true;
  UpdateItems(*update->sub_page);
  RedrawOnce();
}

void StopNetworkWithMessage(Outcome outcome) {
  if (outcome != Outcome::kUpToDate) {
    update->connection.Stop();
    ShowInternetOnline(false);
  }
  constexpr std::pair<EFI_STRING_ID, EFI_STRING_ID> kLines[] = {
      {STR_CONNECTION_FAILED, STR_CHECK_NETWORK},
      {STR_SERVER_FILE_NOT_FOUND, STR_CHECK_SERVER},
      {STR_SMILE, STR_UP_TO_DATE},
  };
  constexpr PopupLayout kSmall = {.top = 274, .height = 220};
  const auto [headline, advice] = kLines[static_cast<size_t>(outcome)];
  RedrawOnce();  // Keys that were pressed during the wait must not dismiss the message.
  ShowInternetSubPage(PopupItem(kSmall, headline)
                          .OnEvent(IgnoreHotKeys)
                          .OnCancel(LeaveInternetUpdate)
                          .Holding({
                              TextItem(advice, {kParagraph, kSmall.Rest()}),
                              LastButton(kSmall, STR_NETWORK_OK, LeaveInternetUpdate),
                          }));
}

// The download

void CallProgressPopup(PopupOperation operation, uint64_t percent = 0) {
  if (const auto* post = LocateProtocol<POST_SERVICES_PROTOCOL>()) {
    post->CallbackPopup(operation, GetHiiString(STR_DOWNLOAD_TITLE).c_str(),
                        GetHiiString(STR_DOWNLOADING_FILE).c_str(), nullptr, percent,
                        &update->progress.popup, nullptr);
  }
}

void DownloadProgressNotify() {
  if (!update->progress.timer.Check()) return;
  uint64_t total = 0;
  uint64_t received = 0;
  DownloadInterface.GetProgress(&DownloadInterface, &total, &received);
  if (total != 0) CallProgressPopup(PopupOperation::kUpdate, received * 100 / total);
}

void ShowDownloadProgress(bool open) {
  update->progress.timer = open ? Event::Timer(TimerPeriodic, kProgressMilliseconds) : Event();
  DownloadInterface.Instance->while_waiting = open ? DownloadProgressNotify : nullptr;
  CallProgressPopup(open ? PopupOperation::kOpen : PopupOperation::kClose);
}

void DownloadAndFlash() {
  ShowBusy();
  const uint8_t* image = nullptr;
  size_t size = 0;
  ReturnToCurrentPage();
  ShowDownloadProgress(true);
  const EFI_STATUS status = DownloadInterface.Download_File(
      &DownloadInterface, update->server_host.c_str(), update->rom_location.c_str(),
      /*unzip=*/true, /*copy_to_usb=*/true, &image, &size);
  ShowDownloadProgress(false);
  if (EFI_ERROR(status)) return StopNetworkWithMessage(Outcome::kFileNotFound);
  LeaveInternetUpdate();
  RedrawOnce();
  OfferDownloadedImage({image, size});
  FreePoolAndClear(DownloadInterface.Instance->Rom);
}

void ShowOfferPage(const std::string& name) {
  RedrawOnce();  // A key that was pressed during the wait is no consent.
  ShowInternetSubPage(
      SubPage(STR_OFFER_TITLE, STR_LATEST_FILE)
          .Holding({
              TextItem(Widen(name), {kTitleText, FontSize(theme::kDisplaySize),
                                     TextColor(theme::kAccent), kLayout.Line(kFormTop, 36)}),
              TextItem(STR_DOWNLOAD_QUESTION, {kParagraph, kLayout.Rest(kFormTop + 56)}),
              BusyLine(STR_DOWNLOADING),
              FirstButton(kLayout, STR_OFFER_OK, DownloadAndFlash).Tag(kFirstFocus),
              LastButton(kLayout, STR_NETWORK_CANCEL, LeaveInternetUpdate),
          }));
}

void FetchUpdateIndex() {
  const std::string path =
      Format("/pub/VORN/idx/%a/%a.idx", IsInFactoryTestMode() ? "private" : "release",
             settings::kIndexName);
  HTTP_INSTANCE* http = HttpInterface.Instance;
  if (EFI_ERROR(
          HttpInterface.GET_Idx(&HttpInterface, http, update->server_host.c_str(), path.c_str()))) {
    return StopNetworkWithMessage(Outcome::kFileNotFound);
  }
  ShowInternetOnline(true);

  const UPDATE_INDEX_ENTRY& newest = http->IdexDataptr.newest;
  if (http->IdexDataptr.count == 0 || newest.Version <= RunningFirmware().version) {
    return StopNetworkWithMessage(Outcome::kUpToDate);
  }
  std::string location = newest.ROMPath + "/" + newest.Name;
  std::ranges::replace(location, '\\', '/');
  if (location.size() > kMaxRomLocationLength || !BuildGetRequest(update->server_host, location)) {
    return StopNetworkWithMessage(Outcome::kFileNotFound);
  }
  update->rom_location = std::move(location);
  ShowOfferPage(newest.Name);
}

// The connection

void ConnectWithUserSettings() {
  CommitPendingEdit();
  ShowBusy();
  const EFI_STATUS status =
      update->connection.ConnectNetwork(update->settings, update->server_host);
  update->settings.password.Clear();
  if (EFI_ERROR(status)) return StopNetworkWithMessage(Outcome::kConnectionFailed);
  FetchUpdateIndex();
}

ITEM_TEMPLATE Label(EFI_STRING_ID text, int row) {
  return TextItem(text, {kBodyText, kLayout.Line(kFormTop + row * kRowPitch, theme::kFieldHeight),
                         Width(kLabelWidth)});
}

constexpr auto FieldBox(int row, int x = 0, int width = kLayout.width - kLabelWidth) {
  return Box(kLayout.left + kLabelWidth + x, kLayout.content_top() + kFormTop + row * kRowPitch,
             width, theme::kFieldHeight);
}

void ShowForm(ITEM_TEMPLATE form) {
  ShowInternetSubPage(form.Holding({
      BusyLine(STR_CONNECTING),
      FirstButton(kLayout, STR_NETWORK_OK, ConnectWithUserSettings),
      LastButton(kLayout, STR_NETWORK_BACK, ShowConnectionTypePage),
  }));
}

ITEM_TEMPLATE LoginField(int row) {
  return ITEM_TEMPLATE(ITEM_KIND::kEditBox, {kField, Set(Attr::kCommitOnLeave), FieldBox(row)})
      .Values([] {
        return TEXT_LIMITS_SOURCE{0, PPPOE_CONFIG_DATA::kMaxLoginLength};
      });
}

// An address as four edit boxes.
void AddAddressRow(ITEM_TEMPLATE& form, int row, EFI_STRING_ID label, EFI_IPv4_ADDRESS& address,
                   uint8_t highest_first_octet = kHighestHostOctet) {
  constexpr int kOctetWidth = 70;
  constexpr int kDotWidth = 20;
  form.Holding({Label(label, row)});
  int x = 0;
  for (uint8_t& octet : address) {
    const uint8_t highest = x == 0 ? highest_first_octet : UINT8_MAX;
    form.Holding({
        TextItem(u".",
                 {kBodyText, AlignText(Align::kCenter), FieldBox(row, x - kDotWidth, kDotWidth)})
            .OnlyIf(x != 0),
        ITEM_TEMPLATE(ITEM_KIND::kEditBox, {kNumberField, FieldBox(row, x, kOctetWidth)})
            .Values([highest] {
              return NUMERIC_RANGE_SOURCE{0, highest, 1};
            })
            .Data(BOUND_VALUE_TYPE::kInt16, [&octet] { return BoundValue::Number(octet); })
            .OnValue([&octet](const ItemEvent& event) {
              octet = static_cast<uint8_t>(event.number.value_or(octet));
            }),
    });
    x += kOctetWidth + kDotWidth;
  }
}

void SelectDhcpConnection() {
  update->settings.type = ConnectionType::kDhcp;
  ConnectWithUserSettings();
}

void SelectPppoeConnection() {
  update->settings.type = ConnectionType::kPppoe;
  update->settings.password.Clear();
  ShowForm(
      SubPage(STR_PPPOE_TITLE, STR_PPPOE_PROMPT)
          .Holding({
              Label(STR_PPPOE_ACCOUNT, 0),
              LoginField(0)
                  .Text([] { return update->settings.account; })
                  .OnValue([](const ItemEvent& event) { update->settings.account = event.text; }),
              Label(STR_PPPOE_PASSWORD, 1),
              LoginField(1)
                  .With({Set(Attr::kCommitPassword)})
                  .Data(BOUND_VALUE_TYPE::kPassword, [] { return BoundValue::Text(u""); })
                  .OnValue(
                      [](const ItemEvent& event) { update->settings.password.Assign(event.text); }),
          }));
}

void SelectFixedIpConnection() {
  update->settings.type = ConnectionType::kFixed;
  FixedAddresses& fixed = update->settings.fixed;
  ITEM_TEMPLATE form = SubPage(STR_FIXED_IP_TITLE, STR_FIXED_IP_PROMPT);
  AddAddressRow(form, 0, STR_IP_ADDRESS, fixed.station);
  AddAddressRow(form, 1, STR_SUBNET_MASK, fixed.subnet_mask, UINT8_MAX);
  AddAddressRow(form, 2, STR_DEFAULT_GATEWAY, fixed.gateway);
  AddAddressRow(form, 3, STR_DNS_SERVER, fixed.dns_server);
  ShowForm(form);
}

void ConnectionTypeNext() { update->type_choice.Confirm(); }

void ShowConnectionTypePage() {
  const auto place = [](int column) {
    constexpr int kGap = 14;
    constexpr int kWidth = (kLayout.width - 2 * kGap) / 3;
    return Box(kLayout.left + column * (kWidth + kGap), kLayout.content_top() + kFormTop, kWidth,
               TileChoice::kTileHeight);
  };
  TileChoice& choice = update->type_choice;
  choice.Clear();
  ShowInternetSubPage(
      SubPage(STR_NETWORK_CONNECTION, STR_SELECT_CONNECTION_TYPE)
          .Holding({
              choice.Tile(STR_DHCP, IMG_DHCP, SelectDhcpConnection, place(0)),
              choice.Tile(STR_PPPOE, IMG_PPPOE, SelectPppoeConnection, place(1)),
              choice.Tile(STR_FIXED_IP, IMG_FIXED_IP, SelectFixedIpConnection, place(2)),
              BusyLine(STR_CONNECTING),
              FirstButton(kLayout, STR_NEXT, ConnectionTypeNext),
              LastButton(kLayout, STR_NETWORK_CANCEL, LeaveInternetUpdate),
          }));
}

// A board variable with the attributes that it is stored under.
template <typename Layout>
struct Stored {
  Stored() {
    size_t size = sizeof value;
    whole =
        !EFI_ERROR(gRT->GetVariable(Layout::kName, &Layout::kGuid, &attributes, &size, &value)) &&
        size == sizeof value;
  }
  bool Write() const {
    return !EFI_ERROR(WriteVariable(Layout::kName, Layout::kGuid, attributes, AsBytes(value)));
  }

  Layout value = {};
  uint32_t attributes = 0;
  bool whole;
};

}  // namespace

bool EnsureNetworkStackEnabled() {
  Stored<NetworkStackVar> stack;
  Stored<SetupVariable> setup;
  // Under the compatibility module the network's legacy driver may have the device.
  const bool uefi_drives_network =
      setup.value.csm_policy.network == SetupVariable::kNetworkBootUefiFirst ||
      setup.value.csm_effective != CsmSetting::kEnabled;
  if (stack.value.enabled == 1 && uefi_drives_network) return true;
  if (!stack.whole || !setup.whole) return false;
  if (ShowMessageBoxIds(STR_ENABLE_NETWORK_TITLE, STR_ENABLE_NETWORK, ButtonLayout::kYesNo) !=
      kFirstButton) {
    return false;
  }

  stack.value.enabled = 1;
  setup.value.csm_policy.network = SetupVariable::kNetworkBootUefiFirst;
  const EnterLumoUpdate reopen = {.requested = 1};
  if (stack.Write() && setup.Write() &&
      !EFI_ERROR(WriteVariable(reopen.kName, reopen.kGuid, kStoredBootOnly, AsBytes(reopen)))) {
    gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  }
  return false;
}

void OpenInternetUpdatePage() {
  if (!EnsureNetworkStackEnabled()) return;
  update->server_host =
      IsInFactoryTestMode() ? settings::kSecondUpdateServer : settings::kUpdateServer;
  ShowConnectionTypePage();
  if (update->connection.connected()) {
    ShowBusy();
    FetchUpdateIndex();
  }
}
