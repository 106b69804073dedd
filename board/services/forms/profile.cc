// A profile file is a header and the values of the board's settings. Passwords and the boot order
// belong to one machine and are left out.
#include "board/services/forms/forms.h"
#include "generated/board_forms.h"
#include "platform/firmware.h"
#include "platform/firmware_identity.h"
#include "platform/hardware.h"

namespace board {
namespace {

constexpr uint32_t kSignature = 0x4F4D4356;  // "VCMO"
// To be raised whenever a byte of the variables below changes its meaning.
constexpr uint32_t kLayoutVersion = 1;

struct ProfileHeader {
  uint32_t signature;
  uint32_t checksum;  // Of everything behind it.
  uint32_t board;
  uint32_t cpu_family;
  uint32_t layout_version;
};

uint32_t Crc32(ByteSpan bytes) {
  uint32_t crc = 0;
  gBS->CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

uint32_t ChecksumOf(ByteSpan file) { return Crc32(file.subspan(offsetof(ProfileHeader, board))); }

ProfileHeader OwnHeader() {
  constexpr uint32_t kCpuidSignature = 1;
  constexpr uint32_t kFamilyMask = 0x0FF00F00;
  return {kSignature, 0, Crc32(BytesOf(RunningFirmware().model)),
          hw::Cpuid(kCpuidSignature).eax & kFamilyMask, kLayoutVersion};
}

template <typename Variable>
MutableByteSpan WorkingValue() {
  const auto* setup = LocateProtocol<SETUP_DATA_ACCESS_PROTOCOL>();
  void* value = nullptr;
  size_t size = 0;
  if (setup) setup->FindCachedVariable(Variable::kName, &Variable::kGuid, &value, &size);
  return {static_cast<uint8_t*>(value), size};
}

std::array<MutableByteSpan, 4> WorkingValues() {
  return {WorkingValue<forms::VarSetup>(), WorkingValue<forms::VarOverclock>(),
          WorkingValue<forms::VarAerix>(), WorkingValue<forms::VarNetworkStackVar>()};
}

std::vector<uint8_t> MakeProfile() {
  ByteWriter out;
  out.Write(OwnHeader());
  for (const ByteSpan value : WorkingValues()) out.Bytes(value);
  std::vector<uint8_t> file = out.Take();
  CopyBytes(std::span(file).subspan(offsetof(ProfileHeader, checksum)), AsBytes(ChecksumOf(file)));
  return file;
}

ProfileResult ApplyProfile(ByteSpan file) {
  ByteReader in(file);
  const auto header = in.Read<ProfileHeader>();
  const ProfileHeader own = OwnHeader();
  if (header.signature != kSignature || header.checksum != ChecksumOf(file)) {
    return ProfileResult::kDamaged;
  }
  if (header.board != own.board) return ProfileResult::kOtherPlatform;
  if (header.cpu_family != own.cpu_family) return ProfileResult::kOtherCpuFamily;
  if (header.layout_version != own.layout_version || file.size() != MakeProfile().size()) {
    return ProfileResult::kOtherControlVersion;
  }
  for (const MutableByteSpan value : WorkingValues()) CopyBytes(value, in.Bytes(value.size()));
  return ProfileResult::kDone;
}

}  // namespace

ProfileResult HandleProfile(ProfileAction action, uint64_t* size, void** data) {
  static std::vector<uint8_t> saved;
  if (action == ProfileAction::kLoad) {
    return ApplyProfile({static_cast<const uint8_t*>(*data), *size});
  }
  saved = MakeProfile();
  *data = saved.data();
  *size = saved.size();
  return ProfileResult::kDone;
}

}  // namespace board
