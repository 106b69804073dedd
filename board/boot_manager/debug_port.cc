#include "board/boot_manager/steps.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"

namespace board {
namespace {

constexpr uint16_t kDebugPort = 0xE9;

struct EFI_RSC_HANDLER_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("86212936-0E76-41C8-A03A-2AF2FC1C39E2");
  using Handler = decltype(EFI_STATUS_CODE_PROTOCOL::ReportStatusCode);

  EFI_STATUS (*Register)(Handler handler, EFI_TPL level);
  EFI_STATUS (*Unregister)(Handler handler);
};

void Print(std::string_view text) {
  for (const char character : text) hw::Out8(kDebugPort, character);
}

EFI_STATUS LogStatusCode(uint32_t type, uint32_t value, uint32_t /*instance*/,
                         const EFI_GUID* caller, const EFI_STATUS_CODE_DATA* data) {
  // The emulator's own drivers name themselves, and would fill the log.
  if (caller) return EFI_SUCCESS;
  if (data && data->Type == EFI_STATUS_CODE_STRING_DATA::kGuid) {
    const auto& string = *reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data);
    if (string.StringType == EFI_STATUS_CODE_STRING_DATA::kAscii) Print(string.Ascii);
  } else {
    Print(Format("Status code %08X %08X\n", type, value));
  }
  return EFI_SUCCESS;
}

// The router lives on under the operating system, but our code does not.
void StopLogging(EFI_EVENT, void* router) {
  static_cast<EFI_RSC_HANDLER_PROTOCOL*>(router)->Unregister(LogStatusCode);
}

}  // namespace

void RouteStatusCodes() {
  auto* router = LocateProtocol<EFI_RSC_HANDLER_PROTOCOL>();
  // The highest level asks for a direct call instead of a queued one.
  if (!router || EFI_ERROR(router->Register(LogStatusCode, TPL_HIGH_LEVEL))) return;
  static const Event on_exit =
      Event::Create(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, StopLogging, router);
}

}  // namespace board
