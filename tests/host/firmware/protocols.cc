// The handle database.

#include <algorithm>
#include <deque>
#include <list>

#include "platform/device_path.h"
#include "platform/firmware.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

struct Installation {
  EFI_HANDLE handle;
  EFI_GUID protocol;
  void* interface;
};

struct Registration {
  EFI_GUID protocol;
  EFI_EVENT event;
  std::deque<EFI_HANDLE> unreported;
};

struct Database {
  std::vector<Installation> installations;
  std::list<Registration> registrations;
  uintptr_t last_handle = 0x1000;
};

Database& database() { return Immortal<Database>(); }

Installation* Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  for (Installation& entry : database().installations) {
    if (entry.handle == handle && entry.protocol == protocol) return &entry;
  }
  return nullptr;
}

void Announce(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const ScopedTpl locked(std::max(CurrentTpl(), TPL_NOTIFY));
  for (Registration& registration : database().registrations) {
    if (registration.protocol != protocol) continue;
    registration.unreported.push_back(handle);
    gBS->SignalEvent(registration.event);
  }
}

EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE,
                   void* interface) {
  if (!*handle) *handle = reinterpret_cast<EFI_HANDLE>(database().last_handle += 8);
  if (Find(*handle, *protocol)) return EFI_INVALID_PARAMETER;
  database().installations.push_back({*handle, *protocol, interface});
  Announce(*handle, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS Reinstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* old_interface,
                     void* new_interface) {
  Installation* entry = Find(handle, *protocol);
  if (!entry || entry->interface != old_interface) return EFI_NOT_FOUND;
  entry->interface = new_interface;
  Announce(handle, *protocol);
  return EFI_SUCCESS;
}

EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface) {
  const Installation* entry = Find(handle, *protocol);
  if (!entry || entry->interface != interface) return EFI_NOT_FOUND;
  auto& all = database().installations;
  all.erase(all.begin() + (entry - all.data()));
  for (Registration& registration : database().registrations) {
    if (registration.protocol == *protocol) std::erase(registration.unreported, handle);
  }
  return EFI_SUCCESS;
}

EFI_STATUS GetInterface(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
  const Installation* entry = Find(handle, *protocol);
  if (interface) *interface = entry ? entry->interface : nullptr;
  if (!handle) return EFI_INVALID_PARAMETER;
  return entry ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

std::vector<EFI_HANDLE> Search(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key) {
  std::vector<EFI_HANDLE> handles;
  if (type == ByRegisterNotify) {
    auto& unreported = static_cast<Registration*>(key)->unreported;
    if (unreported.empty()) return {};
    handles.push_back(unreported.front());
    unreported.pop_front();
    return handles;
  }
  for (const Installation& entry : database().installations) {
    const bool wanted = type == AllHandles || entry.protocol == *protocol;
    if (wanted && std::ranges::count(handles, entry.handle) == 0) handles.push_back(entry.handle);
  }
  return handles;
}

EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                              size_t* count, EFI_HANDLE** handles) {
  const std::vector<EFI_HANDLE> found = Search(type, protocol, key);
  *count = found.size();
  if (found.empty()) return EFI_NOT_FOUND;
  *handles = reinterpret_cast<EFI_HANDLE*>(Buffer::CopyOf(BytesOf(found)).Release());
  return *handles ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key,
                        size_t* size, EFI_HANDLE* handles) {
  const std::vector<EFI_HANDLE> found = Search(type, protocol, key);
  if (found.empty()) return EFI_NOT_FOUND;
  const size_t room = std::exchange(*size, BytesOf(found).size());
  if (room < *size) return EFI_BUFFER_TOO_SMALL;
  std::ranges::copy(found, handles);
  return EFI_SUCCESS;
}

EFI_STATUS LocateInterface(const EFI_GUID* protocol, void* key, void** interface) {
  const std::vector<EFI_HANDLE> found = Search(key ? ByRegisterNotify : ByProtocol, protocol, key);
  *interface = nullptr;
  return found.empty() ? EFI_NOT_FOUND : GetInterface(found.front(), protocol, interface);
}

EFI_STATUS LocateDevicePath(const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path,
                            EFI_HANDLE* device) {
  const std::optional<DevicePath> wanted = DevicePath::FromFirmware(*path);
  size_t longest = 0;
  for (EFI_HANDLE handle : Search(ByProtocol, protocol, nullptr)) {
    const std::optional<DevicePath> own = DevicePath::OfHandle(handle);
    if (!wanted || !own || !wanted->StartsWith(*own) || own->bytes().size() <= longest) continue;
    longest = own->bytes().size();
    *device = handle;
  }
  if (longest == 0) return EFI_NOT_FOUND;
  const auto* after_end_node = reinterpret_cast<const uint8_t*>(*path) + longest;
  *path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(after_end_node) - 1;
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolsPerHandle(EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count) {
  std::vector<EFI_GUID*> found;
  for (Installation& entry : database().installations) {
    if (entry.handle == handle) found.push_back(&entry.protocol);
  }
  if (found.empty()) return EFI_INVALID_PARAMETER;
  *protocols = reinterpret_cast<EFI_GUID**>(Buffer::CopyOf(BytesOf(found)).Release());
  *count = found.size();
  return EFI_SUCCESS;
}

}  // namespace

void ForgetRegistrations(EFI_EVENT event) {
  database().registrations.remove_if(
      [&](const Registration& entry) { return entry.event == event; });
}

void AddProtocolServices(EFI_BOOT_SERVICES& services) {
  services.InstallProtocolInterface = Install;
  services.ReinstallProtocolInterface = Reinstall;
  services.UninstallProtocolInterface = Uninstall;
  services.HandleProtocol = GetInterface;
  services.OpenProtocol = [](EFI_HANDLE handle, const EFI_GUID* protocol, void** interface,
                             auto...) { return GetInterface(handle, protocol, interface); };
  services.CloseProtocol = [](auto...) { return EFI_SUCCESS; };
  services.OpenProtocolInformation = [](auto...) { return EFI_NOT_FOUND; };
  services.RegisterProtocolNotify = [](const EFI_GUID* protocol, EFI_EVENT event, void** key) {
    *key = &database().registrations.emplace_back(Registration{*protocol, event});
    return EFI_SUCCESS;
  };
  services.ProtocolsPerHandle = ProtocolsPerHandle;
  services.LocateHandle = LocateHandle;
  services.LocateHandleBuffer = LocateHandleBuffer;
  services.LocateProtocol = LocateInterface;
  services.LocateDevicePath = LocateDevicePath;
}

}  // namespace sim
