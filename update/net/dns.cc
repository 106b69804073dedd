// The resolver: one query to one server, over the firmware's UDP driver.

#include "generated/settings.h"
#include "update/net/dns_message.h"
#include "update/net/transport.h"

namespace {

constexpr uint16_t kDnsPort = 53;
constexpr uint8_t kTimeToLive = 64;
constexpr uint64_t kPatienceMilliseconds = 10'000;
constexpr size_t kMaxResponseSize = 512;

void DumpBytes(const char* title, ByteSpan bytes) {
  std::string line = title;
  for (const uint8_t byte : bytes) line += Format("%x ", byte);
  DebugPrint("%a\n", line);
}

}  // namespace

class DNS_INSTANCE {
 public:
  DNS_INSTANCE(EFI_HANDLE agent, EFI_IPv4_ADDRESS subnet_mask)
      : agent_(agent),
        subnet_mask_(subnet_mask),
        session_{DnsLocalAddress, 0, DnsServerAddress, kDnsPort} {}

  EFI_STATUS Connect(EFI_HANDLE device, const ADDRESS_RECORD* routes) {
    DebugPrint("DNS Connect start\nOpen UDP4 Protocol\nDeviceHandle=%x\n", device);
    EFI_STATUS status =
        udp_.Open(device, agent_,
                  {"Locate Udp4 Binding Protocol Fail\n", "Create Udp Instance Fail\n",
                   "Open Udp Protocol Fail Status = %r\n"});
    if (EFI_ERROR(status)) return Reported(status, "Open Udp4 Protocol Fail\n");
    status = Udp4Configure();
    if (EFI_ERROR(status)) {
      return Reported(status, "UDP Configure Fail\nConfigure UDP4 Instance Fail\n");
    }
    return Reported(udp_.AddRoutes(RoutesOf(routes)),
                    "Udp Add Route Fail, Status = %r\nDNS add route table fail\n");
  }

  EFI_STATUS Resolve(const char* caller, std::string_view host) {
    const auto transaction = static_cast<uint16_t>(GetTimeBasedRandom());
    DebugPrint("%a TransactionID = %X\n", caller, transaction);
    std::optional<std::vector<uint8_t>> query = BuildDnsQuery(transaction, host);
    if (!query || !udp_) return EFI_INVALID_PARAMETER;
    if (const EFI_STATUS status = DNSTransmit(*query); EFI_ERROR(status)) {
      return Reported(status, "DNSTransmit Fail\n");
    }

    DebugPrint("DNS Receive\n");
    std::vector<uint8_t> response;
    if (const EFI_STATUS status = UDPReceive(response); EFI_ERROR(status)) {
      return Reported(status, "DNS Receive Fail: %r\n");
    }
    const std::optional<EFI_IPv4_ADDRESS> address = DNSParseResponse(*query, response);
    if (!address) return VORN_DNS_PROTOCOL::kUnusableAnswer;
    RemoteIP = *address;
    DebugPrint("RemoteIP = %a\n", AddressText(RemoteIP));
    return EFI_SUCCESS;
  }

 private:
  EFI_STATUS Udp4Configure() {
    DebugPrint("Configure UDP4 Instance\nSubnetMask = %a \n", AddressText(subnet_mask_));
    EFI_UDP4_CONFIG_DATA config = {
        .AcceptBroadcast = true,
        .AllowDuplicatePort = true,
        .TimeToLive = kTimeToLive,
        .StationAddress = session_.SourceAddress,
        .SubnetMask = subnet_mask_,
        .RemoteAddress = session_.DestinationAddress,
        .RemotePort = kDnsPort,
    };
    if (const EFI_STATUS status = udp_->Configure(udp_.get(), &config); EFI_ERROR(status)) {
      return status;
    }
    udp_->GetModeData(udp_.get(), &config, nullptr, nullptr, nullptr);
    session_.SourcePort = config.StationPort;
    DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", config.StationPort);
    return EFI_SUCCESS;
  }

