#include "core/devices/driver_health.h"

#include "core/form_tables.h"
#include "core/hii_strings.h"
#include "engine/boot/launch.h"
#include "generated/strings.h"
#include "platform/format.h"
#include "platform/uefi/driver_health.h"
#include "tests/host/core/boot/boot_fixture.h"

namespace {

using testing::ElementsAre;

// A driver with one controller, which has twenty things to say about it.
class DriverHealth : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    controller = sim::AddDevice(SataDiskPath(0));
    InstallProtocol(driver_, &health_);
    PowerOn();
  }

  static EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE asked, EFI_HANDLE child,
                                    EFI_DRIVER_HEALTH_STATUS* out,
                                    EFI_DRIVER_HEALTH_HII_MESSAGE** list, void** form) {
    if (child || (asked && asked != controller)) return EFI_UNSUPPORTED;
    std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> lines(20, {EngineHiiHandle, STR_OK});
    lines.emplace_back();
    *list =
        reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(Buffer::CopyOf(BytesOf(lines)).Release());
    *form = EngineHiiHandle;
    *out = status;
    return EFI_SUCCESS;
  }

  void Choose(EFI_DRIVER_HEALTH_STATUS now) {
    status = now;
    SaveDriverHealthCount(0);
    RepairDriverHealth(link_, 0);
  }

  static inline EFI_HANDLE controller;
  static inline EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusRepairRequired;
  static inline EFI_DRIVER_HEALTH_STATUS after_repair = EfiDriverHealthStatusHealthy;
  EFI_DRIVER_HEALTH_PROTOCOL health_ = {GetHealthStatus, [](auto...) {
                                          status = after_repair;
                                          return EFI_SUCCESS;
                                        }};
  EFI_HANDLE driver_ = nullptr;
  FORM_CONTROL link_;
};

TEST_F(DriverHealth, ListsAndRepairsAController) {
  EXPECT_EQ(GetDriverHealthDriverText(0),
            Format(u"Driver At Handle %x     Repair Required", driver_));
  EXPECT_EQ(GetDriverHealthDriverText(1), u"");
  const size_t blocks = sim::pool().blocks;

  Choose(EfiDriverHealthStatusRepairRequired);
  RepairDriverHealth(link_, 1);
  EXPECT_EQ(GetVariableCacheNumber(kVarHealthControllerCount, 0, 2), 1u);
  EXPECT_EQ(GetDriverHealthNodeText(0), Format(u"Controller %x Child 0     Healthy", controller));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(std::ranges::count(messages[0], u'\n'), 15);
  EXPECT_LE(sim::pool().blocks, blocks + 2);  // The count, in the cache and in its unchanged copy.
}

TEST_F(DriverHealth, LinksToTheDriversFormOnlyWhenThereIsOne) {
  after_repair = EfiDriverHealthStatusConfigurationRequired;
  Choose(EfiDriverHealthStatusRepairRequired);
  EXPECT_EQ(link_.destination_page, kNoPage);

  FormPageTable.resize(3);
  FormPageTable[1].number = link_.page = 1;
  FormPageTable[2] = {.hii_handle = EngineHiiHandle, .number = 2, .flags = PAGE_NOT_LISTED};
  Choose(EfiDriverHealthStatusRepairRequired);
  EXPECT_EQ(link_.destination_page, 2);
  EXPECT_EQ(FormPageTable[2].parent, 1);
}

TEST_F(DriverHealth, ReconnectsAndResetsOnlyWithConsent) {
  static int disconnections = 0;
  gBS->DisconnectController = [](auto...) { return ++disconnections, EFI_SUCCESS; };
  for (const uint8_t button : {1, 0}) {
    answer = button;
    Choose(EfiDriverHealthStatusReconnectRequired);
    Choose(EfiDriverHealthStatusRebootRequired);
  }
  EXPECT_EQ(disconnections, 1);
  EXPECT_THAT(sim::state().resets, ElementsAre(EfiResetCold));
}

TEST_F(DriverHealth, AFailedLoadIsRetriedAfterARepairEvenWhenDriversHoldEachOther) {
  InstallProtocol(controller, &health_);
  static EFI_HANDLE driver = driver_;
  static EFI_HANDLE managed = driver_;
  gBS->OpenProtocolInformation = [](EFI_HANDLE, const EFI_GUID*,
                                    EFI_OPEN_PROTOCOL_INFORMATION_ENTRY** entries, size_t* count) {
    const EFI_OPEN_PROTOCOL_INFORMATION_ENTRY open = {driver, managed, EFI_OPEN_PROTOCOL_BY_DRIVER};
    *entries = reinterpret_cast<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY*>(
        Buffer::CopyOf(AsBytes(open)).Release());
    *count = 1;
    return EFI_SUCCESS;
  };
  gBS->LoadImage = [](auto...) {
    return status == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_DEVICE_ERROR;
  };
  gBS->StartImage = [](auto...) { return EFI_SUCCESS; };

  const DevicePath loader = SataDiskPath(0).AppendFile(u"a");
  EXPECT_EQ(LaunchBootDevicePath(loader, {}, ReportFailures::kNo), EFI_NOT_FOUND);
  managed = controller;
  EXPECT_EQ(LaunchBootDevicePath(loader, {}, ReportFailures::kNo), EFI_SUCCESS);
}

}  // namespace
