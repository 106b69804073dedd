// The firmware's network stack. Members that nothing calls are left untyped.
#pragma once

#include <array>

#include "platform/uefi/base.h"

inline constexpr EFI_STATUS EFI_CONNECTION_FIN = kErrorBit | 104;
inline constexpr EFI_STATUS EFI_CONNECTION_RESET = kErrorBit | 105;

using EFI_IPv4_ADDRESS = std::array<uint8_t, 4>;
using EthernetAddress = std::array<uint8_t, 6>;

struct EFI_MAC_ADDRESS {
  EthernetAddress Ethernet;
  uint8_t Rest[26];
};

// Each protocol below names its own binding in kServiceBinding.
struct EFI_SERVICE_BINDING_PROTOCOL {
  EFI_STATUS (*CreateChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE* child);
  EFI_STATUS (*DestroyChild)(EFI_SERVICE_BINDING_PROTOCOL*, EFI_HANDLE child);
};

// The completion tokens of all these protocols have this shape, and so have their fragments.
template <typename Data>
struct NetworkToken {
  EFI_EVENT Event;
  EFI_STATUS Status;
  Data Packet;
};

struct NetworkFragment {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};

// The network interface

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State;
  uint32_t HwAddressSize;
  uint32_t MediaHeaderSize;
  uint32_t MaxPacketSize;
  uint32_t NvRamAndFilters[6];
  EFI_MAC_ADDRESS MCastFilter[16];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  uint8_t IfType;
  bool Capabilities[4];
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("A19832B9-AC25-11D3-9A2D-0090273FC14D");
  using This = EFI_SIMPLE_NETWORK_PROTOCOL;

  uint64_t Revision;
  void* Control[10];
  EFI_STATUS (*GetStatus)(This*, uint32_t* interrupts, void** sent_buffer);
  EFI_STATUS (*Transmit)(This*, size_t header_size, size_t size, void* buffer,
                         EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type);
  EFI_STATUS (*Receive)(This*, size_t* header_size, size_t* size, void* buffer,
                        EFI_MAC_ADDRESS* source, EFI_MAC_ADDRESS* destination, uint16_t* type);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
static_assert(offsetof(EFI_SIMPLE_NETWORK_PROTOCOL, Mode) == 120);

// Managed network

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  uint32_t ReceivedQueueTimeoutValue;
  uint32_t TransmitQueueTimeoutValue;
  uint16_t ProtocolTypeFilter;
  bool EnableUnicastReceive;
  bool EnableMulticastReceive;
  bool EnableBroadcastReceive;
  bool EnablePromiscuousReceive;
  bool FlushQueuesOnReset;
  bool EnableReceiveTimestamps;
  bool DisableBackgroundPolling;
};

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  EFI_EVENT RecycleEvent;
  uint32_t PacketLength;
  uint32_t HeaderLength;
  uint32_t AddressLength;
  uint32_t DataLength;
  bool BroadcastFlag;
  bool MulticastFlag;
  bool PromiscuousFlag;
  uint16_t ProtocolType;
  const EthernetAddress* DestinationAddress;
  const EthernetAddress* SourceAddress;
  const void* MediaHeader;
  const uint8_t* PacketData;
};
static_assert(offsetof(EFI_MANAGED_NETWORK_RECEIVE_DATA, PacketData) == 72);

struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS* DestinationAddress;
  EFI_MAC_ADDRESS* SourceAddress;
  uint16_t ProtocolType;
  uint32_t DataLength;
  uint16_t HeaderLength;
  uint16_t FragmentCount;
  NetworkFragment FragmentTable[1];
};

struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("7AB33A91-ACE5-4326-B572-E7EE33D39F16");
  static constexpr EFI_GUID kServiceBinding = Guid("F36FF770-A7E1-42CF-9ED2-56F0F271F44C");
  using This = EFI_MANAGED_NETWORK_PROTOCOL;
  using TransmitToken = NetworkToken<EFI_MANAGED_NETWORK_TRANSMIT_DATA*>;
  using ReceiveToken = NetworkToken<EFI_MANAGED_NETWORK_RECEIVE_DATA*>;

  EFI_STATUS (*GetModeData)(This*, EFI_MANAGED_NETWORK_CONFIG_DATA* config,
                            EFI_SIMPLE_NETWORK_MODE* mode);
  EFI_STATUS (*Configure)(This*, const EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  void* McastIpToMac;
  void* Groups;
  EFI_STATUS (*Transmit)(This*, TransmitToken* token);
  EFI_STATUS (*Receive)(This*, ReceiveToken* token);
  EFI_STATUS (*Cancel)(This*, void* token);
  EFI_STATUS (*Poll)(This*);
};

// IPv4

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};

struct EFI_IP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("41D94CD2-35B6-455A-8258-D4E51334AADD");
  static constexpr EFI_GUID kServiceBinding = Guid("C51711E7-B4BF-404A-BFB8-0A048EF1FFE4");
};

