// Finding an image's flash driver, and what must hold before it runs.

#include <gmock/gmock.h>

#include "platform/uefi/section_decoders.h"
#include "tests/host/update/fake_flash.h"
#include "update/image/staged_capsule.h"

namespace {

using namespace image;

constexpr EFI_GUID kOther = Guid("11111111-2222-3333-4444-555555555555");
constexpr EFI_GUID kCrc32Section = Guid("FC1BCDB0-7D31-49AA-936A-A4600D9DD083");

const Bytes kCodeSection = Section(EFI_SECTION_PE32, kCode);
// The same, packed by xz.
const Bytes kLzmaStream = {0x00, 0x04, 0x80, 0x30, 0xB9, 0xEC, 0x64, 0x07, 0x75, 0xF5,
                           0x81, 0xB8, 0xE7, 0x82, 0xFF, 0xF8, 0x40, 0xC0, 0x00};

Bytes Compressed(uint8_t kind, const Bytes& data) {
  return Section(EFI_SECTION_COMPRESSION, ByteWriter().U32(0).U8(kind).Bytes(data).Take());
}

Bytes Lzma(uint64_t size = kCodeSection.size(), uint32_t dictionary = 1 << 23) {
  return Compressed(2, ByteWriter().U8(0x5D).U32(dictionary).U64(size).Bytes(kLzmaStream).Take());
}

Bytes Guided(const EFI_GUID& guid) {
  return Section(EFI_SECTION_GUID_DEFINED, ByteWriter().Write(guid).U16(24).U16(0).Take());
}

Bytes InVolumeFile(const Bytes& volume) {
  const Bytes section = Compressed(0, Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume));
  return Volume({File(kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, section)});
}

Bytes Changed(Bytes bytes, size_t offset, uint8_t value) {
  bytes.at(offset) = value;
  return bytes;
}

Bytes Cut(const Bytes& bytes) { return {bytes.begin(), bytes.end() - 1}; }

class Images : public testing::Test {
 protected:
  Images() {
    static EFI_DECOMPRESS_PROTOCOL refusing = {[](auto...) { return EFI_INVALID_PARAMETER; }};
    InstallProtocol(&refusing);
    static const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL decoder = {
        [](auto, auto, void** output, size_t* size, uint32_t* authentication) {
          *output = Buffer::CopyOf(kCodeSection).Release();
          *size = kCodeSection.size();
          *authentication = authentication_;
          return EFI_SUCCESS;
        }};
    EFI_HANDLE handle = nullptr;
    InstallProtocol(handle, kCrc32Section, &decoder);
    InstallProtocol(handle, kOther, &decoder);
  }

  static inline uint32_t authentication_ = 0;
  FakeFlash flash_;
};

TEST_F(Images, ExactlyTheDriversCodeIsLoaded) {
  const std::pair<const char*, Bytes> cases[] = {
      {"bare", WithDriver()},
      {"capsule", Capsule(WithDriver())},
      {"padded capsule", Join({Capsule(WithDriver(), 4096), Bytes(9)})},
      {"second block", Join({Bytes(1), WithDriver()}, 4096)},
      {"second volume", Join({Volume({File(kOther, 7, {1, 2, 3})}), WithDriver()})},
      {"after an empty volume", Join({Changed(Volume({}), 32, 0), WithDriver()}, 4096)},
      {"large", Volume({File(kOther, 7, {1}, true),
                        File(kFlashDriverFile, 7, Section(EFI_SECTION_PE32, kCode, true), true)})},
      {"nested", InVolumeFile(InVolumeFile(WithDriver(Lzma())))},
      {"huge dictionary", WithDriver(Lzma(kCodeSection.size(), UINT32_MAX))},
      {"after a bad section", WithDriver(Join({Compressed(1, {1}), kCodeSection}, 4))},
      {"guided", WithDriver(Guided(kCrc32Section))},
  };
  for (const auto& [name, bytes] : cases) {
    flash_.loaded.clear();
    EXPECT_EQ(LoadFlashDriverFromImage(bytes), EFI_SUCCESS) << name;
    EXPECT_EQ(flash_.loaded, kCode) << name;
  }
}

TEST_F(Images, ABadOneDoesNotEvenReachTheBoard) {
  Bytes deep = WithDriver();
  for (int i = 0; i < 100; ++i) deep = InVolumeFile(deep);
  authentication_ = EFI_AUTH_STATUS_TEST_FAILED;
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"cut capsule", Cut(Capsule(Join({WithDriver(), Bytes(1)}), 4096))},
      {"cut first volume", Join({Changed(Volume({}), 35, 1), WithDriver()}, 4096)},
      {"behind the capsule", Join({Capsule(Volume({})), WithDriver()}, 4096)},
      {"offset outside", Changed(Capsule(WithDriver()), 29, 0xFF)},
      {"extended header outside", Changed(WithDriver(), 53, 0xFF)},
      {"file too long", Changed(WithDriver(), 72 + 21, 1)},
      {"file of no size", Changed(WithDriver(), 72 + 20, 0)},
      {"section of no size", WithDriver(Changed(kCodeSection, 0, 0))},
      {"raw", Volume({File(kFlashDriverFile, EFI_FV_FILETYPE_RAW, kCodeSection)})},
      {"too deep", deep},
      {"unpacks to less", WithDriver(Lzma(100))},
      {"unpacks to too much", WithDriver(Lzma(1u << 31))},
      {"failed test", WithDriver(Guided(kCrc32Section))},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(LoadFlashDriverFromImage(bytes), EFI_NOT_FOUND) << name;
  }
  authentication_ = 0;
  EXPECT_EQ(LoadFlashDriverFromImage(WithDriver(Guided(kOther))), EFI_NOT_FOUND);
  EXPECT_EQ(flash_.log, "");
  EXPECT_LT(sim::pool().peak_bytes, 1u << 20);
}

