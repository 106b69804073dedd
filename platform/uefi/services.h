// The system table with its boot and runtime services.
#pragma once

#include "platform/uefi/base.h"

struct EFI_DEVICE_PATH_PROTOCOL;
struct EFI_SIMPLE_TEXT_INPUT_PROTOCOL;
struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct EFI_TABLE_HEADER {
  uint64_t Signature;
  uint32_t Revision;
  uint32_t HeaderSize;
  uint32_t CRC32;
  uint32_t Reserved;
};

inline constexpr EFI_TPL TPL_APPLICATION = 4;
inline constexpr EFI_TPL TPL_CALLBACK = 8;
inline constexpr EFI_TPL TPL_NOTIFY = 16;
inline constexpr EFI_TPL TPL_HIGH_LEVEL = 31;

inline constexpr uint32_t EVT_TIMER = 0x80000000;
inline constexpr uint32_t EVT_NOTIFY_WAIT = 0x100;
inline constexpr uint32_t EVT_NOTIFY_SIGNAL = 0x200;
inline constexpr uint32_t EVT_SIGNAL_EXIT_BOOT_SERVICES = 0x201;

inline constexpr EFI_GUID kReadyToBootEventGroup = Guid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");
inline constexpr EFI_GUID kEndOfDxeEventGroup = Guid("02CE967A-DD7E-4FFC-9EE7-810CF0470880");

inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_HANDLE_PROTOCOL = 0x01;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_GET_PROTOCOL = 0x02;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_TEST_PROTOCOL = 0x04;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER = 0x08;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_BY_DRIVER = 0x10;
inline constexpr uint32_t EFI_OPEN_PROTOCOL_EXCLUSIVE = 0x20;

inline constexpr size_t EFI_PAGE_SIZE = 4096;

enum EFI_MEMORY_TYPE : uint32_t {
  EfiReservedMemoryType,
  EfiLoaderCode,
  EfiLoaderData,
  EfiBootServicesCode,
  EfiBootServicesData,
  EfiRuntimeServicesCode,
  EfiRuntimeServicesData,
  EfiConventionalMemory,
  EfiUnusableMemory,
  EfiACPIReclaimMemory,
  EfiACPIMemoryNVS,
  EfiMemoryMappedIO,
  EfiMemoryMappedIOPortSpace,
};
enum EFI_ALLOCATE_TYPE : uint32_t { AllocateAnyPages, AllocateMaxAddress, AllocateAddress };
enum EFI_TIMER_DELAY : uint32_t { TimerCancel, TimerPeriodic, TimerRelative };
enum EFI_INTERFACE_TYPE : uint32_t { EFI_NATIVE_INTERFACE };
enum EFI_LOCATE_SEARCH_TYPE : uint32_t { AllHandles, ByRegisterNotify, ByProtocol };
enum EFI_RESET_TYPE : uint32_t { EfiResetCold, EfiResetWarm, EfiResetShutdown };

using EFI_EVENT_NOTIFY = void (*)(EFI_EVENT event, void* context);

struct EFI_MEMORY_DESCRIPTOR {
  EFI_MEMORY_TYPE Type;
  EFI_PHYSICAL_ADDRESS PhysicalStart;
  uint64_t VirtualStart;
  uint64_t NumberOfPages;
  uint64_t Attribute;
};

struct EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
  EFI_HANDLE AgentHandle;
  EFI_HANDLE ControllerHandle;
  uint32_t Attributes;
  uint32_t OpenCount;
};

