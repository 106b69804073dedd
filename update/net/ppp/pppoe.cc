// PPPoE on one network device. Frames and ticks reach the client at TPL_CALLBACK, so that it keeps
// answering the peer during a download; the interface's members rise to that level to touch it.

#include "platform/hardware.h"
#include "platform/text.h"
#include "update/net/ppp/pppoe_client.h"
#include "update/net/transport.h"

namespace {

using Mnp = EFI_MANAGED_NETWORK_PROTOCOL;

constexpr uint64_t kPatienceMilliseconds = 15'000;
constexpr uint16_t kDelayPort = 0xEB;

constexpr ChildFailures kMnpFailures = {"Locate Mnp Service Binding Fail = %r\n",
                                        "Create Mnp Child Fail= %r\n",
                                        "Open Mnp Protocol Fail= %r\n"};
constexpr ChildFailures kIpFailures = {"Locate Ip Service Binding Protocol Fail= %r\n",
                                       "Create Ip Child Handle Fail = %r\n",
                                       "Open Ip Protocol Fail= %r\n"};

// A frame on its way out. It frees itself when the driver is done with it.
struct Transmission {
  static void PPPOESendFrameDone(EFI_EVENT, void* self) { delete static_cast<Transmission*>(self); }

  SecretBytes frame;
  Event event = Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOESendFrameDone, this);
  EFI_MANAGED_NETWORK_TRANSMIT_DATA data = {};
  Mnp::TransmitToken token = {event.get(), EFI_NOT_READY, &data};
};

// Receives the frames of one ethertype. A child filters for only one, so there are two of these.
class Receiver {
 public:
  explicit Receiver(std::optional<PppoeClient>& client) : client_(client) {}
  ~Receiver() {
    if (mnp) mnp->Cancel(mnp.get(), &token_);
  }

  EFI_STATUS PPPOEChangeMode(uint16_t ether_type) {
    const EFI_MANAGED_NETWORK_CONFIG_DATA config = {
        .ProtocolTypeFilter = ether_type,
        .EnableUnicastReceive = true,
        .EnableBroadcastReceive = true,
        .FlushQueuesOnReset = true,
    };
    return mnp->Configure(mnp.get(), &config);
  }

  EFI_STATUS Arm() {
    token_ = {event_.get(), EFI_NOT_READY, nullptr};
    return mnp->Receive(mnp.get(), &token_);
  }

 private:
  static void PPPOEFrameReceived(EFI_EVENT, void* self) {
    static_cast<Receiver*>(self)->TakeFrame();
  }

  void TakeFrame() {
    if (token_.Status == EFI_ABORTED) return;  // Cancelled
    if (const EFI_MANAGED_NETWORK_RECEIVE_DATA* data = token_.Packet;
        data && !EFI_ERROR(token_.Status)) {
      client_->Receive_PPPOE_Frame(
          {*data->DestinationAddress, *data->SourceAddress, data->ProtocolType},
          {data->PacketData, data->DataLength});
      gBS->SignalEvent(data->RecycleEvent);
    } else {
      DebugPrint("Mnp error, Status=%r.\n", token_.Status);
    }
    Arm();
  }

  std::optional<PppoeClient>& client_;
  Event event_ = Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PPPOEFrameReceived, this);
  Mnp::ReceiveToken token_ = {};

 public:
  Child<Mnp> mnp;
};

VornPppoeData* PublishedData() { return LocateProtocol<VornPppoeData>(); }

EFI_STATUS InstallPppoeData(const VornPppoeData& session) {
  if (!PublishedData()) {
    static VornPppoeData record;
    const EFI_STATUS status = InstallProtocol(gImageHandle, &record);
    DebugPrint("VornPppoeData InstallProtocolInterface Status=%r\n", status);
    if (EFI_ERROR(status)) return status;
  }
  *PublishedData() = session;
  for (const auto& [name, mac] :
       {std::pair("Client", session.ClientAddress), std::pair("Server", session.ServerAddress)}) {
    DebugPrint("IpConfigPtr->%aAddress = %X %X %X %X %X %X\n", name, mac[0], mac[1], mac[2], mac[3],
               mac[4], mac[5]);
  }
  return EFI_SUCCESS;
}

}  // namespace

