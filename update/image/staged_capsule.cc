#include "update/image/staged_capsule.h"

#include "platform/firmware.h"
#include "platform/protocols/firmware_flash.h"
#include "platform/variable.h"

namespace {

// An operating system wraps the image in a capsule with the GUID that the board announces.
ByteSpan Unwrap(ByteSpan capsule) {
  constexpr EFI_GUID kVendor = Guid("8E99C26B-2C18-44CE-9F89-1D934857CEA2");
  constexpr EFI_GUID kUsualWrapper = Guid("453C8FD4-0E94-5332-8392-AAC90F65BFB2");
  const EFI_GUID wrapper = ReadVariable<EFI_GUID>(u"FwUpdCapGuid", kVendor).value_or(kUsualWrapper);
  ByteReader in(capsule);
  if (in.Read<EFI_GUID>() != wrapper) return capsule;
  const uint32_t header_size = in.U32();
  in.Seek(header_size);
  return in.ok() ? in.Rest() : ByteSpan();
}

}  // namespace

ByteSpan FindUpdateCapsule() {
  for (const ByteSpan block : FindHobs(EFI_HOB_TYPE_UEFI_CAPSULE)) {
    ByteReader in(block);
    const auto* base = reinterpret_cast<const uint8_t*>(in.U64());
    const uint64_t length = in.U64();
    if (!in.ok()) continue;
    const ByteSpan image = Unwrap({base, length});
    const auto header = ByteReader(image).Read<FirmwareCapsuleHeader>();
    if (header.guid == header.kGuid && header.capsule_size <= image.size()) return image;
  }
  return {};
}
