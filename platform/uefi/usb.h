// USB devices. Members that nothing calls are left untyped.
#pragma once

#include "platform/uefi/base.h"

struct EFI_USB_DEVICE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint16_t BcdUSB;
  uint8_t DeviceClass;
  uint8_t DeviceSubClass;
  uint8_t DeviceProtocol;
  uint8_t MaxPacketSize0;
  uint16_t IdVendor;
  uint16_t IdProduct;
  uint16_t BcdDevice;
  uint8_t StrManufacturer;
  uint8_t StrProduct;
  uint8_t StrSerialNumber;
  uint8_t NumConfigurations;
};
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct EFI_USB_INTERFACE_DESCRIPTOR {
  uint8_t Length;
  uint8_t DescriptorType;
  uint8_t InterfaceNumber;
  uint8_t AlternateSetting;
  uint8_t NumEndpoints;
  uint8_t InterfaceClass;
  uint8_t InterfaceSubClass;
  uint8_t InterfaceProtocol;
  uint8_t Interface;
};

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS (*)(void* data, size_t size, void* context,
                                                       uint32_t errors);

struct EFI_USB_IO_PROTOCOL {
  static constexpr EFI_GUID kGuid = Guid("2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75");
  using This = EFI_USB_IO_PROTOCOL;

  void* UsbControlTransfer;
  void* UsbBulkTransfer;
  // Starts or cancels the polling of an endpoint, whose packets go to the callback.
  EFI_STATUS (*UsbAsyncInterruptTransfer)(This*, uint8_t endpoint, bool start, size_t interval_ms,
                                          size_t packet_size,
                                          EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);
  void* OtherTransfers[3];
  EFI_STATUS (*UsbGetDeviceDescriptor)(This*, EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  void* UsbGetConfigDescriptor;
  EFI_STATUS (*UsbGetInterfaceDescriptor)(This*, EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  void* UsbGetEndpointDescriptor;
  // The text is pool memory that the caller frees.
  EFI_STATUS (*UsbGetStringDescriptor)(This*, uint16_t language, uint8_t index, char16_t** text);
  // The table stays the driver's; its size is in bytes.
  EFI_STATUS (*UsbGetSupportedLanguages)(This*, uint16_t** languages, uint16_t* size);
  void* UsbPortReset;
};