struct EFI_IP4_CONFIG_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3B95AA31-3793-434B-8667-C8070892E05E");
};

// DHCP

inline constexpr uint32_t Dhcp4Bound = 4;

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  void* Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  const uint8_t* const* OptionList;  // Each is a code, a length and the data.
};

struct EFI_DHCP4_MODE_DATA {
  uint32_t State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  void* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

struct EFI_DHCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("8A219718-4EF5-4761-91C8-C0F04BDA9E56");
  static constexpr EFI_GUID kServiceBinding = Guid("9D9A39D8-BD42-4A73-A4D5-8EE94BE11380");
  using This = EFI_DHCP4_PROTOCOL;

  EFI_STATUS (*GetModeData)(This*, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS (*Configure)(This*, const EFI_DHCP4_CONFIG_DATA* config);
  EFI_STATUS (*Start)(This*, EFI_EVENT completion);
  void* RenewRebind;
  void* Release;
  EFI_STATUS (*Stop)(This*);
};

// UDP

struct EFI_UDP4_CONFIG_DATA {
  bool AcceptBroadcast;
  bool AcceptPromiscuous;
  bool AcceptAnyPort;
  bool AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  bool DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};

struct EFI_UDP4_TRANSMIT_DATA {
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetworkFragment FragmentTable[1];
};

struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetworkFragment FragmentTable[1];
};

struct EFI_UDP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("3AD9DF29-4501-478D-B1F8-7F7FE70E50F3");
  static constexpr EFI_GUID kServiceBinding = Guid("83F01464-99BD-45E5-B383-AF6305D8E9E6");
  using This = EFI_UDP4_PROTOCOL;

  EFI_STATUS (*GetModeData)(This*, EFI_UDP4_CONFIG_DATA* config, void* ip, void* mnp, void* snp);
  EFI_STATUS (*Configure)(This*, const EFI_UDP4_CONFIG_DATA* config);
  void* Groups;
  EFI_STATUS (*Routes)(This*, bool remove, const EFI_IPv4_ADDRESS* subnet,
                       const EFI_IPv4_ADDRESS* mask, const EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS (*Transmit)(This*, NetworkToken<EFI_UDP4_TRANSMIT_DATA*>* token);
  EFI_STATUS (*Receive)(This*, NetworkToken<EFI_UDP4_RECEIVE_DATA*>* token);
  EFI_STATUS (*Cancel)(This*, void* token);
  EFI_STATUS (*Poll)(This*);
};

// TCP

struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  bool EnableNagle;
  bool EnableTimeStamp;
  bool EnableWindowScaling;
  bool EnableSelectiveAck;
  bool EnablePathMtuDiscovery;
};

struct EFI_TCP4_ACCESS_POINT {
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  bool ActiveFlag;
};

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  const EFI_TCP4_OPTION* ControlOption;
};
static_assert(offsetof(EFI_TCP4_CONFIG_DATA, ControlOption) == 24);

// Transmit data. Receive data has the same shape, with its urgent flag in the first byte.
struct EFI_TCP4_IO_DATA {
  bool Push;
  bool Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  NetworkFragment FragmentTable[1];
};

enum EFI_TCP4_CONNECTION_STATE : uint32_t {
  Tcp4StateClosed = 0,
  Tcp4StateEstablished = 4,
};

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_EVENT Event;
  EFI_STATUS Status;
  bool AbortOnClose;  // Resets the connection in place of closing it in order.
};
static_assert(offsetof(EFI_TCP4_CLOSE_TOKEN, AbortOnClose) == 16);

struct EFI_TCP4_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("65530BC7-A359-410F-B010-5AADC7EC2B62");
  static constexpr EFI_GUID kServiceBinding = Guid("00720665-67EB-4A99-BAF7-D3C33A1C7CC9");
  using This = EFI_TCP4_PROTOCOL;
  // Connect ignores the packet.
  using Token = NetworkToken<EFI_TCP4_IO_DATA*>;

  // Every out pointer may be null.
  EFI_STATUS (*GetModeData)(This*, EFI_TCP4_CONNECTION_STATE* state, EFI_TCP4_CONFIG_DATA* config,
                            void* ip_mode, void* mnp_config, void* snp_mode);
  EFI_STATUS (*Configure)(This*, const EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS (*Routes)(This*, bool remove, const EFI_IPv4_ADDRESS* subnet,
                       const EFI_IPv4_ADDRESS* mask, const EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS (*Connect)(This*, Token* token);
  void* Accept;
  EFI_STATUS (*Transmit)(This*, Token* token);
  EFI_STATUS (*Receive)(This*, Token* token);
  EFI_STATUS (*Close)(This*, EFI_TCP4_CLOSE_TOKEN* token);
  void* Cancel;
  EFI_STATUS (*Poll)(This*);
};
