// The power-on prompt for the password of a locked drive.

#include <algorithm>
#include <array>

#include "core/devices/hdd_list.h"
#include "core/hooks.h"
#include "core/password_prompt.h"
#include "core/post/post_services.h"
#include "core/screen/console_strings.h"
#include "core/screen/text_drawing.h"
#include "core/screen/text_layout.h"
#include "generated/strings.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace {

constexpr EFI_GUID kPromptStartsEvent = Guid("8E8D584A-6E32-44BF-B96E-1D2707C4EB5C");
constexpr EFI_GUID kPromptEndsEvent = Guid("E22AF903-FD6F-4D22-94CE-F849C614C345");
constexpr uint32_t kDriveStaysLockedCode = 0x03051004;

// A drive takes five wrong passwords in all until it is switched off.
constexpr int kMaxUserTries = 3;
constexpr int kMaxTries = 5;

enum class Outcome { kUnlocked, kEscaped, kFailed, kAttemptsUsedUp };

class DrivePrompt {
 public:
  explicit DrivePrompt(HDD_DEVICE_ENTRY& drive) : drive_(drive) {
    for (const EFI_STRING_ID text : {STR_HDD_ENTER_USER_PASSWORD, STR_HDD_POWER_CYCLE,
                                     STR_HDD_ESC_FOR_MASTER, STR_HDD_STAYS_LOCKED}) {
      width_ = std::max(width_, StringCells(GetConsoleString(text)));
    }
  }

  void Run() {
    Outcome outcome = AskUserPassword();
    // The last wrong user password is answered like the others, whatever comes after it.
    if (outcome == Outcome::kFailed) ShowMessage(STR_INVALID_PASSWORD);
    if ((outcome == Outcome::kEscaped || outcome == Outcome::kFailed) &&
        (drive_.PasswordFlags() & HDD_SECURITY_PROTOCOL::kMasterPasswordSet)) {
      outcome = AskMasterPassword();
    }

    if (outcome == Outcome::kAttemptsUsedUp) {
      ShowMessage(STR_HDD_POWER_CYCLE);
    } else if (outcome != Outcome::kUnlocked) {
      ShowMessage(STR_HDD_STAYS_LOCKED);
      ReportStatusCode(EFI_ERROR_CODE | EFI_ERROR_MAJOR, kDriveStaysLockedCode);
    }
  }

 private:
  Outcome AskUserPassword() {
    field_ = DrawPasswordBox(drive_.label, width_);
    DrawLine(field_.row - 1, STR_HDD_ENTER_USER_PASSWORD);
    DrawLine(field_.row + 1, STR_HDD_ESC_FOR_MASTER);
    return Ask(HddPasswordKind::kUser, kMaxUserTries);
  }

  Outcome AskMasterPassword() {
    ClearTextScreen();
    field_ = DrawPasswordBox(drive_.label, width_);
    DrawLine(field_.row - 1, STR_HDD_ENTER_MASTER_PASSWORD);
    return Ask(HddPasswordKind::kMaster, kMaxTries);
  }

  Outcome Ask(HddPasswordKind kind, int last_try) {
    while (!(drive_.Status() & HDD_SECURITY_PROTOCOL::kAttemptsUsedUp)) {
      std::array<char16_t, HDD_SECURITY_PROTOCOL::kMaxPasswordLength + 1> text = {};
      const EFI_STATUS read = ReadPasswordLine(text, field_);
      const bool unlocked =
          !EFI_ERROR(read) && !EFI_ERROR(SubmitHddPassword(text.data(), drive_, kind));
      Wipe(WritableBytesOf(text));

      if (unlocked) return Outcome::kUnlocked;
      if (read == EFI_ABORTED) return Outcome::kEscaped;
      if (EFI_ERROR(read) || ++tries_ >= last_try) return Outcome::kFailed;
      ShowMessage(STR_INVALID_PASSWORD);
    }
    return Outcome::kAttemptsUsedUp;
  }

  void DrawLine(size_t row, EFI_STRING_ID text) const {
    DrawStringAt(field_.column, row, GetConsoleString(text), kKeepAttribute);
    MarkRowsDirty(row, row);
    FlushScreen();
  }

  void ShowMessage(EFI_STRING_ID text) const { ShowPasswordMessage(width_, text, field_, true); }

  HDD_DEVICE_ENTRY& drive_;
  size_t width_ = HDD_SECURITY_PROTOCOL::kMaxPasswordLength;
  TextPoint field_;
  int tries_ = 0;
};

}  // namespace

void PromptHddPassword(HDD_DEVICE_ENTRY& drive) {
  RunPostHotKeysHook();  // Keys pressed so far were not meant for the prompt.
  ResetTextInput();

  SignalNamedEvent(kPromptStartsEvent);
  const std::unique_ptr<SCREEN_BUFFER> screen = SaveScreenBuffer();
  DrivePrompt(drive).Run();
  SignalNamedEvent(kPromptEndsEvent);

  ActiveScreen() = *screen;
  ResetConsole();
  ClearConsole(kBrightAttribute);
}
