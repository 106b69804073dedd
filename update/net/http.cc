#include "update/net/http.h"

#include <algorithm>

#include "generated/settings.h"

namespace {

constexpr uint16_t kHttpPort = 80;
constexpr uint8_t kTimeToLive = 128;
constexpr size_t kMaxIndexSize = 1 << 20;
constexpr size_t kMaxReceiveSize = 0xFFFF;

constexpr EFI_TCP4_OPTION kTcpOptions = {
    .ReceiveBufferSize = kMaxReceiveSize,
    .SendBufferSize = 0xFFFF,
    .MaxSynBackLog = 5,
    .ConnectionTimeout = 15,
    .DataRetries = 12,
    .FinTimeout = 2,
    .TimeWaitTimeout = 1,
    .KeepAliveProbes = 6,
    .KeepAliveTime = 7200,
    .KeepAliveInterval = 30,
    .EnableNagle = true,
};

EFI_TCP4_IO_DATA OneFragment(MutableByteSpan bytes, bool push) {
  const auto size = static_cast<uint32_t>(std::min(bytes.size(), kMaxReceiveSize));
  return {.Push = push,
          .DataLength = size,
          .FragmentCount = 1,
          .FragmentTable = {{size, bytes.data()}}};
}

}  // namespace

HTTP_INSTANCE::HTTP_INSTANCE(EFI_HANDLE agent, EFI_IPv4_ADDRESS station,
                             EFI_IPv4_ADDRESS subnet_mask)
    : agent_(agent),
      access_point_{.StationAddress = station,
                    .SubnetMask = subnet_mask,
                    .RemotePort = kHttpPort,
                    .ActiveFlag = true} {}

EFI_STATUS HTTP_INSTANCE::Connect(EFI_HANDLE device, const ADDRESS_RECORD* routes) {
  device_ = device;
  routes_.assign(RoutesOf(routes).begin(), RoutesOf(routes).end());
  access_point_.RemoteAddress = RemoteIP;
  return Open();
}

EFI_STATUS HTTP_INSTANCE::Open() {
  constexpr const char* kNoChild = "Open Tcp4 Protocol Fail = %r\n";
  EFI_STATUS status = tcp_.Open(device_, agent_, {kNoChild, kNoChild, kNoChild});
  if (!EFI_ERROR(status)) status = Reported(Tcp4Configure(), "TCP Configure Fail\n");
  if (!EFI_ERROR(status)) {
    status = Reported(tcp_.AddRoutes(routes_),
                      "TCP Add Route Fail, Status = %r\nHTTP add route table fail\n");
  }
  if (!EFI_ERROR(status)) status = Reported(Run(tcp_->Connect), "Connect to Flag Fail=%r\n");
  if (EFI_ERROR(status)) {
    Abort();
    return Reported(status, "Connect to Server Fail\n");
  }
  DebugPrint("HTTP Start\n");
  return EFI_SUCCESS;
}

EFI_STATUS HTTP_INSTANCE::Tcp4Configure() {
  const EFI_TCP4_CONFIG_DATA config = {0, kTimeToLive, access_point_, &kTcpOptions};
  return tcp_->Configure(tcp_.get(), &config);
}

// Starts an operation and waits for it. Its token is off the driver's queue when this returns.
EFI_STATUS HTTP_INSTANCE::Run(Operation operation, EFI_TCP4_IO_DATA* data) {
  EFI_TCP4_PROTOCOL::Token token = {completion_.Arm(), EFI_NOT_READY, data};
  if (const EFI_STATUS status = operation(tcp_.get(), &token); EFI_ERROR(status)) return status;
  const bool ended = PollUntil(settings::kServerPatienceSeconds * 1000, [&] {
    if (while_waiting) while_waiting();
    if (!completion_.done()) tcp_->Poll(tcp_.get());
    return completion_.done();
  });
  if (ended) return token.Status;
  Abort();
  return EFI_TIMEOUT;
}

// Waits for the close a short while only: the connection goes in any case.
EFI_STATUS HTTP_INSTANCE::Close(bool abort) {
  constexpr uint64_t kCloseMilliseconds = 2000;
  EFI_TCP4_CLOSE_TOKEN token = {closing_.Arm(), EFI_NOT_READY, abort};
  EFI_STATUS status = Reported(tcp_->Close(tcp_.get(), &token), "close Cmd Tcp4 fail1\n");
  if (!EFI_ERROR(status)) {
    const bool ended = PollUntil(kCloseMilliseconds, [&] {
      if (!closing_.done()) tcp_->Poll(tcp_.get());
      return closing_.done();
    });
    status = Reported(ended ? token.Status : EFI_TIMEOUT, "close Cmd Tcp4 fail2\n");
  }
  // A token still queued ends with the instance.
  tcp_->Configure(tcp_.get(), nullptr);
  tcp_.Destroy();
  return status;
}

void HTTP_INSTANCE::Abort() {
  if (tcp_) Close(/*abort=*/true);
}

EFI_STATUS HTTP_INSTANCE::Disconnect() { return tcp_ ? Close(/*abort=*/false) : EFI_SUCCESS; }

