#include "update/net/transport.h"

#include <algorithm>

#include "platform/text.h"

EFI_STATUS ListDevices(const EFI_GUID& binding, const char* failure, size_t* count,
                       EFI_HANDLE** handles) {
  return Reported(gBS->LocateHandleBuffer(ByProtocol, &binding, nullptr, count, handles), failure);
}

EFI_STATUS Reported(EFI_STATUS status, const char* failure) {
  if (EFI_ERROR(status)) DebugPrint(failure, status);
  return status;
}

std::string AddressText(const EFI_IPv4_ADDRESS& address) {
  return Format("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
}

std::optional<EFI_IPv4_ADDRESS> ParseIp4Address(std::u16string_view text) {
  constexpr std::u16string_view kWhiteSpace = u" \t\r\n";
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  text = text.substr(0, text.find_first_of(kWhiteSpace));
  if (std::ranges::count(text, '.') != 3) return std::nullopt;

  EFI_IPv4_ADDRESS address;
  for (uint8_t& octet : address) {
    const std::u16string_view digits = text.substr(0, text.find('.'));
    const std::optional<uint64_t> value = ParseUnsigned(digits);
    if (!value || *value > UINT8_MAX) return std::nullopt;
    octet = static_cast<uint8_t>(*value);
    text.remove_prefix(std::min(digits.size() + 1, text.size()));
  }
  return address;
}

uint32_t GetTimeBasedRandom() {
  EFI_TIME now = {};
  gRT->GetTime(&now, nullptr);
  const uint32_t clock = (0xFFu - now.Hour) << 24 | now.Day << 16 | now.Minute << 8 | now.Second;
  return clock ^ now.Year << 7 ^ now.Nanosecond;
}

EFI_STATUS ServiceChild::Open(EFI_HANDLE device, EFI_HANDLE agent, const ChildFailures& failures) {
  Destroy();
  agent_ = agent;
  binding_ = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(HandleProtocol(device, binding_guid_));
  if (!binding_) return Reported(EFI_UNSUPPORTED, failures.no_binding);

  EFI_HANDLE handle = nullptr;
  EFI_STATUS status = binding_->CreateChild(binding_, &handle);
  if (EFI_ERROR(status) || !handle) {
    return Reported(EFI_ERROR(status) ? status : EFI_LOAD_ERROR, failures.not_created);
  }
  handle_ = handle;

  void* interface = nullptr;
  status = gBS->OpenProtocol(handle, &protocol_guid_, &interface, agent, handle,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (EFI_ERROR(status) || !interface) {
    return Reported(EFI_ERROR(status) ? status : EFI_LOAD_ERROR, failures.not_opened);
  }
  interface_ = interface;
  return EFI_SUCCESS;
}

void ServiceChild::Destroy() {
  if (std::exchange(interface_, nullptr)) {
    gBS->CloseProtocol(handle_, &protocol_guid_, agent_, handle_);
  }
  if (handle_) binding_->DestroyChild(binding_, std::exchange(handle_, nullptr));
}

Completion::Completion()
    : event_(Event::Create(
          EVT_NOTIFY_SIGNAL, TPL_CALLBACK,
          [](EFI_EVENT, void* self) { static_cast<Completion*>(self)->done_ = true; }, this)) {}