// The first volume may be the signed one, and have failed only for want of memory.
TEST_F(Images, OnlyACapsuleIsSearchedPastAVolumeThatDoesNotUnpack) {
  for (const Bytes& sealed : {Lzma(100), Compressed(1, {1}), Guided(kOther)}) {
    const Bytes row =
        Join({Volume({File(kOther, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE, sealed)}), WithDriver()});
    EXPECT_EQ(LoadFlashDriverFromImage(row), EFI_NOT_FOUND);
    EXPECT_EQ(LoadFlashDriverFromImage(Capsule(row)), EFI_SUCCESS);
  }
}

TEST_F(Images, DamageAnywhereLeaksNothing) {
  const Bytes good = Capsule(InVolumeFile(WithDriver(Lzma())));
  flash_.resident_answer = 1;
  const size_t blocks = sim::pool().blocks;
  for (size_t offset = 0; offset < good.size(); ++offset) {
    for (const uint8_t value : {0x00, 0x01, 0x17, 0xFF}) {
      EXPECT_TRUE(EFI_ERROR(LoadFlashDriverFromImage(Changed(good, offset, value))));
    }
  }
  EXPECT_EQ(sim::pool().blocks, blocks);
}

TEST_F(Images, TheResidentServiceGatesEveryImageAndStaysUntilAnotherRuns) {
  const auto attempt = [&](EFI_STATUS status, const char* calls, FIRMWARE_FLASH_PROTOCOL& after) {
    EXPECT_EQ(LoadFlashDriverFromImage(WithDriver()), status);
    EXPECT_EQ(std::exchange(flash_.log, ""), calls);
    EXPECT_EQ(LocateHandles<FIRMWARE_FLASH_PROTOCOL>().size(), 1u);
    EXPECT_EQ(LocateProtocol<FIRMWARE_FLASH_PROTOCOL>(), &after) << calls;
  };
  flash_.load_status = EFI_SECURITY_VIOLATION;
  attempt(EFI_LOAD_ERROR, "gate load unload ", flash_.resident);
  flash_.load_status = EFI_SUCCESS;
  flash_.start_status = EFI_UNSUPPORTED;
  attempt(EFI_LOAD_ERROR, "gate load start ", flash_.resident);
  flash_.start_status = EFI_SUCCESS;
  flash_.driver_installs = false;
  attempt(EFI_LOAD_ERROR, "gate load start ", flash_.resident);
  flash_.driver_installs = true;
  attempt(EFI_SUCCESS, "gate load start ", flash_.carried);
  flash_.resident_answer = 1;
  attempt(EFI_UNSUPPORTED, "gate ", flash_.carried);
  EXPECT_EQ(flash_.flags, 0x40101u);
}

TEST_F(Images, WithoutAResidentServiceNothingRuns) {
  UninstallProtocol(LocateHandles<FIRMWARE_FLASH_PROTOCOL>()[0], &flash_.resident);
  EXPECT_EQ(LoadFlashDriverFromImage(WithDriver()), EFI_UNSUPPORTED);
  EXPECT_EQ(flash_.log, "");
}

TEST(StagedCapsule, IsTheFirstThatIsWhole) {
  const Bytes good = Capsule(WithDriver());
  const auto wrapped = [&](const EFI_GUID& guid, uint32_t header_size) {
    return ByteWriter().Write(guid).U32(header_size).Bytes(good).Take();
  };
  const auto find_among = [](const std::vector<Bytes>& capsules) {
    std::vector<std::pair<uint16_t, Bytes>> blocks;
    for (const Bytes& capsule : capsules) {
      blocks.emplace_back(EFI_HOB_TYPE_UEFI_CAPSULE,
                          ByteWriter().Write(capsule.data()).U64(capsule.size()).Take());
    }
    sim::SetHobs(BOOT_ON_FLASH_UPDATE, blocks);
    const ByteSpan found = FindUpdateCapsule();
    return Bytes(found.begin(), found.end());
  };
  constexpr EFI_GUID kUsual = Guid("453C8FD4-0E94-5332-8392-AAC90F65BFB2");
  EXPECT_EQ(find_among({{},
                        {good.begin(), good.begin() + 20},
                        Cut(good),
                        wrapped(kUsual, 9999),
                        wrapped(kOther, 20)}),
            Bytes());
  EXPECT_EQ(find_among({Cut(good), good}), good);
  EXPECT_EQ(find_among({wrapped(kUsual, 20)}), good);
  sim::PutVariable(u"FwUpdCapGuid", Guid("8E99C26B-2C18-44CE-9F89-1D934857CEA2"),
                   ByteWriter().Write(kOther).Take());
  EXPECT_EQ(find_among({wrapped(kOther, 20)}), good);
}

}  // namespace