bool HTTP_INSTANCE::PeerHasClosed() const {
  EFI_TCP4_CONNECTION_STATE state = Tcp4StateClosed;
  const EFI_STATUS status =
      tcp_->GetModeData(tcp_.get(), &state, nullptr, nullptr, nullptr, nullptr);
  return EFI_ERROR(status) || state != Tcp4StateEstablished;
}

EFI_STATUS HTTP_INSTANCE::Fetch(std::string_view host, std::string_view path, size_t max_size,
                                Buffer& body) {
  std::optional<std::string> request = BuildGetRequest(host, path);
  if (!request) return Reported(EFI_INVALID_PARAMETER, "GET Fail\n");

  // A server closes an idle connection, as it may while the user reads the offer: then a new one
  // is opened before anything is sent.
  if (tcp_ && PeerHasClosed()) Disconnect();
  const auto response = std::make_unique<HttpResponse>(max_size);
  EFI_STATUS status = tcp_ ? Exchange(*request, *response) : EFI_NOT_STARTED;
  // No connection, or a close that was on its way when the request went out.
  if (EFI_ERROR(status) && status != EFI_TIMEOUT && !response->started()) {
    status = Open();
    if (!EFI_ERROR(status)) status = Exchange(*request, *response);
  }
  if (!EFI_ERROR(status)) body = response->TakeBody();
  return status;
}

EFI_STATUS HTTP_INSTANCE::Exchange(std::string& request, HttpResponse& response) {
  EFI_STATUS status = Reported(HttpTransmit(WritableBytesOf(request)), "GET Fail\n");
  if (!EFI_ERROR(status)) {
    response_ = &response;
    status = HTTP_RecieveFile(response);
    response_ = nullptr;
    DebugPrint("ReceiveFile fin, Status = %r\n", status);
  }
  // What is left of a failed answer would be read as the start of the next.
  if (EFI_ERROR(status)) Abort();
  // A server that closes after its answer is answered in kind at once, not at the next request.
  if (!EFI_ERROR(status) && PeerHasClosed()) Disconnect();
  return status;
}

EFI_STATUS HTTP_INSTANCE::HttpTransmit(MutableByteSpan bytes) {
  EFI_TCP4_IO_DATA data = OneFragment(bytes, /*push=*/true);
  return Run(tcp_->Transmit, &data);
}

EFI_STATUS HTTP_INSTANCE::HTTP_RecieveFile(HttpResponse& response) {
  while (!response.complete()) {
    EFI_TCP4_IO_DATA data = OneFragment(response.Room(), /*push=*/false);
    if (const EFI_STATUS status = Run(tcp_->Receive, &data); EFI_ERROR(status)) {
      return Reported(status, "HTTP Receive Fail: %r\n");
    }
    if (!response.Advance(data.DataLength)) return EFI_PROTOCOL_ERROR;
  }
  return EFI_SUCCESS;
}

namespace {

std::unique_ptr<HTTP_INSTANCE> current;

EFI_STATUS HTTPDeviceHandle(VORN_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  return ListDevices(EFI_TCP4_PROTOCOL::kServiceBinding, "Locate Handle Buffer = %r\n", count,
                     handles);
}

EFI_STATUS StrToIp4Address(const char16_t* text, EFI_IPv4_ADDRESS* address) {
  *address = ParseIp4Address(text).value_or(*address);
  return EFI_SUCCESS;
}

EFI_STATUS HTTPInit(VORN_HTTP_PROTOCOL* self, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS station,
                    EFI_IPv4_ADDRESS subnet_mask) {
  current = std::make_unique<HTTP_INSTANCE>(self->ImageHandle, station, subnet_mask);
  *instance = self->Instance = DownloadInterface.Instance = current.get();
  self->FileName = kArchiveName;
  return EFI_SUCCESS;
}

EFI_STATUS HTTPConnect(VORN_HTTP_PROTOCOL*, EFI_HANDLE device, const ADDRESS_RECORD* routes,
                       HTTP_INSTANCE* instance) {
  return device ? instance->Connect(device, routes) : EFI_ABORTED;
}

EFI_STATUS GET_Idx(VORN_HTTP_PROTOCOL*, HTTP_INSTANCE* instance, const char* host,
                   const char* path) {
  Buffer text;
  if (const EFI_STATUS status = instance->Fetch(host, path, kMaxIndexSize, text);
      EFI_ERROR(status)) {
    return Reported(status, "HTTP_GET cmd fail\n");
  }
  instance->IdexDataptr = AnalyzeIdx(text.bytes());
  const UPDATE_INDEX_ENTRY& newest = instance->IdexDataptr.newest;
  DebugPrint("Version = %04d, ROMPath = %a, Name = %a\n", newest.Version, newest.ROMPath,
             newest.Name);
  return EFI_SUCCESS;
}

EFI_STATUS HTTPDisconnect(VORN_HTTP_PROTOCOL*, HTTP_INSTANCE* instance) {
  return instance->Disconnect();
}

}  // namespace

VORN_HTTP_PROTOCOL HttpInterface = {
    .DeviceHandle = HTTPDeviceHandle,
    .StrToIp4 = StrToIp4Address,
    .HTTPInit = HTTPInit,
    .HTTPConnect = HTTPConnect,
    .GET_Idx = GET_Idx,
    .Disconnect = HTTPDisconnect,
    .FileName = kArchiveName,
};
