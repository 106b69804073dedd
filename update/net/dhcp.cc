// An address from a DHCP server, through the firmware's DHCP driver.

#include "update/net/transport.h"

namespace {

constexpr uint64_t kPatienceMilliseconds = 11'000;
constexpr size_t kPauseMicroseconds = 10'000;

// Option 55 asks for the subnet mask (1), the router (3) and the name server (6).
constexpr uint8_t kParameterRequestList[] = {55, 3, 1, 3, 6};

EFI_STATUS CableDeviceHandle(VORN_CABLE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_DHCP4_PROTOCOL::kServiceBinding,
                     "Locate Handle Buffer support Ip4 Config2 = %r\n", count, handles);
}

EFI_STATUS RunExchange(EFI_DHCP4_PROTOCOL& dhcp, EFI_DHCP4_CONFIG_DATA config) {
  const uint8_t* const options[] = {kParameterRequestList};
  config.OptionCount = std::size(options);
  config.OptionList = options;
  if (const EFI_STATUS status = dhcp.Configure(&dhcp, &config); EFI_ERROR(status)) {
    return Reported(status, "Cable_Init DHCP configurature fail -%r!\n");
  }

  Completion completion;
  // Without an event the driver would block for as long as it likes.
  if (!completion.Arm()) {
    return Reported(EFI_OUT_OF_RESOURCES, "Cable_Init create event fail -%r!\n");
  }
  if (const EFI_STATUS status = dhcp.Start(&dhcp, completion.Arm()); EFI_ERROR(status)) {
    return Reported(status, "Cable_Init start fail -%r!\n");
  }
  const bool ended = PollUntil(kPatienceMilliseconds, [&] {
    gBS->Stall(kPauseMicroseconds);
    return completion.done();
  });
  if (ended) return EFI_SUCCESS;
  dhcp.Stop(&dhcp);  // It still holds the event.
  return Reported(EFI_TIMEOUT, "Cable_Init timeout fail -%r!\n");
}

EFI_STATUS Cable_Init(VORN_CABLE_PROTOCOL* self, EFI_HANDLE device, ADDRESS_RECORD* record) {
  if (!self || !device || !record) {
    return Reported(EFI_INVALID_PARAMETER, "Cable_Init invalid parameters!\n");
  }

  constexpr const char* kNoChild = "Cable_Init create service child fail -%r!\n";
  Child<EFI_DHCP4_PROTOCOL> dhcp;
  EFI_STATUS status = dhcp.Open(device, self->ImageHandle,
                                {kNoChild, kNoChild, "Cable_Init open protocol fail -%r!\n"});
  if (EFI_ERROR(status)) return status;

  EFI_DHCP4_MODE_DATA mode = {};
  dhcp->GetModeData(dhcp.get(), &mode);
  if (mode.State == Dhcp4Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
  } else {
    status = RunExchange(*dhcp.get(), mode.ConfigData);
    if (EFI_ERROR(status)) return status;
    dhcp->GetModeData(dhcp.get(), &mode);
    if (mode.State != Dhcp4Bound) return Reported(EFI_NO_MAPPING, "Cable_Init start fail -%r!\n");
  }

  static EFI_IP4_ROUTE_TABLE default_route;
  default_route = {.GatewayAddress = mode.RouterAddress};
  *record = {mode.ClientAddress, mode.SubnetMask, 1, &default_route};
  DebugPrint("Cable_Init start success:\n    %a\n    %a\n    %a\n", AddressText(mode.ClientAddress),
             AddressText(mode.SubnetMask), AddressText(mode.RouterAddress));
  return EFI_SUCCESS;
}

}  // namespace

VORN_CABLE_PROTOCOL CableInterface = {
    .DeviceHandle = CableDeviceHandle,
    .Start = Cable_Init,
    .Stop = [](VORN_CABLE_PROTOCOL*) { return EFI_SUCCESS; },
};
