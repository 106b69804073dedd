// The field for typing a number, a text or a password, within the limits of its value source.
// Reports kEditing before the text changes, and kActivate with the committed number or text. A
// password is reported key by key instead, as kKey, whose character the receiver may refuse; only
// with kCommitPassword is it also reported whole.
#pragma once

#include "platform/secret.h"
#include "toolkit/widgets/number_range.h"
#include "toolkit/widgets/widget.h"

// For board code that is called back from a commit: the key that made a text box commit, if any.
inline constexpr uint64_t kEditBoxPlusActive = 1 << 0;
inline constexpr uint64_t kEditBoxMinusActive = 1 << 1;
uint64_t GetEditBoxActivity();

class CEditBoxControl : public CWidget {
 public:
  explicit CEditBoxControl(CView* parent);

  CTextLabel* label() const { return label_; }
  // As typed so far, also of a password.
  std::u16string_view EditText() const { return buffer_.view(); }

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override;
  void ApplyStateLook() override;

  void OnClick(const PointerInput& input) override;
  void OnPointerUpElsewhere(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnFocusOut() override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 private:
  bool IsPassword() const { return ValueType() == BOUND_VALUE_TYPE::kPassword; }
  // Nothing for a text.
  std::optional<NumberRange> Range() const;
  TEXT_LIMITS_SOURCE Limits() const;

  bool Edit(KEY_ACTION action);
  bool Type(KEY_ACTION action);
  bool Erase();
  bool OnPlusOrMinus(KEY_ACTION action);
  void StepNumber(const NumberRange& range, bool up);
  char16_t ReportPasswordKey(KEY_ACTION action);

  bool Commit();
  void CommitValue(const NumberRange& range);
  void CommitText();
  void CommitOnLeave();
  bool MoveToNextField();

  void SetValueText(std::u16string_view text);
  void RestoreText();
  void ShowText();

  CTextLabel* label_;
  Secret value_text_;  // As last bound, committed or stepped.
  Secret buffer_;      // As typed; never longer than the limit.
  bool edited_ = false;
  bool commit_on_leave_ = false;
  bool commit_password_ = false;
};
