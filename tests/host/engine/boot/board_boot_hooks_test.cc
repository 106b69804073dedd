#include "engine/board_boot_hooks.h"

#include "core/boot/order.h"
#include "forms/actions.h"
#include "forms/defaults.h"
#include "generated/settings.h"
#include "platform/board_variables.h"
#include "platform/protocols/os_loader_policy.h"
#include "platform/protocols/secure_boot_key.h"
#include "platform/protocols/table_pointer_receiver.h"
#include "platform/protocols/tpm_status.h"
#include "platform/text.h"
#include "platform/uefi/acpi.h"
#include "tests/host/core/boot/boot_fixture.h"

namespace {

using testing::ElementsAre;
using enum CsmSetting;

class BoardBootHooks : public BootFixture {
 protected:
  static void PutSetup(CsmSetting choice, CsmSetting effective) {
    const SetupVariable setup = {.csm_choice = choice, .csm_effective = effective};
    sim::PutVariable(setup.kName, setup.kGuid, ToBytes(AsBytes(setup)));
  }
  static std::vector<uint8_t> Certificate(uint8_t fill, uint32_t size = 64) {
    ByteWriter list;
    list.Write(Guid("A5C059A1-94E4-4AA7-87B5-AB155C2BF072")).U32(28 + size).U32(0).U32(size);
    return list.Bytes(std::vector<uint8_t>(size, fill)).Take();
  }
};

TEST_F(BoardBootHooks, SavingResolvesTheCsmChoiceAndDropsDefaultOrdersMadeWithoutIt) {
  AddVariable(SecureBootSetup::kName, SecureBootSetup::kGuid);
  const struct {
    CsmSetting before, choice;
    uint8_t secure_boot;
    CsmSetting after;
    bool orders_kept;
  } cases[] = {{kDisabled, kEnabled, 0, kEnabled, false},
               {kEnabled, kDisabled, 0, kDisabled, true},
               {kEnabled, kAuto, 1, kDisabled, true},
               {kDisabled, kAuto, 0, kEnabled, false}};
  uint32_t saves = 0;
  for (const auto& test : cases) {
    PutSetup(test.choice, test.before);
    sim::PutVariable(SecureBootSetup::kName, SecureBootSetup::kGuid, {test.secure_boot});
    sim::PutVariable(u"DefaultBootOrder", kDefaultBootOrderGuid, {1, 0});
    PowerOn();
    InstallCsmPolicyNotify();
    ASSERT_EQ(SaveSetupVariables(), EFI_SUCCESS);
    EXPECT_EQ(ReadBoardVariable<SetupVariable>()->csm_effective, test.after);
    EXPECT_EQ(!!sim::FindVariable(u"DefaultBootOrder", kDefaultBootOrderGuid), test.orders_kept);
    EXPECT_EQ(
        ReadVariable<uint32_t>(u"SetUpdateCountVar", Guid("81C76078-BFDE-4368-9790-570914C01A65")),
        ++saves);
  }
}

TEST_F(BoardBootHooks, TablesGoToTheLegacyAreaAndALegacyBootWipesTheRootPointer) {
  static std::vector<std::vector<uint8_t>> area;
  TABLE_POINTER_RECEIVER_PROTOCOL receiver = {
      .Place = [](const void* data, size_t, size_t length, void** location) {
        area.push_back(ToBytes({static_cast<const uint8_t*>(data), length}));
        if (location) *location = area.back().data();
        return EFI_SUCCESS;
      }};
  InstallProtocol(&receiver);
  std::vector<uint8_t> old_rsdp(20, 0xAC);
  gBS->InstallConfigurationTable(&kAcpi1TableGuid, old_rsdp.data());
  HandOffFirmwareTables();
  EXPECT_THAT(area, ElementsAre(old_rsdp, ElementsAre('I', 'F', 'E', '$', 0)));

  PutSetup(kEnabled, kEnabled);
  sim::hardware().msrs = {{0xC0010010, 1}, {0x26C, 2}, {0x26D, 3}, {0x26E, 4}, {0x26F, 5}};
  const auto msrs = sim::hardware().msrs;
  ClearLegacyRsdpCopy();
  EXPECT_THAT(area[0], testing::Each(0));
  EXPECT_EQ(sim::hardware().msrs, msrs);

  sim::PutVariable(u"Exitflag", receiver.kGuid, {1});
  HandOffFirmwareTables();
  EXPECT_EQ(area.size(), 2u);
}

TEST_F(BoardBootHooks, ThePolicyMayStartAnInstalledLoader) {
  static bool wanted = false;
  OS_LOADER_POLICY_PROTOCOL policy = {.ShouldStartLoader = [] { return wanted; },
                                      .GetLoader =
                                          [](OS_LOADER_POLICY_PROTOCOL::Loader* loader) {
                                            *loader = {1, u"Maker"};
                                            return EFI_SUCCESS;
                                          }};
  InstallProtocol(&policy);
  sim::FileSystem& disk = sim::InstallFileSystem(SataDiskPath(0));
  sim::AddBlockIo(disk.handle, 64);
  disk.Put(u"\\EFI\\Maker\\Boot\\bootmgfw.efi", {1});
  int starts = 0;
  sim::AddImage(SataDiskPath(0).AppendFile(u"EFI\\Maker\\Boot\\bootmgfw.efi"),
                [&](const auto&) { return ++starts, EFI_SUCCESS; });
  StartOsLoaderFromFixedDisk();
  wanted = true;
  StartOsLoaderFromFixedDisk();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(disk.open_files, 0u);
}

TEST_F(BoardBootHooks, EachSecureBootKeyIsComparedWithItsDefault) {
  SECURE_BOOT_KEY_PROTOCOL digests = {
      [](auto*, const EFI_GUID*, const uint8_t* data, size_t, uint8_t* digest) {
        const std::string_view known = settings::kTestCertificateDigest1;
        for (size_t i = 0; i < 32; ++i) {
          digest[i] = data[0] == 9 ? *ParseUnsigned(known.substr(2 * i, 2), 16) : 0;
        }
        return EFI_SUCCESS;
      }};
  InstallProtocol(&digests);
  const EFI_GUID database = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");
  const auto two = ByteWriter().Bytes(Certificate(2)).Bytes(Certificate(1)).Take();
  sim::PutVariable(u"dbx", database, Certificate(3));
  sim::PutVariable(u"dbxDefault", kGlobalVariableGuid, two);
  sim::PutVariable(u"db", database, Certificate(1));
  sim::PutVariable(u"dbDefault", kGlobalVariableGuid, Certificate(1));
  sim::PutVariable(u"KEK", kGlobalVariableGuid, two);
  sim::PutVariable(u"KEKDefault", kGlobalVariableGuid, Certificate(1));
  sim::PutVariable(u"PK", kGlobalVariableGuid, Certificate(9));
  const VariableNumber shown = AddVariable(u"SecureVarPresent", kBoardFormsetGuid);
  PowerOn();
  CheckSecureBootKeys();
  EXPECT_THAT(ToBytes(WorkingVariableCache[shown].bytes()), ElementsAre(1, 0, 0, 2, 3, 4));
}

TEST_F(BoardBootHooks, SignatureListsAreNotBelieved) {
  const auto with = [](size_t offset, uint8_t value) {
    std::vector<uint8_t> list = Certificate(1);
    list[offset] = value;
    return list;
  };
  EXPECT_EQ(CheckSignatureList(with(24, 30)), 3u);
  EXPECT_EQ(CheckSignatureList(ByteWriter().Bytes(Certificate(1)).Zeros(27).Take()), 1u);
  for (const auto& key : {with(0, 0), with(16, 44), with(16, 93), with(20, 1), with(24, 0),
                          std::vector<uint8_t>(), Certificate(1, 0x20000)}) {
    EXPECT_FALSE(CheckSignatureList(key));
  }
}

TEST_F(BoardBootHooks, TheTpmStateIsCopiedIntoTheSettings) {
  PutSetup(kAuto, kEnabled);
  PowerOn();
  SetVariableCacheNumber(kVarSetup, offsetof(SetupVariable, tpm_support), 1, 1);
  TPM_STATUS_PROTOCOL tpm = {.state = {0, 0, 0, 33}, .active_pcr_banks = 0b10010};
  InstallProtocol(&tpm);
  ReportTpmStatus();
  const ByteSpan setup = WorkingVariableCache[kVarSetup].bytes();
  EXPECT_THAT(ToBytes(setup.subspan(17, 2)), ElementsAre(33, 1));
  EXPECT_THAT(ToBytes(setup.subspan(33, 5)), ElementsAre(0, 1, 0, 0, 1));
}

}  // namespace
