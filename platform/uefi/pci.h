// PCI devices and root bridges. Members that nothing calls are left untyped.
#pragma once

#include "platform/uefi/base.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciIoWidthUint8,
  EfiPciIoWidthUint16,
  EfiPciIoWidthUint32,
};

struct EFI_PCI_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");
  using This = EFI_PCI_IO_PROTOCOL;

  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  struct {
    EFI_STATUS(*Read)
    (This*, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count, void* buffer);
    EFI_STATUS(*Write)
    (This*, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count, const void* buffer);
  } Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS (*GetLocation)(This*, size_t* segment, size_t* bus, size_t* device, size_t* function);
};
static_assert(offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 112);

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2F707EBB-4A1A-11D4-9A38-0090273FC14D");
  using This = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

  struct Access {
    EFI_STATUS(*Read)
    (This*, EFI_PCI_IO_PROTOCOL_WIDTH width, uint64_t address, size_t count, void* buffer);
    EFI_STATUS(*Write)
    (This*, EFI_PCI_IO_PROTOCOL_WIDTH width, uint64_t address, size_t count, const void* buffer);
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  Access Mem;
  Access Io;
  Access Pci;
};