class PPPOE_INSTANCE final : private PppoeWire {
 public:
  ~PPPOE_INSTANCE() {
    const ScopedTpl locked(TPL_CALLBACK);
    timer_.Close();
    if (VornPppoeData* data = PublishedData()) data->up = false;
    if (client_) client_->PPPOETerminate();
  }

  EFI_STATUS PPPOEEnvironmentInit(EFI_HANDLE device, EFI_HANDLE agent,
                                  const PPPOE_CONFIG_DATA& config) {
    DebugPrint("PPPOE Environment Init\n");
    EFI_STATUS status = discovery_.mnp.Open(device, agent, kMnpFailures);
    if (!EFI_ERROR(status)) status = session_.mnp.Open(device, agent, kMnpFailures);
    if (!EFI_ERROR(status)) status = ip_.Open(device, agent, kIpFailures);
    if (!EFI_ERROR(status)) {
      status = Reported(discovery_.PPPOEChangeMode(kPppoeDiscoveryType),
                        "Include Mnp Configuration Table Fail = %r\n");
    }
    EFI_SIMPLE_NETWORK_MODE mode = {};
    if (!EFI_ERROR(status)) {
      status = Reported(mnp()->GetModeData(mnp(), nullptr, &mode),
                        "Get Underlayer Mode(SnpMode) Fail = %r\n");
    }
    if (EFI_ERROR(status)) return status;

    DebugPrint("ConfigPtr->Login_Name = %a\n", AsciiInField(BytesOf(config.Login_Name)));
    header_size_ = static_cast<uint16_t>(mode.MediaHeaderSize);
    client_.emplace(static_cast<PppoeWire&>(*this), mode.CurrentAddress.Ethernet, config);
    const auto tick = [](EFI_EVENT, void* client) {
      static_cast<PppoeClient*>(client)->PPPOETimerNotify();
    };
    timer_ = Event::Timer(TimerPeriodic, PppoeClient::kTickMilliseconds, tick, &*client_);
    return Reported(timer_ ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES,
                    "Init create Callback event = %r\n");
  }

  EFI_STATUS PPPOEDiscovery() {
    if (client_->state() != PppoeClient::IDLE) {
      return Reported(EFI_ALREADY_STARTED, "EFI ALREADY STARTED\n");
    }
    if (const EFI_STATUS status = discovery_.Arm(); EFI_ERROR(status)) return status;
    Locked([&] { client_->StartDiscovery(); });
    const bool found = WaitFor([&] { return client_->state() == PppoeClient::SESSION; });
    return Reported(found ? EFI_SUCCESS : EFI_UNSUPPORTED, "Discovery fail\n");
  }

  EFI_STATUS PPPOESession(EFI_IPv4_ADDRESS& address, EFI_IPv4_ADDRESS& dns_server) {
    DebugPrint("PPPOE Session Phase start\n");
    if (client_->state() != PppoeClient::SESSION) return EFI_NOT_READY;
    if (!OpenLink()) return Reported(EFI_UNSUPPORTED, "LCP_FAIL\n");
    if (!LogIn()) {
      return Reported(EFI_INVALID_PARAMETER,
                      ppp().PppAuthType == PppProtocol::kChap ? "CHAP_FAIL\n" : "PAP_FAIL\n");
    }
    if (!ObtainAddress()) return Reported(EFI_UNSUPPORTED, "IPCP_FAIL\n");

    const ScopedTpl locked(TPL_CALLBACK);
    address = ppp().Address;
    dns_server = ppp().PrimaryDns;
    DebugPrint("!!PPP Connect IpConfig!!\n");
    return Reported(InstallPppoeData(client_->SessionData()), "Init_MnpConfig = %r\n");
  }

 private:
  Mnp* mnp() const { return discovery_.mnp.get(); }
  PPP_ROOT& ppp() { return client_->ppp(); }

  template <typename Action>
  static std::invoke_result_t<Action> Locked(Action action) {
    const ScopedTpl locked(TPL_CALLBACK);
    return action();
  }

  // False when the client failed or the time ran out first.
  template <typename Condition>
  bool WaitFor(Condition condition) {
    bool met = false;
    PollUntil(kPatienceMilliseconds, [&] {
      hw::In8(kDelayPort);
      mnp()->Poll(mnp());
      return Locked([&] { return (met = condition()) || client_->failed(); });
    });
    return met;
  }

