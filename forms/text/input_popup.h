// A popup that edits one text or password.
#pragma once

#include "forms/text/popup_window.h"
#include "platform/secret.h"

class TuiInputPopup : public TuiPopupWindow {
 public:
  enum class Outcome { kOpen, kAccepted, kCancelled };

  TuiInputPopup(std::u16string_view title, size_t max_length);

  // Every character shows as '*', and only printable ASCII is taken.
  void SetPasswordMode(bool on) { password_mode_ = on; }
  void SetText(std::u16string_view text) { text_.Assign(text.substr(0, max_length_)); }

  void Paint() override;
  bool OnAction(const TUI_ACTION& action) override;

  // Runs the popup to its end. The text, or nothing when the user cancels.
  std::optional<Secret> Ask();

  const Secret& text() const { return text_; }
  Outcome outcome() const { return outcome_; }

 protected:
  // The text as the screen may show it.
  std::u16string ShownText() const;
  void PlaceCursor() const override;

  const size_t max_length_;
  TextPoint caret_;

 private:
  void DrawTitle(size_t row) const override;
  size_t CountTitleLines() const;
  void Type(const TUI_ACTION& action);
  void BeginEdit();
  void End(Outcome outcome);

  bool password_mode_ = false;
  Secret text_;
  Secret undo_copy_;
  Outcome outcome_ = Outcome::kOpen;
};

// Gives the console's cursor its present visibility back at the end of the scope.
class ScopedCursorVisibility {
 public:
  ScopedCursorVisibility();
  ScopedCursorVisibility(const ScopedCursorVisibility&) = delete;
  ScopedCursorVisibility& operator=(const ScopedCursorVisibility&) = delete;
  ~ScopedCursorVisibility();

 private:
  bool visible_;
};
