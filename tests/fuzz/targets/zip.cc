// The archive that the update server sends.

#include "update/net/zip.h"

#include "tests/fuzz/fuzz.h"

void fuzz::Run(ByteSpan archive) {
  constexpr size_t kLimit = 1 << 20;
  ZipMember member;
  const EFI_STATUS status = UnzipRom(archive, kLimit, member);
  Require(EFI_ERROR(status) == member.content.empty(), "content comes with success alone");
  Require(member.content.size() <= kLimit, "the limit holds");
}
