/*
 * Builds the system table and its services, and keeps the records that tests inspect. Start fills
 * the service tables, partly from the other sources of this folder, points gST, gBS and gRT at
 * them, and then installs the status-code protocol and a first hand-off list. From then on the
 * services work on shared state: pool() counts memory and can make allocations fail, while state()
 * holds the clock, the resets and the logged codes.
 */
#include "tests/host/firmware/firmware.h"

#include <malloc.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/firmware.h"
#include "tests/host/firmware/internal.h"

namespace sim {
namespace {

// More than the machine has: such a request fails instead of stopping the sanitizer.
constexpr size_t kLargestBlock = 256 << 20;

EFI_SYSTEM_TABLE system_table;
EFI_BOOT_SERVICES boot_services;
EFI_RUNTIME_SERVICES runtime_services;

EFI_STATUS AllocateBlock(EFI_MEMORY_TYPE, size_t size, void** block) {
  // The fault is asked first, so that it counts oversized requests as well.
  if (pool().fault.Strikes() || size > kLargestBlock) return EFI_OUT_OF_RESOURCES;
  *block = std::malloc(size);
  ++pool().blocks;
  // Counts the usable size, which may exceed the request, because FreeBlock can ask for the same
  // number again without having stored it.
  pool().bytes += malloc_usable_size(*block);
  pool().peak_bytes = std::max(pool().peak_bytes, pool().bytes);
  return EFI_SUCCESS;
}

EFI_STATUS FreeBlock(void* block) {
  if (!block) return EFI_INVALID_PARAMETER;
  --pool().blocks;
  // The size must be read before the block is freed.
  pool().bytes -= malloc_usable_size(block);
  std::free(block);
  return EFI_SUCCESS;
}

EFI_STATUS InstallTable(const EFI_GUID* guid, void* table) {
  auto& tables = Immortal<std::vector<EFI_CONFIGURATION_TABLE>>();
  // Removing the old entry first leaves at most one for each GUID. A null table therefore just
  // removes it.
  std::erase_if(tables, [&](const auto& entry) { return entry.VendorGuid == *guid; });
  if (table) tables.push_back({*guid, table});
  // Adding an entry can move the array, so the system table gets its address and count anew each
  // time.
  system_table.ConfigurationTable = tables.data();
  system_table.NumberOfTableEntries = tables.size();
  return EFI_SUCCESS;
}

// A test that wants more of these services assigns its own function to gBS.
void AddOtherServices(EFI_BOOT_SERVICES& services) {
  services.AllocatePool = AllocateBlock;
  services.FreePool = FreeBlock;
  services.InstallConfigurationTable = InstallTable;
  services.CalculateCrc32 = [](const void* data, size_t size, uint32_t* crc) {
    *crc = crc32_z(0, static_cast<const Bytef*>(data), size);
    return EFI_SUCCESS;
  };
  services.SetWatchdogTimer = [](auto...) { return EFI_SUCCESS; };
  services.ConnectController = [](auto...) { return EFI_SUCCESS; };
  services.DisconnectController = [](auto...) { return EFI_SUCCESS; };
  services.LoadImage = [](auto...) { return EFI_NOT_FOUND; };
  services.StartImage = [](auto...) { return EFI_INVALID_PARAMETER; };
  services.UnloadImage = [](auto...) { return EFI_SUCCESS; };
}

void AddClockServices(EFI_RUNTIME_SERVICES& services) {
  // This clock is separate from Now(): it stands still when simulated time advances, and changes
  // only through SetTime or a test.
  services.GetTime = [](EFI_TIME* time, void*) {
    *time = state().time;
    return EFI_SUCCESS;
  };
  services.SetTime = [](const EFI_TIME* time) {
    state().time = *time;
    return EFI_SUCCESS;
  };
  services.GetWakeupTime = [](bool* enabled, bool* pending, EFI_TIME* time) {
    *enabled = state().wakeup_enabled;
    *pending = false;
    *time = state().wakeup_time;
    return EFI_SUCCESS;
  };
  services.SetWakeupTime = [](bool enable, const EFI_TIME* time) {
    state().wakeup_enabled = enable;
    // Without a time, the alarm is switched on or off and the earlier time stays.
    if (time) state().wakeup_time = *time;
    return EFI_SUCCESS;
  };
}

EFI_STATUS RecordStatusCode(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                            const EFI_STATUS_CODE_DATA* data) {
  if (type != EFI_DEBUG_CODE) {
    state().status_codes.push_back({type, value});
    return EFI_SUCCESS;
  }
  // Debug codes must come with string data, as the pointer is followed without a check. Other
  // types never touch it.
  const char* text = reinterpret_cast<const EFI_STATUS_CODE_STRING_DATA*>(data)->Ascii;
  state().debug_log += text;
  if (std::getenv("VORN_DEBUG")) std::fputs(text, stderr);
  return EFI_SUCCESS;
}

}  // namespace

void Start() {
  AddEventServices(boot_services);
  AddProtocolServices(boot_services);
  AddOtherServices(boot_services);
  AddVariableServices(runtime_services);
  AddClockServices(runtime_services);
  runtime_services.ResetSystem = [](EFI_RESET_TYPE type, auto...) {
    state().resets.push_back(type);
  };

  system_table.Hdr.HeaderSize = sizeof system_table;
  system_table.FirmwareVendor = u"Simulation";
  system_table.BootServices = gBS = &boot_services;
  system_table.RuntimeServices = gRT = &runtime_services;
  gST = &system_table;

  // A handle needs a protocol to exist, so the image's own starts with the status-code channel.
  static EFI_STATUS_CODE_PROTOCOL status_codes = {RecordStatusCode};
  InstallProtocol(gImageHandle, &status_codes);
  SetHobs(BOOT_WITH_FULL_CONFIGURATION);
}

// Arm(2) lets two calls pass and fails the third; later calls pass again. The count of calls is
// not reset.
void Fault::Arm(size_t passes, size_t count) {
  passes_left = passes;
  failures_left = count;
}

bool Fault::Strikes() {
  ++calls;
  if (failures_left == 0) return false;
  // Passes are used up before failures, and the call fails if it was the failures that were
  // counted down. After Arm(1, 2) the calls pass, fail, fail and then pass.
  size_t& counter = passes_left > 0 ? passes_left : failures_left;
  --counter;
  return &counter == &failures_left;
}

Pool& pool() { return Immortal<Pool>(); }
State& state() { return Immortal<State>(); }

void SetHobs(EFI_BOOT_MODE mode,
             const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& blocks) {
  using HandOff = EFI_HOB_HANDOFF_INFO_TABLE;
  ByteWriter out;
  out.Write(HandOff{.Header = {EFI_HOB_TYPE_HANDOFF, sizeof(HandOff)}, .BootMode = mode});
  for (const auto& [type, body] : blocks) {
    // The length includes the header, as a reader adds it to reach the next block: a body of 8
    // bytes gives 16.
    const auto length = static_cast<uint16_t>(sizeof(EFI_HOB_GENERIC_HEADER) + body.size());
    out.Write(EFI_HOB_GENERIC_HEADER{type, length}).Bytes(body);
  }
  out.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER)});
  // Static because the configuration table keeps only a pointer to the bytes. A later call frees
  // the old list, so pointers into it do not survive.
  static std::vector<uint8_t> list;
  list = out.Take();
  InstallTable(&kHobListGuid, list.data());
}

std::vector<uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    std::fprintf(stderr, "Cannot read %s\n", path.c_str());
    std::abort();
  }
  // The file was opened at its end, so the position is its size. Reading then has to go back to
  // the start.
  std::vector<uint8_t> bytes(file.tellg());
  file.seekg(0).read(reinterpret_cast<char*>(bytes.data()),
                     static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace sim
