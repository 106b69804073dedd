// The five interfaces of the update client. Each keeps one instance, which lives until its next
// Init.
#pragma once

#include "platform/uefi/network.h"

class DNS_INSTANCE;
class HTTP_INSTANCE;
class PPPOE_INSTANCE;

// A station's configuration, from DHCP or from the user.
struct ADDRESS_RECORD {
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t RouteTableSize;
  const EFI_IP4_ROUTE_TABLE* RouteTable;
};

struct PPPOE_CONFIG_DATA {
  static constexpr size_t kMaxLoginLength = 40;

  char Login_Name[kMaxLoginLength + 1];
  char Login_Password[kMaxLoginLength + 1];
};

// Every DeviceHandle member lists the network devices, in pool memory that the caller frees.

struct VORN_CABLE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("AD5308BB-8507-4A42-A917-45370EDBCFFB");
  using This = VORN_CABLE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_STATUS (*DeviceHandle)(This*, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS (*Start)(This*, EFI_HANDLE device, ADDRESS_RECORD* record);
  EFI_STATUS (*Stop)(This*);
};

struct VORN_PPPOE_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("22F737C9-F55B-4DAF-AC4E-D75EB60FE65A");
  using This = VORN_PPPOE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DeviceHandle)(This*, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS (*PPPOEInit)(This*, EFI_HANDLE device, PPPOE_INSTANCE** instance,
                          const PPPOE_CONFIG_DATA* config);
  EFI_STATUS (*Discovery)(This*, PPPOE_INSTANCE* instance);
  EFI_STATUS (*Session)(This*, PPPOE_INSTANCE* instance, EFI_IPv4_ADDRESS* address,
                        EFI_IPv4_ADDRESS* dns_server);
  // Ends the instance, and with it every copy of the password.
  EFI_STATUS (*Stop)(This*, PPPOE_INSTANCE* instance);
};

struct VORN_DNS_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("523E5D4F-0EEA-44E3-9513-D15B92D20F96");
  using This = VORN_DNS_PROTOCOL;

  // A result that is no error: the answer was of no use, and RemoteIP is as it was.
  static constexpr EFI_STATUS kUnusableAnswer = 1;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  EFI_STATUS (*DNSDeviceHandle)(This*, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS (*DNSInit)(This*, DNS_INSTANCE** instance, EFI_IPv4_ADDRESS subnet_mask);
  EFI_STATUS (*DNSConnect)(This*, EFI_HANDLE device, const ADDRESS_RECORD* routes,
                           DNS_INSTANCE* instance);
  EFI_STATUS (*GetIPbyName)(This*, DNS_INSTANCE* instance, const char* host);
  EFI_STATUS (*GetIdxIPbyName)(This*, DNS_INSTANCE* instance);
};

struct VORN_HTTP_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("91B026B9-6411-4E82-8426-3AB17C27FC56");
  using This = VORN_HTTP_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE ControllerHandle;
  HTTP_INSTANCE* Instance;
  EFI_STATUS (*DeviceHandle)(This*, size_t* count, EFI_HANDLE** handles);
  // Leaves the address alone when the text is none.
  EFI_STATUS (*StrToIp4)(const char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS (*HTTPInit)(This*, HTTP_INSTANCE** instance, EFI_IPv4_ADDRESS station,
                         EFI_IPv4_ADDRESS subnet_mask);
  EFI_STATUS (*HTTPConnect)(This*, EFI_HANDLE device, const ADDRESS_RECORD* routes,
                            HTTP_INSTANCE* instance);
  EFI_STATUS (*GET_Idx)(This*, HTTP_INSTANCE* instance, const char* host, const char* path);
  void* Reserved;
  EFI_STATUS (*Disconnect)(This*, HTTP_INSTANCE* instance);
  // Under which the last download is stored.
  const char16_t* FileName;
};

struct VORN_DOWNLOAD_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("F43B7AC1-F230-4037-B208-095D64858CB6");
  using This = VORN_DOWNLOAD_PROTOCOL;

  HTTP_INSTANCE* Instance;
  // The image belongs to the instance.
  EFI_STATUS (*Download_File)(This*, const char* host, const char* path, bool unzip,
                              bool copy_to_usb, const uint8_t** image, size_t* size);
  // Both are 0 while nothing is being received.
  EFI_STATUS (*GetProgress)(This*, uint64_t* total, uint64_t* received);
};

extern VORN_CABLE_PROTOCOL CableInterface;
extern VORN_PPPOE_PROTOCOL PppoeInterface;
extern VORN_DNS_PROTOCOL DnsInterface;
extern VORN_HTTP_PROTOCOL HttpInterface;
extern VORN_DOWNLOAD_PROTOCOL DownloadInterface;

// To be set before DNSInit.
inline EFI_IPv4_ADDRESS DnsServerAddress;
inline EFI_IPv4_ADDRESS DnsLocalAddress;

// The address that was resolved last. HTTPConnect connects to it.
inline EFI_IPv4_ADDRESS RemoteIP;
