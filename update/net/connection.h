// The way from a network device to an open connection with the update server.
#pragma once

#include <string>

#include "platform/secret.h"
#include "update/net/interfaces.h"

enum class ConnectionType : uint8_t { kNone, kDhcp, kPppoe, kFixed };

struct FixedAddresses {
  EFI_IPv4_ADDRESS station;
  EFI_IPv4_ADDRESS subnet_mask;
  EFI_IPv4_ADDRESS gateway;
  EFI_IPv4_ADDRESS dns_server;
};

struct ConnectionSettings {
  ConnectionType type = ConnectionType::kNone;
  std::u16string account;  // PPPoE
  Secret password;
  FixedAddresses fixed = {};
};

// Publishes the five interfaces on one handle. A second call changes nothing.
EFI_STATUS InstallNetworkProtocols();

// Once connected, HttpInterface and DownloadInterface have their Instance.
class NetworkConnection {
 public:
  NetworkConnection() = default;
  NetworkConnection(const NetworkConnection&) = delete;
  NetworkConnection& operator=(const NetworkConnection&) = delete;
  ~NetworkConnection() { Stop(); }

  // A failed attempt leaves nothing running.
  EFI_STATUS ConnectNetwork(const ConnectionSettings& settings, const std::string& server);
  void Stop();
  bool connected() const { return connected_; }

 private:
  EFI_STATUS StartDhcp();
  EFI_STATUS StartPppoe(const ConnectionSettings& settings);
  EFI_STATUS DialPppoe(EFI_HANDLE device, const PPPOE_CONFIG_DATA& config);
  EFI_STATUS ConnectWithFixedAddresses(const FixedAddresses& fixed, const std::string& server);
  EFI_STATUS ReachServer(const std::string& server);
  EFI_STATUS ResolveServer(const std::string& server);

  template <typename Attempt>
  EFI_STATUS OnEitherDevice(size_t device_count, Attempt attempt);

  size_t interface_index_ = 0;
  ADDRESS_RECORD addresses_ = {};
  EFI_IP4_ROUTE_TABLE fixed_route_ = {};
  EFI_IPv4_ADDRESS dns_server_ = {};
  PPPOE_INSTANCE* pppoe_ = nullptr;
  bool connected_ = false;
};
