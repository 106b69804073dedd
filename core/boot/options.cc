#include "core/boot/options.h"

#include "core/boot/hot_keys.h"
#include "core/boot/legacy_order.h"
#include "core/boot/option_family.h"
#include "core/boot/order.h"
#include "core/boot/variable_names.h"
#include "core/devices/drive_names.h"
#include "core/hii_strings.h"
#include "core/post/boot_flow_variable.h"
#include "platform/variable.h"

// The markers count down from here.
constexpr uint16_t kHighestOptionNumber = 0xFFFF;

std::vector<BOOT_OPTION> BootOptions;
std::vector<BOOT_OPTION> DriverOptions;
uint16_t BootDisabledMarker = kHighestOptionNumber;
uint16_t DriverDisabledMarker = kHighestOptionNumber;

namespace {

std::vector<BOOT_OPTION> deleted_boot_options;
std::vector<BOOT_OPTION> deleted_driver_options;

void Reset(const OptionFamily& family) {
  family.options.clear();
  family.deleted.clear();
  family.disabled_marker = kHighestOptionNumber;
}

// False once a listed option could not be read at all, as when pool ran out. Such an option is
// there all the same, and normalising the orders without it would drop it from them.
bool every_option_read = true;

// Null when the variable is missing or malformed, or its number is listed already.
BOOT_OPTION* AddOption(const OptionFamily& family, const std::u16string& name, uint16_t number) {
  if (family.Find(number)) return nullptr;
  const Buffer value = ReadVariableToBuffer(name.c_str(), kGlobalVariableGuid);
  every_option_read &= static_cast<bool>(value);
  std::optional<BOOT_OPTION> option = ParseLoadOption(number, value.bytes());
  if (!option) return nullptr;
  option->variable_name = name;
  return &family.options.emplace_back(std::move(*option));
}

void AddBootOption(const std::u16string& name, uint16_t number) {
  BOOT_OPTION* option = AddOption(kBootFamily, name, number);
  if (!option) return;
  const std::u16string size = GetDeviceSizeSuffix(option->path);
  if (!size.empty()) option->name = std::u16string(TrimTrailingBlanks(option->description)) + size;
}

// The one-option flow saves the time of walking the store.
void AddFirstBootOption() {
  const std::vector<uint16_t> order = CachedBootOrder();
  if (!order.empty()) AddBootOption(BootOptionVariableName(order.front()), order.front());
}

// Returns whether every variable was seen and read.
bool AddAllOptions(EFI_UNICODE_COLLATION_PROTOCOL& collation) {
  every_option_read = true;
  const VariableNames variables = ListGlobalVariables();
  for (const std::u16string& name : variables.names) {
    if (const auto boot = NumberInVariableName(collation, name, u"Boot")) {
      AddBootOption(name, *boot);
    } else if (const auto driver = NumberInVariableName(collation, name, u"Driver")) {
      AddOption(kDriverFamily, name, *driver);
    } else if (NumberInVariableName(collation, name, u"Key")) {
      AddBootHotKey(name);
    }
  }
  return variables.complete && every_option_read;
}

void ChooseDisabledMarker(const OptionFamily& family) {
  while (family.disabled_marker > 0 && family.Find(family.disabled_marker)) {
    --family.disabled_marker;
  }
}

}  // namespace

constinit const OptionFamily kBootFamily = {
    .options = BootOptions,
    .deleted = deleted_boot_options,
    .disabled_marker = BootDisabledMarker,
    .order_name = u"BootOrder",
    .order_variable = kVarBootOrder,
    .count_name = u"BootManager",
    .count_guid = kBootManagerGuid,
    .count_variable = kVarBootOptionCount,
};

constinit const OptionFamily kDriverFamily = {
    .options = DriverOptions,
    .deleted = deleted_driver_options,
    .disabled_marker = DriverDisabledMarker,
    .order_name = u"DriverOrder",
    .order_variable = kVarDriverOrder,
    .count_name = u"DriverManager",
    .count_guid = Guid("C0B4FB05-15E5-4588-9FE9-B3D39C067715"),
    .count_variable = kVarDriverOptionCount,
};

bool BOOT_OPTION::IsLegacyGroup() const { return path.get()->Kind == kBbsNode; }

uint16_t BOOT_OPTION::LegacyDeviceType() const {
  if (!IsLegacyGroup()) return 0;
  return ByteReader(path.nodes().front().body()).U16();
}

// The operating system writes these variables, so none of their lengths is believed.
std::optional<BOOT_OPTION> ParseLoadOption(uint16_t number, std::span<const uint8_t> bytes) {
  BOOT_OPTION option;
  option.number = number;

  ByteReader in(bytes);
  option.attributes = in.U32();
  const uint16_t path_list_size = in.U16();
  option.name = option.description = in.TerminatedText();
  const ByteSpan path_list = in.Bytes(path_list_size);
  std::optional<DevicePath> path = DevicePath::Parse(path_list);
  if (!in.ok() || !path) return std::nullopt;

  option.second_path = DevicePath::Parse(path_list.subspan(path->bytes().size()));
  option.path = std::move(*path);
  const ByteSpan optional_data = in.Rest();
  option.optional_data.assign(optional_data.begin(), optional_data.end());
  return option;
}

EFI_STATUS EnumerateBootOptions() {
  Reset(kBootFamily);
  Reset(kDriverFamily);
  EFI_UNICODE_COLLATION_PROTOCOL* collation = LocateUnicodeCollation();
  if (!collation) return EFI_NOT_FOUND;
  ClearBootHotKeys();

  bool all_options_known = false;
  if (ReadBootFlow() == BootFlow::kOneOption) {
    AddFirstBootOption();
  } else {
    all_options_known = AddAllOptions(*collation);
  }
  ChooseDisabledMarker(kBootFamily);
  ChooseDisabledMarker(kDriverFamily);

  // Normalising a partial list would drop the options that were not read from the stored orders.
  if (all_options_known) {
    NormalizeBootOrder();
    NormalizeDriverOrder();
  }
  return EFI_SUCCESS;
}

BOOT_OPTION* FindBootOption(uint16_t number) { return kBootFamily.Find(number); }

BOOT_OPTION* FindDriverOption(uint16_t number) { return kDriverFamily.Find(number); }

std::u16string_view GetBootOptionName(const BOOT_OPTION& option) {
  if (!option.IsLegacyGroup()) return option.name;
  const std::u16string_view device = GetLegacyDeviceName(option);
  return device.empty() ? option.name : device;
}
