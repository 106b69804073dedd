#include "core/variables/cache.h"

#include <gmock/gmock.h>

#include "core/boot/legacy_order.h"
#include "core/boot/options.h"
#include "core/form_tables.h"
#include "engine/variables/data_access.h"
#include "forms/changes.h"
#include "forms/defaults.h"
#include "generated/board_forms.h"
#include "generated/late_driver_forms.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "tests/host/firmware/board_forms.h"
#include "tests/host/firmware/devices.h"

namespace {

using board::forms::VarSetup;
using ::testing::ElementsAre;
using Bytes = std::vector<uint8_t>;

Bytes Cached(VariableNumber number, const VariableCache& cache = WorkingVariableCache) {
  return {cache[number].begin(), cache[number].end()};
}

Bytes Words(std::vector<uint16_t> words) { return ByteWriter().Bytes(BytesOf(words)).Take(); }

Bytes Ascii(std::string_view text) { return ByteWriter().Bytes(BytesOf(text)).U8(0).Take(); }

TEST(SetupData, IsTheFreeformSectionWithItsSubtype) {
  constexpr EFI_GUID kFile = Guid("11111111-0000-0000-0000-000000000001");
  constexpr EFI_GUID kSubtype = Guid("FE612B72-203C-47B1-8560-A66D946EB371");
  sim::FirmwareVolume& volume = sim::InstallFirmwareVolume();
  sim::InstallLoadedImage(volume, kFile);
  volume.Add(kFile, Bytes(40, 1), EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  EXPECT_EQ(LoadSetupData(gImageHandle), EFI_NOT_FOUND);

  volume.Add(kFile, ByteWriter().Write(kSubtype).Bytes(sim::BoardSetupData()).Take(),
             EFI_SECTION_FREEFORM_SUBTYPE_GUID);
  ASSERT_EQ(LoadSetupData(gImageHandle), EFI_SUCCESS);
  ParseSetupData();
  EXPECT_EQ(FormVariableTable[kVarBootOrder].Name(), u"BootOrder");
  EXPECT_EQ(FindSpecialControlRecord(FormVariableTable[kVarDynamicPageCount].guid)->kind,
            SPECIAL_DRIVER_PAGE);
  EXPECT_EQ(FindSpecialControlRecord(kSetupVariableGuid), nullptr);
}

TEST(VariableCache, WritesGrowAValueAndReadsPastItGiveZeros) {
  sim::LoadBoardForms();
  EXPECT_EQ(SetVariableCacheNumber(kVarTimeout, 4, 2, 0x0201), EFI_SUCCESS);
  EXPECT_THAT(Cached(kVarTimeout), ElementsAre(3, 0, 0, 0, 1, 2));
  EXPECT_EQ(GetVariableCacheNumber(kVarTimeout, 5, 4), 2u);
  Bytes out(2, 0xAA);
  EXPECT_EQ(GetVariableCacheValue(kVarTimeout, 100, out), EFI_SUCCESS);
  EXPECT_THAT(out, ElementsAre(0, 0));
  EXPECT_EQ(GetVariableCacheValue(1000, 0, out), EFI_INVALID_PARAMETER);
  EXPECT_THAT(sim::VariableValue(u"Timeout", kGlobalVariableGuid), ElementsAre(3, 0));

  FreeVariableCaches();
  RefreshVariableCacheEntry(kVarTimeout);
  EXPECT_EQ(GetVariableCacheValue(kVarTimeout, 0, out), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetVariableCacheValue(kVarTimeout, 0, out), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetEngineVariable(kVarTimeout).size(), 2u);
}

TEST(VariableCache, ASettingCountsAsChangedUntilItIsStored) {
  sim::LoadBoardForms();
  SetVariableCacheNumber(kVarBootOptionCount, 0, 2, 5);
  EXPECT_FALSE(SettingsChangedFlag);
  SetVariableCacheNumber(kVarTimeout, 0, 2, 9);
  EXPECT_TRUE(SettingsChangedFlag);

  sim::state().write_protected = {u"Timeout"};
  EXPECT_TRUE(EFI_ERROR(WriteEngineVariable(kVarTimeout, Cached(kVarTimeout))));
  EXPECT_TRUE(IsVariableChanged(kVarTimeout));
  sim::state().write_protected.clear();
  EXPECT_EQ(WriteEngineVariable(kVarTimeout, WorkingVariableCache[kVarTimeout].bytes()),
            EFI_SUCCESS);
  EXPECT_FALSE(IsVariableChanged(kVarTimeout));
  EXPECT_THAT(sim::VariableValue(u"Timeout", kGlobalVariableGuid), ElementsAre(9, 0));
}

TEST(VariableCache, TheLanguageIsChosenByIndexAndStoredAtOnce) {
  sim::PutVariable(u"PlatformLangCodes", kGlobalVariableGuid, Ascii("en-US;zh-cht;chs"));
  sim::LoadBoardForms();
  for (const auto& [index, code] : {std::pair{1u, "zh-cht"}, {2u, "chs"}}) {
    EXPECT_EQ(SetVariableCacheNumber(kVarLanguage, 0, 1, index), EFI_SUCCESS);
    EXPECT_EQ(sim::VariableValue(u"PlatformLang", kGlobalVariableGuid), Ascii(code));
    EXPECT_EQ(GetVariableCacheNumber(kVarLanguage, 0, 1), index);
  }
  EXPECT_EQ(SetVariableCacheNumber(kVarLanguage, 0, 2, 3), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cached(kVarLanguage), Ascii("chs"));
}

TEST(VariableCache, OrdersHaveMarkersForDisabledEntriesAndAreEditedAsAWhole) {
  constexpr uint16_t kMarker = 0xFFFF;
  BootOptions = {{.number = 1, .attributes = LOAD_OPTION_ACTIVE},
                 {.number = 2, .attributes = LOAD_OPTION_HIDDEN},
                 {.number = 3, .attributes = LOAD_OPTION_ACTIVE},
                 {.number = 4}};
  sim::PutVariable(u"BootOrder", kGlobalVariableGuid, Words({3, 1, 2, 4}));
  sim::PutVariable(kLegacyDevOrderName, kLegacyDevOrderGuid, Words({2, 0, 6, 1, 0xFF03}));
  sim::LoadBoardForms();
  EXPECT_EQ(Cached(kVarBootOrder), Words({3, 1, 2, kMarker}));
  EXPECT_EQ(Cached(kVarLegacyDevOrder), Words({2, 0, 6, 1, kMarker}));

  SetVariableCacheNumber(kVarBootOrder, 2, 2, 2);
  EXPECT_EQ(Cached(kVarBootOrder), Words({3, 2, 1, kMarker}));
  EXPECT_EQ(SetVariableCacheNumber(kVarBootOrder, 8, 2, 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Cached(kVarBootOrder), Words({3, 2, 1, kMarker}));
  RefreshVariableCacheEntry(kVarBootOrder);
  EXPECT_EQ(Cached(kVarBootOrder), Words({3, 1, 2, kMarker}));
}

TEST(VariableCache, FormsThatArriveLateKeepStoredValuesAndFillOnlyTheMissing) {
  using late_driver_forms::VarMissing;
  using late_driver_forms::VarStored;
  sim::LoadBoardForms();
  ASSERT_EQ(PrepareSetupVariables(), EFI_SUCCESS);
  sim::PutVariable(VarStored::kName, VarStored::kGuid, {9});
  sim::AddPackageList(late_driver_forms::kPackageList, sim::NewHiiDriver());
  ApplyFormPackageChanges();

  const VariableNumber stored = FindVariableNumber(VarStored::kName, VarStored::kGuid).value();
  const VariableNumber missing = FindVariableNumber(VarMissing::kName, VarMissing::kGuid).value();
  EXPECT_THAT(Cached(stored), ElementsAre(9));
  EXPECT_THAT(Cached(stored, StdDefaultsCache), ElementsAre(1));
  EXPECT_THAT(Cached(stored, MfgDefaultsCache), ElementsAre(2));
  EXPECT_THAT(Cached(missing), ElementsAre(3, 4));
  EXPECT_FALSE(IsVariableChanged(missing));
  EXPECT_EQ(Cached(kVarSetup).size(), sizeof(SetupVariable));
}

TEST(UserDefaults, BringBackSettingsButNotTheMachinesState) {
  sim::LoadBoardForms();
  SetVariableCacheNumber(kVarSetup, VarSetup::core_count, 1, 4);
  SetVariableCacheNumber(kVarHddSecurity, 0, 2, 1);
  ASSERT_EQ(StoreCacheSnapshot(), EFI_SUCCESS);
  EXPECT_EQ(
      sim::FindVariable(u"UserDefaults", FormVariableTable[kVarUserDefaults].guid)->attributes,
      kStoredBootOnly);

  LoadVariableCache();
  RestoreCacheSnapshot();
  EXPECT_EQ(Cached(kVarSetup)[VarSetup::core_count], 4);
  EXPECT_EQ(Cached(kVarHddSecurity)[0], 0);
  EXPECT_TRUE(ResetPendingFlag);
}

TEST(UserDefaults, ARecordIsMatchedByNameAndADamagedOneEndsTheRestore) {
  sim::LoadBoardForms();
  const auto record = [](uint32_t number, VariableNumber named_like, uint16_t size, Bytes value) {
    const FORM_VARIABLE& variable = FormVariableTable[named_like];
    return ByteWriter()
        .U32(number)
        .U16(size)
        .Write(variable.guid)
        .Write(variable.name)
        .Bytes(value)
        .Take();
  };
  ByteWriter snapshot;
  snapshot.U32(0xFFFFFFFF)
      .Bytes(record(7777, kVarTimeout, 2, {8, 0}))
      .Bytes(record(kVarTimeout, kVarTimeout, 3, {1, 1, 1}))
      .Bytes(record(kVarUserDefaults, kVarUserDefaults, 4, {0, 0, 0, 0}))
      .Bytes(record(kVarSetup, kVarSetup, sizeof(SetupVariable), {0x55}));
  WriteEngineVariable(kVarUserDefaults, snapshot.bytes());

  RestoreCacheSnapshot();
  EXPECT_THAT(Cached(kVarTimeout), ElementsAre(8, 0));
  EXPECT_FALSE(IsVariableChanged(kVarUserDefaults));
  EXPECT_FALSE(IsVariableChanged(kVarSetup));
}

TEST(DataAccess, GivesBoardDriversTheWorkingValues) {
  using Protocol = SETUP_DATA_ACCESS_PROTOCOL;
  sim::LoadBoardForms();
  int announcements = 0;
  const Event listener = Event::OnProtocol(
      Protocol::kReadyEvent, [](EFI_EVENT, void* count) { ++*static_cast<int*>(count); },
      &announcements);
  InstallSetupDataAccessProtocol();
  InstallSetupDataAccessProtocol();
  EXPECT_EQ(announcements, 2);

  const auto* access = LocateProtocol<Protocol>();
  void* value = nullptr;
  size_t size = 0;
  ASSERT_EQ(access->FindCachedVariable(u"Setup", &kSetupVariableGuid, &value, &size), EFI_SUCCESS);
  static_cast<uint8_t*>(value)[size - 1] = 7;
  EXPECT_EQ(GetVariableCacheNumber(kVarSetup, 449, 1), 7u);

  Protocol::Tables tables = {};
  access->SetupDataAccessInit(&tables);
  EXPECT_EQ(tables.working_cache[kVarSetup].value, value);
  const auto* table = static_cast<const uint8_t*>(tables.variable_table);
  const uint32_t offset = reinterpret_cast<const uint32_t*>(table)[1 + kVarTimeout];
  EXPECT_EQ(reinterpret_cast<const FORM_VARIABLE*>(table + offset)->Name(), u"Timeout");

  FreeVariableCaches();
  EXPECT_EQ(access->FindCachedVariable(u"Setup", &kSetupVariableGuid, &value, &size),
            EFI_NOT_FOUND);
}

}  // namespace
