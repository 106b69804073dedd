#include "platform/firmware_identity.h"

#include <algorithm>

#include "generated/settings.h"
#include "platform/text.h"

namespace {

// tools/update_image.py finds the record by its mark, and knows its layout.
struct IdentityRecord {
  char mark[16] = "$VORN_IDENTITY$";
  uint32_t version = settings::kFirmwareVersion;
  char model[32] = {};
  char date[12] = {};
};
static_assert(sizeof(IdentityRecord) == 64);

constexpr IdentityRecord kBuiltIdentity = [] {
  IdentityRecord record;
  std::ranges::copy(settings::kBoardName, record.model);
  std::ranges::copy(settings::kFirmwareDate, record.date);
  return record;
}();

}  // namespace

FirmwareIdentity RunningFirmware() {
  // Through a volatile pointer, or the compiler would build the values into the code.
  const IdentityRecord* volatile record = &kBuiltIdentity;
  return {std::string(AsciiInField(BytesOf(record->model))), record->version,
          std::string(AsciiInField(BytesOf(record->date)))};
}
