// A Secure Boot key database and its factory default.

#include "engine/board_boot_hooks.h"
#include "platform/firmware.h"
#include "platform/protocols/secure_boot_key.h"
#include "platform/variable.h"
#include "tests/fuzz/fuzz.h"
#include "tests/host/firmware/firmware.h"

namespace {

fuzz::Bytes List(const EFI_GUID& type, uint32_t signature_size, uint32_t count) {
  constexpr uint32_t kHeaderSize = 28;
  const uint32_t size = signature_size * count;
  return ByteWriter()
      .Write(type)
      .U32(kHeaderSize + size)
      .U32(0)
      .U32(signature_size)
      .Zeros(size)
      .Take();
}

}  // namespace

void fuzz::SetUp() {
  static SECURE_BOOT_KEY_PROTOCOL digests = {
      [](auto*, const EFI_GUID*, const uint8_t* data, size_t size, uint8_t*) {
        Touch({data, size});
        return EFI_SUCCESS;
      }};
  InstallProtocol(&digests);
}

std::vector<fuzz::Bytes> fuzz::Seeds() {
  const Bytes certificate = List(Guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072"), 60, 1);
  const Bytes digests = List(Guid("C1C41626-504C-4092-ACA9-41F936934328"), 48, 2);
  return {Join({ByteWriter().Bytes(certificate).Bytes(digests).bytes(), digests})};
}

void fuzz::Run(ByteSpan input) {
  const std::vector<Bytes> parts = Split(input, 2);
  CheckSignatureList(parts[0]);
  sim::PutVariable(u"KEK", kGlobalVariableGuid, parts[0]);
  sim::PutVariable(u"KEKDefault", kGlobalVariableGuid, parts[1]);
  CheckSecureBootKeys();
}
