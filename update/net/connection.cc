#include "update/net/connection.h"

#include <algorithm>

#include "generated/settings.h"
#include "update/net/http.h"

namespace {

constexpr int kRetriesWithPublicResolver = 2;
// On a point-to-point link every other address lies behind the peer.
constexpr EFI_IPv4_ADDRESS kHostMask = {255, 255, 255, 255};

EFI_HANDLE install_handle;

template <typename Protocol>
EFI_STATUS InstallAndOpen(Protocol& interface) {
  if constexpr (requires { interface.ImageHandle; }) interface.ImageHandle = gImageHandle;
  if (HasProtocol(install_handle, Protocol::kGuid)) return EFI_SUCCESS;
  if (const EFI_STATUS status = InstallProtocol(install_handle, &interface); EFI_ERROR(status)) {
    return status;
  }
  if constexpr (requires { interface.ControllerHandle; })
    interface.ControllerHandle = install_handle;
  void* opened = nullptr;
  return gBS->OpenProtocol(install_handle, &Protocol::kGuid, &opened, gImageHandle, install_handle,
                           EFI_OPEN_PROTOCOL_BY_DRIVER);
}

template <typename Protocol>
std::vector<EFI_HANDLE> DevicesOf(Protocol& interface,
                                  EFI_STATUS (*list)(Protocol*, size_t*, EFI_HANDLE**)) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(list(&interface, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

EFI_IPv4_ADDRESS PublicResolver() {
  EFI_IPv4_ADDRESS address = {};
  HttpInterface.StrToIp4(settings::kPublicResolver, &address);
  return address;
}

// PPP carries bytes: each character gives its low one.
void CopyLogin(std::span<char> field, std::u16string_view text) {
  std::ranges::transform(text.substr(0, PPPOE_CONFIG_DATA::kMaxLoginLength), field.begin(),
                         [](char16_t character) { return static_cast<char>(character); });
}

}  // namespace

EFI_STATUS InstallNetworkProtocols() {
  for (const EFI_STATUS status :
       {InstallAndOpen(DnsInterface), InstallAndOpen(HttpInterface), InstallAndOpen(PppoeInterface),
        InstallAndOpen(CableInterface), InstallAndOpen(DownloadInterface)}) {
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

EFI_STATUS NetworkConnection::ConnectNetwork(const ConnectionSettings& settings,
                                             const std::string& server) {
  Stop();
  EFI_STATUS status = InstallNetworkProtocols();
  if (EFI_ERROR(status)) return status;
  if (settings.type == ConnectionType::kFixed) {
    status = ConnectWithFixedAddresses(settings.fixed, server);
  } else {
    status = settings.type == ConnectionType::kPppoe ? StartPppoe(settings) : StartDhcp();
    if (!EFI_ERROR(status)) status = ReachServer(server);
  }
  connected_ = status == EFI_SUCCESS;
  if (!connected_) Stop();
  return status;
}

void NetworkConnection::Stop() {
  if (std::exchange(connected_, false)) {
    HttpInterface.Instance->Abort();  // While there is still a link to tell the server on.
    CableInterface.Stop(&CableInterface);
  }
  if (pppoe_) PppoeInterface.Stop(&PppoeInterface, std::exchange(pppoe_, nullptr));
}

// The first device; on a board with exactly two, the second when that fails.
template <typename Attempt>
EFI_STATUS NetworkConnection::OnEitherDevice(size_t device_count, Attempt attempt) {
  if (device_count == 0) return EFI_NOT_FOUND;
  interface_index_ = 0;
  const EFI_STATUS status = attempt();
  if (!EFI_ERROR(status) || device_count != 2) return status;
  interface_index_ = 1;
  return attempt();
}

EFI_STATUS NetworkConnection::StartDhcp() {
  const std::vector<EFI_HANDLE> devices = DevicesOf(CableInterface, CableInterface.DeviceHandle);
  dns_server_ = PublicResolver();
  return OnEitherDevice(devices.size(), [&] {
    return CableInterface.Start(&CableInterface, devices[interface_index_], &addresses_);
  });
}

EFI_STATUS NetworkConnection::StartPppoe(const ConnectionSettings& settings) {
  const std::vector<EFI_HANDLE> devices = DevicesOf(PppoeInterface, PppoeInterface.DeviceHandle);
  PPPOE_CONFIG_DATA config = {};
  CopyLogin(config.Login_Name, settings.account);
  CopyLogin(config.Login_Password, settings.password.view());
  const EFI_STATUS status =
      OnEitherDevice(devices.size(), [&] { return DialPppoe(devices[interface_index_], config); });
  Wipe(AsWritableBytes(config));
  return status;
}

EFI_STATUS NetworkConnection::DialPppoe(EFI_HANDLE device, const PPPOE_CONFIG_DATA& config) {
  Stop();
  addresses_ = {.SubnetMask = kHostMask};
  EFI_STATUS status = PppoeInterface.PPPOEInit(&PppoeInterface, device, &pppoe_, &config);
  if (!EFI_ERROR(status)) status = PppoeInterface.Discovery(&PppoeInterface, pppoe_);
  if (!EFI_ERROR(status)) {
    status =
        PppoeInterface.Session(&PppoeInterface, pppoe_, &addresses_.StationAddress, &dns_server_);
  }
  return status;
}

EFI_STATUS NetworkConnection::ConnectWithFixedAddresses(const FixedAddresses& fixed,
                                                        const std::string& server) {
  // Current firmware has no IP4 Config protocol, but its IP driver sits on the same devices.
  size_t device_count = LocateHandles<EFI_IP4_CONFIG_PROTOCOL>().size();
  if (device_count == 0) device_count = LocateHandles(EFI_IP4_PROTOCOL::kServiceBinding).size();
  if (device_count == 0) {
    return Reported(EFI_NOT_FOUND, "Locate Handle Buffer support Ip4 Config = %r\n");
  }

  fixed_route_ = {.GatewayAddress = fixed.gateway};
  addresses_ = {fixed.station, fixed.subnet_mask, 1, &fixed_route_};
  dns_server_ = fixed.dns_server;
  return OnEitherDevice(device_count, [&] { return ReachServer(server); });
}

EFI_STATUS NetworkConnection::ReachServer(const std::string& server) {
  EFI_STATUS status = ResolveServer(server);
  if (EFI_ERROR(status)) return status;

  const std::vector<EFI_HANDLE> devices = DevicesOf(HttpInterface, HttpInterface.DeviceHandle);
  if (interface_index_ >= devices.size()) return EFI_NOT_FOUND;
  HTTP_INSTANCE* http = nullptr;
  status = HttpInterface.HTTPInit(&HttpInterface, &http, addresses_.StationAddress,
                                  addresses_.SubnetMask);
  return EFI_ERROR(status) ? status
                           : HttpInterface.HTTPConnect(&HttpInterface, devices[interface_index_],
                                                       &addresses_, http);
}

// An unusable answer is no failure: the address that was resolved last is tried then.
EFI_STATUS NetworkConnection::ResolveServer(const std::string& server) {
  const std::vector<EFI_HANDLE> devices = DevicesOf(DnsInterface, DnsInterface.DNSDeviceHandle);
  if (interface_index_ >= devices.size()) return EFI_NOT_FOUND;

  DnsLocalAddress = addresses_.StationAddress;
  DnsServerAddress = dns_server_;
  for (int retries = 0;; ++retries) {
    DNS_INSTANCE* dns = nullptr;
    EFI_STATUS status = DnsInterface.DNSInit(&DnsInterface, &dns, addresses_.SubnetMask);
    if (!EFI_ERROR(status)) {
      status = DnsInterface.DNSConnect(&DnsInterface, devices[interface_index_], &addresses_, dns);
    }
    if (!EFI_ERROR(status)) status = DnsInterface.GetIPbyName(&DnsInterface, dns, server.c_str());
    if (status != EFI_TIMEOUT || retries == kRetriesWithPublicResolver) return status;
    DnsServerAddress = PublicResolver();
  }
}
