#include "core/post/boot_flow_variable.h"

#include "platform/variable.h"

namespace {

constexpr char16_t kBootFlowName[] = u"BootFlow";
constexpr EFI_GUID kBootFlowGuid = Guid("EF152FB4-7B2F-427D-BDB4-7E0A05826E64");

}  // namespace

BootFlow ReadBootFlow() {
  return ReadVariable<BootFlow>(kBootFlowName, kBootFlowGuid).value_or(BootFlow::kNormal);
}

EFI_STATUS WriteBootFlow(BootFlow value) {
  return WriteVariable(kBootFlowName, kBootFlowGuid, kVolatileBootOnly, AsBytes(value));
}
