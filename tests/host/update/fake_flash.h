// Update images made by hand, and a board with a flash service and an image loader.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/firmware.h"
#include "tests/host/firmware/firmware.h"
#include "update/image/flash_driver.h"

namespace image {

using Bytes = std::vector<uint8_t>;

inline const Bytes kCode = {'M', 'Z', 1, 2, 3};

inline Bytes Join(std::initializer_list<Bytes> parts, size_t alignment = 1) {
  ByteWriter out;
  for (const Bytes& part : parts) out.Zeros(-out.size() % alignment).Bytes(part);
  return out.Take();
}

inline Bytes Section(uint8_t type, const Bytes& body, bool large = false) {
  ByteWriter out;
  out.U32(uint32_t{type} << 24 | (large ? 0xFFFFFF : body.size() + 4));
  if (large) out.U32(body.size() + 8);
  return out.Bytes(body).Take();
}

inline Bytes File(const EFI_GUID& name, uint8_t type, const Bytes& body, bool large = false) {
  ByteWriter out;
  out.Write(name).U16(0).U8(type).U8(large).U32(0xF8000000 | (large ? 0 : body.size() + 24));
  if (large) out.U64(body.size() + 32);
  return out.Bytes(body).Take();
}

inline Bytes Volume(std::initializer_list<Bytes> files) {
  const Bytes body = Join(files, 8);
  EFI_FIRMWARE_VOLUME_HEADER header = {.FvLength = 72 + body.size(), .HeaderLength = 72};
  header.Signature = header.kSignature;
  return ByteWriter().Write(header).Zeros(72 - sizeof header).Bytes(body).Take();
}

inline Bytes WithDriver(const Bytes& sections = Section(EFI_SECTION_PE32, kCode)) {
  return Volume({File(kFlashDriverFile, EFI_FV_FILETYPE_DRIVER, sections)});
}

inline Bytes Capsule(const Bytes& firmware, uint16_t offset = 40) {
  const FirmwareCapsuleHeader header = {FirmwareCapsuleHeader::kGuid, offset, 0,
                                        static_cast<uint32_t>(offset + firmware.size()), offset};
  return ByteWriter().Write(header).Zeros(offset - sizeof header).Bytes(firmware).Take();
}

}  // namespace image

// `log` has what was called, in order.
struct FakeFlash {
  FakeFlash() {
    self = this;
    InstallProtocol(&resident);
    gBS->LoadImage = [](bool, auto, auto, auto code, size_t size, EFI_HANDLE* handle) {
      self->log += "load ";
      self->loaded.assign(static_cast<const uint8_t*>(code),
                          static_cast<const uint8_t*>(code) + size);
      *handle = self;
      return self->load_status;
    };
    gBS->UnloadImage = [](EFI_HANDLE) {
      self->log += "unload ";
      return EFI_SUCCESS;
    };
    gBS->StartImage = [](auto...) {
      self->log += "start ";
      if (self->driver_installs) InstallProtocol(&self->carried);
      return self->start_status;
    };
  }

  static uint32_t Check(const void*, void (*)(), size_t, FIRMWARE_FLASH_PROTOCOL* service) {
    const bool is_resident = service == &self->resident;
    self->log += is_resident ? "gate " : "check ";
    return is_resident ? self->resident_answer : self->carried_answer;
  }

  // Fails halfway: a success would end in a reset, from which there is no way back.
  static uint32_t Update(const void*, void (*progress)(), size_t) {
    self->log += "update ";
    self->counter /= 2;
    if (self->during_update) self->during_update(progress);
    return 1;
  }

  static inline FakeFlash* self;
  std::string log;
  image::Bytes loaded;
  uint32_t resident_answer = 0;
  uint32_t carried_answer = 0;
  EFI_STATUS load_status = EFI_SUCCESS;
  EFI_STATUS start_status = EFI_SUCCESS;
  bool driver_installs = true;
  std::function<void(void (*progress)())> during_update;

  uint32_t flags = 0;
  uint32_t counter = 4000;
  FLASH_IMAGE_INFO info = {.major_version = "12",
                           .minor_version = "03",
                           .date = "04/01/2027",
                           .flags = &flags,
                           .progress = &counter,
                           .model = "BOARD",
                           .error_text = "Worn out"};
  FIRMWARE_FLASH_PROTOCOL resident = {nullptr, &info, Update, Check};
  FIRMWARE_FLASH_PROTOCOL carried = resident;
};
