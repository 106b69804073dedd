// An engine with its strings and a variable cache, but without forms, on a machine that can boot.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/boot/options.h"
#include "core/form_database.h"
#include "core/variables/cache.h"
#include "platform/firmware.h"
#include "platform/variable.h"
#include "tests/host/firmware/booting.h"
#include "tests/host/firmware/console.h"
#include "tests/host/firmware/devices.h"
#include "tests/host/firmware/firmware.h"

using Numbers = std::vector<uint16_t>;

std::vector<uint8_t> ToBytes(ByteSpan bytes);
DevicePath FilePath(std::u16string_view name);
DevicePath SataDiskPath(uint16_t port);
DevicePath PartitionNode(uint32_t number, uint8_t signature);

// Counts the times that a named event is signalled.
class EventCounter {
 public:
  explicit EventCounter(const EFI_GUID& name);
  int count() const { return count_; }

 private:
  int count_ = 0;
  Event event_;
};

class BootFixture : public testing::Test {
 protected:
  void SetUp() override;

  // Stores Boot####. Unless given another, its path is that of the file with the option's name.
  static void PutOption(uint16_t number, const std::u16string& name,
                        uint32_t attributes = LOAD_OPTION_ACTIVE, ByteSpan path_list = {});
  static void PutOrder(const Numbers& order, const char16_t* name = u"BootOrder");
  static Numbers StoredOrder(const char16_t* name = u"BootOrder");
  static bool IsStoredActive(uint16_t number);

  // What the boot flow does at power-on, and setup when it is entered.
  static void PowerOn();

  // Adds an engine variable, as the parse of a driver's forms does.
  static VariableNumber AddVariable(const char16_t* name, const EFI_GUID& guid);

  // A question with a single one-of option, as the list templates are.
  static FORM_CONTROL MakeOneOf(VariableNumber variable, uint16_t offset);

  // The texts of the message boxes shown, and the button that the user presses.
  static inline std::vector<std::u16string> messages;
  static inline uint8_t answer = 0;
};