struct EFI_BOOT_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_TPL (*RaiseTPL)(EFI_TPL level);
  void (*RestoreTPL)(EFI_TPL level);
  EFI_STATUS(*AllocatePages)
  (EFI_ALLOCATE_TYPE how, EFI_MEMORY_TYPE type, size_t pages, EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS (*FreePages)(EFI_PHYSICAL_ADDRESS memory, size_t pages);
  EFI_STATUS(*GetMemoryMap)
  (size_t* size, EFI_MEMORY_DESCRIPTOR* map, size_t* key, size_t* descriptor_size,
   uint32_t* descriptor_version);
  EFI_STATUS (*AllocatePool)(EFI_MEMORY_TYPE type, size_t size, void** buffer);
  EFI_STATUS (*FreePool)(void* buffer);
  EFI_STATUS(*CreateEvent)
  (uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event);
  EFI_STATUS (*SetTimer)(EFI_EVENT event, EFI_TIMER_DELAY type, uint64_t hundred_nanoseconds);
  EFI_STATUS (*WaitForEvent)(size_t count, EFI_EVENT* events, size_t* index);
  EFI_STATUS (*SignalEvent)(EFI_EVENT event);
  EFI_STATUS (*CloseEvent)(EFI_EVENT event);
  EFI_STATUS (*CheckEvent)(EFI_EVENT event);
  EFI_STATUS(*InstallProtocolInterface)
  (EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type, void* interface);
  EFI_STATUS(*ReinstallProtocolInterface)
  (EFI_HANDLE handle, const EFI_GUID* protocol, void* old_interface, void* new_interface);
  EFI_STATUS(*UninstallProtocolInterface)
  (EFI_HANDLE handle, const EFI_GUID* protocol, void* interface);
  EFI_STATUS (*HandleProtocol)(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  void* Reserved;
  EFI_STATUS(*RegisterProtocolNotify)
  (const EFI_GUID* protocol, EFI_EVENT event, void** registration);
  EFI_STATUS(*LocateHandle)
  (EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, size_t* size,
   EFI_HANDLE* handles);
  EFI_STATUS(*LocateDevicePath)
  (const EFI_GUID* protocol, const EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);
  EFI_STATUS (*InstallConfigurationTable)(const EFI_GUID* guid, void* table);
  EFI_STATUS(*LoadImage)
  (bool boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
   size_t source_size, EFI_HANDLE* image);
  EFI_STATUS (*StartImage)(EFI_HANDLE image, size_t* exit_data_size, char16_t** exit_data);
  EFI_STATUS(*Exit)
  (EFI_HANDLE image, EFI_STATUS status, size_t exit_data_size, char16_t* exit_data);
  EFI_STATUS (*UnloadImage)(EFI_HANDLE image);
  EFI_STATUS (*ExitBootServices)(EFI_HANDLE image, size_t map_key);
  EFI_STATUS (*GetNextMonotonicCount)(uint64_t* count);
  EFI_STATUS (*Stall)(size_t microseconds);
  EFI_STATUS(*SetWatchdogTimer)
  (size_t seconds, uint64_t code, size_t data_size, const char16_t* data);
  EFI_STATUS(*ConnectController)
  (EFI_HANDLE controller, EFI_HANDLE* drivers, const EFI_DEVICE_PATH_PROTOCOL* remaining_path,
   bool recursive);
  EFI_STATUS (*DisconnectController)(EFI_HANDLE controller, EFI_HANDLE driver, EFI_HANDLE child);
  EFI_STATUS(*OpenProtocol)
  (EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent,
   EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS(*CloseProtocol)
  (EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller);
  EFI_STATUS(*OpenProtocolInformation)
  (EFI_HANDLE handle, const EFI_GUID* protocol, EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries,
   size_t* count);
  EFI_STATUS (*ProtocolsPerHandle)(EFI_HANDLE handle, EFI_GUID*** protocols, size_t* count);
  EFI_STATUS(*LocateHandleBuffer)
  (EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* key, size_t* count,
   EFI_HANDLE** handles);
  EFI_STATUS (*LocateProtocol)(const EFI_GUID* protocol, void* registration, void** interface);
  EFI_STATUS (*InstallMultipleProtocolInterfaces)(EFI_HANDLE* handle, ...);
  EFI_STATUS (*UninstallMultipleProtocolInterfaces)(EFI_HANDLE handle, ...);
  EFI_STATUS (*CalculateCrc32)(const void* data, size_t size, uint32_t* crc);
  void (*CopyMem)(void* destination, const void* source, size_t size);
  void (*SetMem)(void* buffer, size_t size, uint8_t value);
  EFI_STATUS(*CreateEventEx)
  (uint32_t type, EFI_TPL level, EFI_EVENT_NOTIFY notify, void* context, const EFI_GUID* group,
   EFI_EVENT* event);
};
static_assert(offsetof(EFI_BOOT_SERVICES, LoadImage) == 200);
static_assert(sizeof(EFI_BOOT_SERVICES) == 376);

inline constexpr uint32_t EFI_VARIABLE_NON_VOLATILE = 0x1;
inline constexpr uint32_t EFI_VARIABLE_BOOTSERVICE_ACCESS = 0x2;
inline constexpr uint32_t EFI_VARIABLE_RUNTIME_ACCESS = 0x4;

struct EFI_RUNTIME_SERVICES {
  EFI_TABLE_HEADER Hdr;
  EFI_STATUS (*GetTime)(EFI_TIME* time, void* capabilities);
  EFI_STATUS (*SetTime)(const EFI_TIME* time);
  EFI_STATUS (*GetWakeupTime)(bool* enabled, bool* pending, EFI_TIME* time);
  EFI_STATUS (*SetWakeupTime)(bool enable, const EFI_TIME* time);
  void* SetVirtualAddressMap;
  void* ConvertPointer;
  EFI_STATUS(*GetVariable)
  (const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes, size_t* size, void* data);
  EFI_STATUS (*GetNextVariableName)(size_t* name_size, char16_t* name, EFI_GUID* vendor);
  EFI_STATUS(*SetVariable)
  (const char16_t* name, const EFI_GUID* vendor, uint32_t attributes, size_t size,
   const void* data);
  EFI_STATUS (*GetNextHighMonotonicCount)(uint32_t* count);
  void (*ResetSystem)(EFI_RESET_TYPE type, EFI_STATUS status, size_t data_size, const void* data);
  void* UpdateCapsule;
  void* QueryCapsuleCapabilities;
  void* QueryVariableInfo;
};
static_assert(sizeof(EFI_RUNTIME_SERVICES) == 136);

struct EFI_CAPSULE_HEADER {
  EFI_GUID CapsuleGuid;
  uint32_t HeaderSize;
  uint32_t Flags;
  uint32_t CapsuleImageSize;
};
static_assert(sizeof(EFI_CAPSULE_HEADER) == 28);

struct EFI_CONFIGURATION_TABLE {
  EFI_GUID VendorGuid;
  void* VendorTable;
};

struct EFI_SYSTEM_TABLE {
  EFI_TABLE_HEADER Hdr;
  const char16_t* FirmwareVendor;
  uint32_t FirmwareRevision;
  EFI_HANDLE ConsoleInHandle;
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* ConIn;
  EFI_HANDLE ConsoleOutHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* ConOut;
  EFI_HANDLE StandardErrorHandle;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* StdErr;
  EFI_RUNTIME_SERVICES* RuntimeServices;
  EFI_BOOT_SERVICES* BootServices;
  size_t NumberOfTableEntries;
  EFI_CONFIGURATION_TABLE* ConfigurationTable;
};
static_assert(sizeof(EFI_SYSTEM_TABLE) == 120);

// Set by the run time before any constructor runs.
inline EFI_SYSTEM_TABLE* gST = nullptr;
inline EFI_BOOT_SERVICES* gBS = nullptr;
inline EFI_RUNTIME_SERVICES* gRT = nullptr;
inline EFI_HANDLE gImageHandle = nullptr;