  // The token is off the driver's queue when this returns, whatever the result.
  template <typename Data>
  EFI_STATUS Run(EFI_STATUS (*start)(EFI_UDP4_PROTOCOL*, NetworkToken<Data>*), Data& data) {
    Completion completion;
    NetworkToken<Data> token = {completion.Arm(), EFI_NOT_READY, data};
    if (const EFI_STATUS status = start(udp_.get(), &token); EFI_ERROR(status)) return status;
    const bool ended = PollUntil(kPatienceMilliseconds, [&] {
      udp_->Poll(udp_.get());
      return completion.done();
    });
    if (!ended) udp_->Cancel(udp_.get(), &token);
    data = token.Packet;
    return ended ? token.Status : EFI_TIMEOUT;
  }

  EFI_STATUS DNSTransmit(MutableByteSpan query) {
    DumpBytes("DNS TransferData = ", query);
    const auto size = static_cast<uint32_t>(query.size());
    EFI_UDP4_TRANSMIT_DATA datagram = {&session_, nullptr, size, 1, {{size, query.data()}}};
    EFI_UDP4_TRANSMIT_DATA* packet = &datagram;
    return Run(udp_->Transmit, packet);
  }

  EFI_STATUS UDPReceive(std::vector<uint8_t>& response) {
    EFI_UDP4_RECEIVE_DATA* packet = nullptr;
    if (const EFI_STATUS status = Run(udp_->Receive, packet); EFI_ERROR(status)) return status;
    if (!packet) return EFI_DEVICE_ERROR;
    if (packet->FragmentCount > 0) {
      const NetworkFragment& first = packet->FragmentTable[0];
      response.resize(std::min<size_t>(first.FragmentLength, kMaxResponseSize));
      CopyBytes(response,
                {static_cast<const uint8_t*>(first.FragmentBuffer), first.FragmentLength});
    }
    gBS->SignalEvent(packet->RecycleSignal);
    DebugPrint("RxData size = %d\n", response.size());
    DumpBytes("RxData = ", response);
    return EFI_SUCCESS;
  }

  EFI_HANDLE agent_;
  EFI_IPv4_ADDRESS subnet_mask_;
  EFI_UDP4_SESSION_DATA session_;
  Child<EFI_UDP4_PROTOCOL> udp_;
};

namespace {

std::unique_ptr<DNS_INSTANCE> current;

EFI_STATUS DNSDeviceHandle(VORN_DNS_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_UDP4_PROTOCOL::kServiceBinding, "DNS : Locate Handle Buffer = %r\n", count,
                     handles);
}

EFI_STATUS DNSInit(VORN_DNS_PROTOCOL* self, DNS_INSTANCE** instance, EFI_IPv4_ADDRESS subnet_mask) {
  DebugPrint("DNS Init Start\n");
  current = std::make_unique<DNS_INSTANCE>(self->ImageHandle, subnet_mask);
  *instance = current.get();
  return EFI_SUCCESS;
}

EFI_STATUS DNSConnect(VORN_DNS_PROTOCOL*, EFI_HANDLE device, const ADDRESS_RECORD* routes,
                      DNS_INSTANCE* instance) {
  return device ? instance->Connect(device, routes) : EFI_ABORTED;
}

EFI_STATUS DNS_GetIPbyName(VORN_DNS_PROTOCOL*, DNS_INSTANCE* instance, const char* host) {
  return instance->Resolve("DNS_GetIPbyName", host);
}

EFI_STATUS DNS_GetIdxIPbyName(VORN_DNS_PROTOCOL*, DNS_INSTANCE* instance) {
  return instance->Resolve("DNS_GetIdxIPbyName", settings::kIndexServer);
}

}  // namespace

VORN_DNS_PROTOCOL DnsInterface = {
    .DNSDeviceHandle = DNSDeviceHandle,
    .DNSInit = DNSInit,
    .DNSConnect = DNSConnect,
    .GetIPbyName = DNS_GetIPbyName,
    .GetIdxIPbyName = DNS_GetIdxIPbyName,
};
