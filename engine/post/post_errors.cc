#include "engine/post/post_errors.h"

#include "core/post/boot_flow_variable.h"
#include "core/screen/boot_logo_table.h"
#include "core/screen/graphics_screen.h"
#include "platform/board_variables.h"
#include "platform/firmware.h"
#include "platform/protocols/post_error_prompt.h"

namespace {

constexpr EFI_GUID kBeforeErrorCheckEvent = Guid("FEF8E123-4A35-404C-9495-DCCE763711EF");

struct CmosFailFlag {
  static constexpr char16_t kName[] = u"CMOSfailflag";
  static constexpr EFI_GUID kGuid = Guid("C89DC9C7-5105-472C-A743-B1621E142B41");

  uint8_t board_0;
  uint8_t failed;
};

bool NeedsPrompt(const BOOT_FLOW_POLICY_PROTOCOL& policy, const SetupVariable& setup) {
  return policy.post_failed == 1 || policy.hardware_failed == 1 ||
         (setup.error_prompt_enabled == 1 &&
          setup.error_prompt_mode == SetupVariable::kErrorPromptAlways);
}

void ShowErrorPrompt(POST_ERROR_PROMPT_PROTOCOL& prompt) {
  ClearGraphicsScreen();
  InvalidateBootLogoTable();
  uint8_t enter_setup = 0;
  if (prompt.Show(&enter_setup) == POST_ERROR_PROMPT_PROTOCOL::kEnterSetup || enter_setup == 1) {
    SetupEntryRequested = true;
    PendingBootFlow = BootFlow::kNormal;
    WriteBootFlow(BootFlow::kNormal);
  }
}

void AcknowledgeCmosFailure() {
  std::optional<CmosFailFlag> flag = ReadBoardVariable<CmosFailFlag>();
  if (!flag || flag->failed != 1) return;
  flag->failed = 0;
  WriteVariable(CmosFailFlag::kName, CmosFailFlag::kGuid, kStoredRuntime, AsBytes(*flag));
}

}  // namespace

void CheckPostErrors() {
  SignalNamedEvent(kBeforeErrorCheckEvent);
  auto* policy = LocateProtocol<BOOT_FLOW_POLICY_PROTOCOL>();
  if (policy == nullptr) return;

  // The board's settings have a say only in a fast boot.
  SetupVariable setup{};
  if (ReadBootFlow() == BootFlow::kOneOption) {
    setup = ReadBoardVariable<SetupVariable>().value_or(setup);
    if (setup.fast_boot != 0 && setup.fast_boot_mode != SetupVariable::kFastBootSkipsChecks) {
      policy->Reevaluate();
    }
    policy->post_failed = 0;
  } else {
    policy->Reevaluate();
  }

  auto* prompt = LocateProtocol<POST_ERROR_PROMPT_PROTOCOL>();
  if (prompt == nullptr || EFI_ERROR(prompt->Prepare(policy)) || !NeedsPrompt(*policy, setup)) {
    return;
  }
  ShowErrorPrompt(*prompt);
  AcknowledgeCmosFailure();
}
