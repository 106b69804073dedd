#include "platform/firmware.h"

namespace {

constexpr uint64_t kTimerUnitsPerMillisecond = 10'000;

std::vector<EFI_HANDLE> SearchHandles(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(gBS->LocateHandleBuffer(type, protocol, nullptr, &count, &handles))) return {};
  const PoolPtr<EFI_HANDLE> owner(handles);
  return std::vector<EFI_HANDLE>(handles, handles + count);
}

}  // namespace

void* LocateProtocol(const EFI_GUID& protocol) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->LocateProtocol(&protocol, nullptr, &interface)) ? nullptr : interface;
}

void* HandleProtocol(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  return EFI_ERROR(gBS->HandleProtocol(handle, &protocol, &interface)) ? nullptr : interface;
}

std::vector<EFI_HANDLE> LocateHandles(const EFI_GUID& protocol) {
  return SearchHandles(ByProtocol, &protocol);
}

std::vector<EFI_HANDLE> LocateAllHandles() { return SearchHandles(AllHandles, nullptr); }

std::vector<EFI_GUID> ProtocolsOnHandle(EFI_HANDLE handle) {
  EFI_GUID** list = nullptr;
  size_t count = 0;
  if (EFI_ERROR(gBS->ProtocolsPerHandle(handle, &list, &count))) return {};
  const PoolPtr<EFI_GUID*> owner(list);
  std::vector<EFI_GUID> protocols;
  for (const EFI_GUID* protocol : std::span(list, count)) protocols.push_back(*protocol);
  return protocols;
}

std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenersOfProtocol(EFI_HANDLE handle,
                                                                   const EFI_GUID& protocol) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  size_t count = 0;
  if (EFI_ERROR(gBS->OpenProtocolInformation(handle, &protocol, &entries, &count))) return {};
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  return {entries, entries + count};
}

bool IsInstalled(const EFI_GUID& protocol) {
  void* interface = nullptr;
  return !EFI_ERROR(gBS->LocateProtocol(&protocol, nullptr, &interface));
}

bool HasProtocol(EFI_HANDLE handle, const EFI_GUID& protocol) {
  void* interface = nullptr;
  return !EFI_ERROR(gBS->HandleProtocol(handle, &protocol, &interface));
}

EFI_STATUS InstallProtocol(EFI_HANDLE& handle, const EFI_GUID& protocol, const void* interface) {
  return gBS->InstallProtocolInterface(&handle, &protocol, EFI_NATIVE_INTERFACE,
                                       const_cast<void*>(interface));
}

EFI_STATUS SignalNamedEvent(const EFI_GUID& name) {
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status = InstallProtocol(handle, name, nullptr);
  return EFI_ERROR(status) ? status : gBS->UninstallProtocolInterface(handle, &name, nullptr);
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  const Event member = Event::InGroup(group, [](EFI_EVENT, void*) {});
  return member ? gBS->SignalEvent(member.get()) : EFI_OUT_OF_RESOURCES;
}

Event Event::Create(uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context) {
  Event event;
  if (EFI_ERROR(gBS->CreateEvent(type, level, notify, context, &event.event_)))
    event.event_ = nullptr;
  return event;
}

Event Event::Timer(EFI_TIMER_DELAY type, uint64_t milliseconds, EFI_EVENT_NOTIFY notify,
                   void* context, EFI_TPL level) {
  Event event = Create(notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER, level, notify, context);
  if (event && EFI_ERROR(event.SetTimer(type, milliseconds))) event.Close();
  return event;
}

Event Event::OnProtocol(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context,
                        EFI_TPL level) {
  Event event = Create(EVT_NOTIFY_SIGNAL, level, notify, context);
  void* registration = nullptr;
  if (event && EFI_ERROR(gBS->RegisterProtocolNotify(&protocol, event.get(), &registration)))
    event.Close();
  return event;
}

Event Event::InGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context, EFI_TPL level) {
  Event event;
  if (EFI_ERROR(
          gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, level, notify, context, &group, &event.event_))) {
    event.event_ = nullptr;
  }
  return event;
}

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, uint64_t milliseconds) const {
  return gBS->SetTimer(event_, type, milliseconds * kTimerUnitsPerMillisecond);
}

void Event::Close() {
  if (event_) gBS->CloseEvent(std::exchange(event_, nullptr));
}

EFI_TPL CurrentTpl() {
  const EFI_TPL level = gBS->RaiseTPL(TPL_HIGH_LEVEL);
  gBS->RestoreTPL(level);
  return level;
}

void* FindConfigurationTable(const EFI_GUID& guid) {
  for (const auto& table : std::span(gST->ConfigurationTable, gST->NumberOfTableEntries)) {
    if (table.VendorGuid == guid) return table.VendorTable;
  }
  return nullptr;
}

void UpdateSystemTableCrc() {
  gST->Hdr.CRC32 = 0;
  gBS->CalculateCrc32(gST, gST->Hdr.HeaderSize, &gST->Hdr.CRC32);
}

const EFI_HOB_HANDOFF_INFO_TABLE* GetHobList() {
  return static_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(FindConfigurationTable(kHobListGuid));
}

EFI_BOOT_MODE GetBootMode() {
  const EFI_HOB_HANDOFF_INFO_TABLE* hand_off = GetHobList();
  return hand_off ? hand_off->BootMode : BOOT_WITH_FULL_CONFIGURATION;
}

std::vector<ByteSpan> FindHobs(uint16_t type) {
  std::vector<ByteSpan> bodies;
  const auto* next = reinterpret_cast<const uint8_t*>(GetHobList());
  while (next) {
    const auto& header = *reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(next);
    if (header.HobType == EFI_HOB_TYPE_END_OF_HOB_LIST || header.HobLength < sizeof header) break;
    if (header.HobType == type) bodies.emplace_back(next + sizeof header, next + header.HobLength);
    next += header.HobLength;
  }
  return bodies;
}

Buffer ReadVolumeSection(EFI_HANDLE volume, const EFI_GUID& file, uint8_t type, size_t instance) {
  auto* reader = HandleProtocol<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume);
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  if (!reader || EFI_ERROR(reader->ReadSection(reader, &file, type, instance, &data, &size,
                                               &authentication))) {
    return {};
  }
  return Buffer::Adopt(data, size);
}

Buffer ReadFvFileSection(const EFI_GUID& file, uint8_t type, size_t instance) {
  for (EFI_HANDLE volume : LocateHandles<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    if (Buffer section = ReadVolumeSection(volume, file, type, instance)) return section;
  }
  return {};
}
