// What all the clients do with the firmware's network stack: make a child, and wait for it.
#pragma once

#include <optional>

#include "platform/debug.h"
#include "platform/firmware.h"
#include "update/net/interfaces.h"

// The body of every DeviceHandle member. The message takes the status.
EFI_STATUS ListDevices(const EFI_GUID& binding, const char* failure, size_t* count,
                       EFI_HANDLE** handles);

// Puts a failure on the debug channel, where the message may take the status, and passes it on.
EFI_STATUS Reported(EFI_STATUS status, const char* failure);

std::string AddressText(const EFI_IPv4_ADDRESS& address);
// Dotted decimal, with nothing but white space around it.
std::optional<EFI_IPv4_ADDRESS> ParseIp4Address(std::u16string_view text);

// For magic numbers and transaction ids; it is no secret.
uint32_t GetTimeBasedRandom();

// What to report when a step of ServiceChild::Open fails.
struct ChildFailures {
  const char* no_binding;
  const char* not_created;
  const char* not_opened;
};

// A child of a service binding, with its protocol opened. Destroying it ends its pending tokens, so
// it must be declared after them.
class ServiceChild {
 public:
  ServiceChild(const ServiceChild&) = delete;
  ServiceChild& operator=(const ServiceChild&) = delete;
  ~ServiceChild() { Destroy(); }

  EFI_STATUS Open(EFI_HANDLE device, EFI_HANDLE agent, const ChildFailures& failures);
  void Destroy();
  explicit operator bool() const { return interface_ != nullptr; }

 protected:
  ServiceChild(const EFI_GUID& binding, const EFI_GUID& protocol)
      : binding_guid_(binding), protocol_guid_(protocol) {}

  void* interface_ = nullptr;

 private:
  const EFI_GUID& binding_guid_;
  const EFI_GUID& protocol_guid_;
  EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
  EFI_HANDLE handle_ = nullptr;
  EFI_HANDLE agent_ = nullptr;
};

template <typename Protocol>
class Child : public ServiceChild {
 public:
  Child() : ServiceChild(Protocol::kServiceBinding, Protocol::kGuid) {}

  Protocol* get() const { return static_cast<Protocol*>(interface_); }
  Protocol* operator->() const { return get(); }

  // Adds each route that has a gateway, up to the first failure.
  EFI_STATUS AddRoutes(std::span<const EFI_IP4_ROUTE_TABLE> routes) const {
    for (const EFI_IP4_ROUTE_TABLE& route : routes) {
      if (route.GatewayAddress == EFI_IPv4_ADDRESS{}) continue;
      const EFI_STATUS status = get()->Routes(get(), false, &route.SubnetAddress, &route.SubnetMask,
                                              &route.GatewayAddress);
      if (EFI_ERROR(status)) return status;
    }
    return EFI_SUCCESS;
  }
};

inline std::span<const EFI_IP4_ROUTE_TABLE> RoutesOf(const ADDRESS_RECORD* record) {
  return record ? std::span(record->RouteTable, record->RouteTableSize)
                : std::span<const EFI_IP4_ROUTE_TABLE>();
}

// An event that only sets a flag.
class Completion {
 public:
  Completion();
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;

  // Clears the flag and gives the event for the next operation.
  EFI_EVENT Arm() {
    done_ = false;
    return event_.get();
  }
  bool done() const { return done_; }

 private:
  volatile bool done_ = false;
  Event event_;
};

// Runs `step` until it returns true. False when the time ran out first.
template <typename Step>
bool PollUntil(uint64_t milliseconds, Step step) {
  const Event deadline = Event::Timer(TimerRelative, milliseconds);
  while (!step()) {
    if (!deadline || deadline.Check()) return false;
  }
  return true;
}
