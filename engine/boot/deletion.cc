#include "engine/boot/deletion.h"

#include <algorithm>
#include <iterator>

#include "core/boot/menu.h"
#include "core/boot/option_family.h"
#include "core/boot/variable_names.h"
#include "core/hii_strings.h"
#include "core/post/post_services.h"
#include "core/variables/cache.h"
#include "generated/strings.h"

namespace {

// A disabled option stands in the order as a marker.
void RemoveFromCachedOrder(const OptionFamily& family, uint16_t number) {
  Buffer& cached = WorkingVariableCache.Entry(family.order_variable);
  std::vector<uint16_t> order = ParseOptionNumbers(cached.bytes());
  auto place = std::ranges::find(order, number);
  if (place == order.end()) place = std::ranges::find(order, family.disabled_marker);
  if (place == order.end()) return;

  order.erase(place);
  cached.Truncate(CopyBytes(cached.bytes(), BytesOf(order)));
}

EFI_STATUS CacheCount(VariableNumber variable, size_t count) {
  return SetVariableCacheNumber(variable, 0, sizeof(uint16_t), count);
}

EFI_STATUS DeleteOption(const OptionFamily& family, uint16_t number) {
  const auto option = std::ranges::find(family.options, number, &BOOT_OPTION::number);
  if (option == family.options.end()) return EFI_NOT_FOUND;
  if (option->IsLegacyGroup()) return EFI_UNSUPPORTED;

  family.deleted.push_back(std::move(*option));
  family.options.erase(option);
  RemoveFromCachedOrder(family, number);
  return CacheCount(family.count_variable, family.options.size());
}

EFI_STATUS ShowSuccess(EFI_STRING_ID text) {
  uint8_t choice = 0;
  return PostServices.MessageBox(GetHiiString(STR_DELETION_SUCCESS).c_str(),
                                 GetHiiString(text).c_str(), ButtonLayout::kOk, &choice);
}

}  // namespace

EFI_STATUS DeleteBootOption(uint16_t number) {
  EFI_STATUS status = DeleteOption(kBootFamily, number);
  if (!EFI_ERROR(status)) status = CacheCount(kVarBootMenuCount, CountBootMenuEntries());
  return EFI_ERROR(status) ? status : ShowSuccess(STR_BOOT_OPTION_DELETED);
}

EFI_STATUS DeleteDriverOption(uint16_t number) {
  const EFI_STATUS status = DeleteOption(kDriverFamily, number);
  return EFI_ERROR(status) ? status : ShowSuccess(STR_DRIVER_OPTION_DELETED);
}
