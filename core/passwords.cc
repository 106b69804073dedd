#include "core/passwords.h"

#include <algorithm>
#include <cstddef>

#include "core/form_database.h"
#include "core/hooks.h"
#include "core/password_prompt.h"
#include "core/post/ui_override.h"
#include "core/variables/cache.h"
#include "generated/settings.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

using Prompt = POST_UI_OVERRIDE_PROTOCOL::Prompt;

constexpr size_t kAttempts = 3;
constexpr size_t kFieldSize = sizeof(PASSWORD_RECORD::Field);
constexpr EFI_GUID kSystemAccessGuid = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");

static_assert(settings::kPasswordMultiplier > 0xFF && settings::kPasswordMultiplier <= 0xFFFF,
              "an ASCII character must not encode to 0, which would read as no password");

using SecretCharacters = std::vector<char16_t, WipingAllocator<char16_t>>;

SecretCharacters ZeroFilled(std::u16string_view text, size_t length) {
  SecretCharacters characters(length);
  text.copy(characters.data(), length);
  return characters;
}

bool IsSet(const PASSWORD_RECORD::Field& field) { return field != PASSWORD_RECORD::Field{}; }

bool FieldHolds(const PASSWORD_RECORD::Field& field, std::u16string_view typed) {
  SecretCharacters plain = ZeroFilled(typed, kMaxPasswordLength);
  UpcaseAsciiLetters(plain);
  return IsSet(field) && (SameBytes(field, BytesOf(plain)) ||
                          SameBytes(field, EncodePasswordCopy(typed, kFieldSize)));
}

// Nothing may boot or be changed after the last wrong password: only a reset helps.
[[noreturn]] void StopMachine() {
  while (true) WaitForKeyRecord();
}

void RequirePassword(Prompt prompt) {
  size_t attempts = kAttempts;
  POST_UI_OVERRIDE_PROTOCOL* ui = BindPostUiOverride();
  const ACCESS_LEVEL level =
      ui ? static_cast<ACCESS_LEVEL>(ui->PromptPassword(prompt, &attempts, 0))
         : PromptPassword(attempts);
  if (level == ACCESS_LEVEL::kNone) StopMachine();
  if (AccessLevel != level) SetSystemAccess(level);
}

}  // namespace

EFI_STATUS SetSystemAccess(ACCESS_LEVEL level) {
  AccessLevel = level;
  if (level == ACCESS_LEVEL::kNone) return EFI_SUCCESS;
  const uint8_t restricted = level == ACCESS_LEVEL::kUser ? 1 : 0;
  return WriteVariable(u"SystemAccess", kSystemAccessGuid, kVolatileBootOnly, AsBytes(restricted));
}

std::optional<PASSWORD_RECORD> ReadPasswordRecord() {
  Buffer value = GetVariableCacheBuffer(kVarPasswords);
  if (value.size() != sizeof(PASSWORD_RECORD)) value = ReadEngineVariable(kVarPasswords);
  std::optional<PASSWORD_RECORD> record;
  if (value.size() == sizeof(PASSWORD_RECORD)) {
    record = ByteReader(value.bytes()).Read<PASSWORD_RECORD>();
  }
  Wipe(value.bytes());
  return record;
}

QuietBoot ReadQuietBootMode() {
  Buffer value = GetVariableCacheBuffer(kVarPasswords);
  if (value.size() < sizeof(PASSWORD_RECORD)) value = ReadEngineVariable(kVarPasswords);
  QuietBoot mode = QuietBoot::kOff;
  if (value.size() >= sizeof(PASSWORD_RECORD)) {
    mode = static_cast<QuietBoot>(value.bytes()[offsetof(PASSWORD_RECORD, quiet_boot)]);
  }
  Wipe(value.bytes());
  return mode;
}

PasswordState GetPasswordState() {
  const PASSWORD_RECORD record = ReadPasswordRecord().value_or(PASSWORD_RECORD{});
  return {.user_set = IsSet(record.user), .administrator_set = IsSet(record.administrator)};
}

bool ControlStringIsSet(const FORM_CONTROL& control) {
  return GetVariableCacheNumber(control.variable, IfrStorageOffset(control), sizeof(char16_t)) != 0;
}

void EncodePassword(std::span<char16_t> text) {
  UpcaseAsciiLetters(text);
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] ^= static_cast<char16_t>((i + 1) * settings::kPasswordMultiplier);
  }
}

SecretBytes EncodePasswordCopy(std::u16string_view text, size_t width) {
  SecretBytes stored(width);
  if (text.empty()) return stored;
  SecretCharacters characters = ZeroFilled(text, width / sizeof(char16_t));
  RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, characters);
  CopyBytes(stored, BytesOf(characters));
  return stored;
}

ACCESS_LEVEL MatchPassword(std::u16string_view typed) {
  const std::optional<PASSWORD_RECORD> record = ReadPasswordRecord();
  if (!record) return ACCESS_LEVEL::kNone;
  if (FieldHolds(record->administrator, typed)) return ACCESS_LEVEL::kAdministrator;
  if (!FieldHolds(record->user, typed)) return ACCESS_LEVEL::kNone;
  return IsSet(record->administrator) ? ACCESS_LEVEL::kUser : ACCESS_LEVEL::kAdministrator;
}

bool RunBootPasswordHook() {
  const auto chain = FindHook(HOOK_BOOT_PASSWORD);
  if (!chain) return CheckBootPassword();
  bool prompted = false;
  for (auto* function : *chain) prompted |= function();
  return prompted;
}

bool CheckBootPassword() {
  if (AccessLevel != ACCESS_LEVEL::kNone || !GetPasswordState().user_set) return false;
  RequirePassword(Prompt::kBoot);
  return true;
}

void CheckSetupPassword() {
  if (AccessLevel != ACCESS_LEVEL::kNone) return;
  if (GetPasswordState().administrator_set) {
    RequirePassword(Prompt::kSetup);
  } else {
    SetSystemAccess(ACCESS_LEVEL::kAdministrator);
  }
}
