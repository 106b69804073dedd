// The boot services in C++ terms: protocols by type, scoped events and priority levels.
#pragma once

#include <utility>
#include <vector>

#include "platform/pool.h"
#include "platform/uefi/pi.h"
#include "platform/uefi/services.h"

// Each image defines this. The run time calls it once the tables are set and the constructors have
// run, and runs the destructors when it fails.
EFI_STATUS DriverMain(EFI_HANDLE image);

// Protocols. A missing one is a null pointer.

void* LocateProtocol(const EFI_GUID& protocol);
void* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol);
std::vector<EFI_HANDLE> LocateAllHandles();

std::vector<EFI_GUID> ProtocolsOnHandle(EFI_HANDLE handle);
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenersOfProtocol(EFI_HANDLE handle,
                                                                   const EFI_GUID& protocol);

// These two also see a protocol that is only a mark and has no interface.
bool IsInstalled(const EFI_GUID& protocol);
bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& protocol);

template <typename Protocol>
Protocol* LocateProtocol() {
  return static_cast<Protocol*>(LocateProtocol(Protocol::kGuid));
}

template <typename Protocol>
Protocol* HandleProtocol(EFI_HANDLE handle) {
  return static_cast<Protocol*>(HandleProtocol(handle, Protocol::kGuid));
}

template <typename Protocol>
std::vector<EFI_HANDLE> LocateHandles() {
  return LocateHandles(Protocol::kGuid);
}

// A null handle is replaced by a new one.
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, const EFI_GUID& protocol, const void* interface);

template <typename Protocol>
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, Protocol* interface) {
  return InstallProtocol(handle, Protocol::kGuid, interface);
}

// Installs on a new handle.
template <typename Protocol>
EFI_STATUS InstallProtocol(Protocol* interface) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, interface);
}

template <typename Protocol>
EFI_STATUS UninstallProtocol(EFI_HANDLE handle, Protocol* interface) {
  return gBS->UninstallProtocolInterface(handle, &Protocol::kGuid, interface);
}

// Wakes the protocol-notify listeners of a GUID by installing and removing an empty interface.
EFI_STATUS SignalNamedEvent(const EFI_GUID& name);
EFI_STATUS SignalEventGroup(const EFI_GUID& group);

// An owned event. It tests false when it could not be created.
class Event {
 public:
  Event() = default;
  Event(Event&& other) noexcept : event_(std::exchange(other.event_, nullptr)) {}
  Event& operator=(Event&& other) noexcept {
    std::swap(event_, other.event_);
    other.Close();
    return *this;
  }
  ~Event() { Close(); }

  static Event Create(uint32_t type, EFI_TPL level = TPL_CALLBACK,
                      EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr);
  // A running timer. Without a function it is one to test or to wait for.
  static Event Timer(EFI_TIMER_DELAY type, uint64_t milliseconds, EFI_EVENT_NOTIFY notify = nullptr,
                     void* context = nullptr, EFI_TPL level = TPL_CALLBACK);
  // Fires whenever the protocol is installed.
  static Event OnProtocol(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify,
                          void* context = nullptr, EFI_TPL level = TPL_CALLBACK);
  static Event InGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context = nullptr,
                       EFI_TPL level = TPL_CALLBACK);

  explicit operator bool() const { return event_ != nullptr; }
  EFI_EVENT get() const { return event_; }

  EFI_STATUS SetTimer(EFI_TIMER_DELAY type, uint64_t milliseconds) const;
  // True once for each time that it was signalled.
  bool Check() const { return gBS->CheckEvent(event_) == EFI_SUCCESS; }
  void Signal() const { gBS->SignalEvent(event_); }
  void Close();

 private:
  EFI_EVENT event_ = nullptr;
};

// Raises the task priority for a scope.
class ScopedTpl {
 public:
  explicit ScopedTpl(EFI_TPL level) : previous_(gBS->RaiseTPL(level)) {}
  ScopedTpl(const ScopedTpl&) = delete;
  ScopedTpl& operator=(const ScopedTpl&) = delete;
  ~ScopedTpl() { gBS->RestoreTPL(previous_); }

 private:
  EFI_TPL previous_;
};

// Lowers it to TPL_APPLICATION for a scope, for work that waits for events or starts images.
class ScopedApplicationTpl {
 public:
  ScopedApplicationTpl() : previous_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) {
    gBS->RestoreTPL(TPL_APPLICATION);
  }
  ScopedApplicationTpl(const ScopedApplicationTpl&) = delete;
  ScopedApplicationTpl& operator=(const ScopedApplicationTpl&) = delete;
  ~ScopedApplicationTpl() { gBS->RaiseTPL(previous_); }

 private:
  EFI_TPL previous_;
};

EFI_TPL CurrentTpl();

// Tables

void* FindConfigurationTable(const EFI_GUID& guid);
// To be called after any change to the system table.
void UpdateSystemTableCrc();

// The hand-off block that starts the list; null when the firmware publishes none.
const EFI_HOB_HANDOFF_INFO_TABLE* GetHobList();
EFI_BOOT_MODE GetBootMode();
// The bodies of the hand-off blocks of one type, without their generic headers.
std::vector<ByteSpan> FindHobs(uint16_t type);

// Firmware volumes. The buffer is false when there is no such section.

Buffer ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t type,
                         size_t instance = 0);
// From the first volume that has it.
Buffer ReadFvFileSection(const EFI_GUID& file, uint8_t type = EFI_SECTION_RAW, size_t instance = 0);