  bool OpenLink() {
    DebugPrint("!!PPP LCP Configure Request!!\n");
    return Locked([&] { return ppp().LCP_Send_Config_Req(); }) &&
           WaitFor([&] { return ppp().LCPCurrentState == PppState::kOpened; });
  }

  bool LogIn() {
    if (ppp().PppAuthType == PppProtocol::kChap) DebugPrint("!!PPP CHAP Configure Request!!\n");
    if (ppp().PppAuthType == PppProtocol::kPap) {
      DebugPrint("!!PPP PAP Configure Request!!\n");
      if (!Locked([&] { return ppp().PAP_Send_Authentication(); })) return false;
    }
    WaitFor([&] { return ppp().login != PPP_ROOT::Login::kPending; });
    return ppp().login == PPP_ROOT::Login::kAccepted;
  }

  bool ObtainAddress() {
    // A request is never repeated, so after a login it waits until the peer's own shows it ready.
    if (ppp().PppAuthType &&
        !WaitFor([&] { return ppp().IPCPCurrentState == PppState::kAckSent; })) {
      return false;
    }
    DebugPrint("!!PPP IPCP Configure Request!!\n");
    return Locked([&] { return ppp().NCP_IP_Send_Config_Req(); }) &&
           WaitFor([&] { return ppp().IPCPCurrentState == PppState::kOpened; });
  }

  EFI_STATUS PPPOE_Send_Frame(const PppoeFrame& frame) override {
    auto* out = new Transmission{frame.PPPOEBuildFrame()};
    const auto size = static_cast<uint32_t>(out->frame.size());
    out->data = {.DataLength = size - header_size_,
                 .HeaderLength = header_size_,
                 .FragmentCount = 1,
                 .FragmentTable = {{size, out->frame.data()}}};
    const EFI_STATUS status = mnp()->Transmit(mnp(), &out->token);
    if (EFI_ERROR(status)) delete out;
    return Reported(status, "Mnp Transmit Fail\n");
  }

  void OnSessionStarted() override {
    if (!EFI_ERROR(Reported(session_.PPPOEChangeMode(kPppoeSessionType),
                            "Mnp Configuration Data Fail = %r\n"))) {
      session_.Arm();
    }
  }

  uint16_t header_size_ = 0;
  std::optional<PppoeClient> client_;
  Receiver discovery_{client_};
  Receiver session_{client_};
  Child<EFI_IP4_PROTOCOL> ip_;  // Only proves that the device can carry IPv4.
  Event timer_;
};

namespace {

std::unique_ptr<PPPOE_INSTANCE> current;

EFI_STATUS PPPOEDeviceHandle(VORN_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(Mnp::kServiceBinding, "Error: Locate Handle Buffer = %r\n", count, handles);
}

EFI_STATUS PPPOEInit(VORN_PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOE_INSTANCE** instance,
                     const PPPOE_CONFIG_DATA* config) {
  DebugPrint("PPPOE Start\n");
  if (!device) return EFI_ABORTED;
  current = std::make_unique<PPPOE_INSTANCE>();
  const EFI_STATUS status = current->PPPOEEnvironmentInit(device, self->ImageHandle, *config);
  if (EFI_ERROR(status)) current.reset();
  *instance = current.get();
  if (current) DebugPrint("PPPOE Environment Success\n");
  return Reported(status, "PPPOE Environment Init Fail = %r\n");
}

EFI_STATUS PPPOE_Stop(VORN_PPPOE_PROTOCOL*, PPPOE_INSTANCE* instance) {
  DebugPrint("PPPOE_Stop start\n");
  if (!instance || instance != current.get()) return EFI_NOT_STARTED;
  current.reset();
  DebugPrint("PPPOE Stop\n");
  return EFI_SUCCESS;
}

}  // namespace

VORN_PPPOE_PROTOCOL PppoeInterface = {
    .DeviceHandle = PPPOEDeviceHandle,
    .PPPOEInit = PPPOEInit,
    .Discovery = [](VORN_PPPOE_PROTOCOL*,
                    PPPOE_INSTANCE* instance) { return instance->PPPOEDiscovery(); },
    .Session =
        [](VORN_PPPOE_PROTOCOL*, PPPOE_INSTANCE* instance, EFI_IPv4_ADDRESS* address,
           EFI_IPv4_ADDRESS* dns_server) { return instance->PPPOESession(*address, *dns_server); },
    .Stop = PPPOE_Stop,
};
