#include "platform/debug.h"

#include "platform/firmware.h"
#include "platform/hardware.h"

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, uint32_t instance,
                            const EFI_STATUS_CODE_DATA* data) {
  const auto* channel = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  return channel ? channel->ReportStatusCode(type, value, instance, nullptr, data)
                 : EFI_UNSUPPORTED;
}

void DebugWrite(const char* text) {
  using Data = EFI_STATUS_CODE_STRING_DATA;
  const Data data = {
      .DataHeader = {sizeof(EFI_STATUS_CODE_DATA), sizeof(Data) - sizeof(EFI_STATUS_CODE_DATA),
                     Data::kGuid},
      .StringType = Data::kAscii,
      .Ascii = text,
  };
  ReportStatusCode(EFI_DEBUG_CODE, 0, 0, &data.DataHeader);
}

void Panic(const char* reason) {
  DebugWrite("Stopped: ");
  DebugWrite(reason);
  DebugWrite("\n");
  hw::Halt();
}
