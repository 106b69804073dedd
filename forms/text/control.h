// A rectangle of the text screen that stands for one control of a form, and what the classes of the
// several kinds have in common.
#pragma once

#include <optional>
#include <string>

#include "core/form_database.h"
#include "core/screen/color_scheme.h"
#include "forms/text/cells.h"
#include "forms/text/object.h"
#include "platform/bytes.h"

// What a control tells its owner. Each kind of control fills in one of these.
struct TUI_NOTIFY {
  PageNumber page = kRootPage;    // The page to show.
  ByteSpan value = {};            // The new value.
  std::u16string_view text = {};  // The new password.
};
using TuiNotifyFunction = EFI_STATUS (*)(const FORM_CONTROL& sender, const TUI_NOTIFY& record);

class TuiControl : public TuiObject {
 public:
  TuiControl();

  // Keeps a copy of the record. EFI_UNSUPPORTED for one that is not valid or has no opcode.
  virtual EFI_STATUS Bind(const FORM_CONTROL& control);
  void SetNotify(TuiNotifyFunction function) { notify_ = function; }
  // In place of the record's own prompt.
  void SetPrompt(std::u16string prompt) { prompt_ = std::move(prompt); }

  // False when the control refuses the focus, as one that is grayed or hidden does.
  virtual bool SetFocused(bool focused);
  void MoveTo(size_t column, size_t row);
  void Resize(size_t width, size_t height);
  // A colour of 0 stays as it is.
  void SetColors(uint8_t foreground, uint8_t background);
  // The rows that the control needs at its present column and width.
  virtual size_t MeasureHeight();

  // Runs Draw, unless the control's conditions hide it.
  void Paint() override;
  bool IsShown() const;

  const FORM_CONTROL& control() const { return control_; }
  const TextRect& area() const { return area_; }
  bool focused() const { return focused_; }
  // It holds an unfinished edit.
  bool editing() const { return editing_; }

 protected:
  // Unless a class draws more, a control is its prompt across the whole area.
  virtual void Draw();
  std::u16string Prompt() const;
  uint8_t attribute() const { return foreground_ | background_; }
  // The attribute of these colours; in a grayed control, dark grey on that background.
  uint8_t Attribute(uint8_t foreground, uint8_t background) const;
  // That of a value: highlighted or plain.
  uint8_t ValueAttribute(bool highlighted) const;

  // For controls of two columns: a prompt, and a value from ValueColumnOffset on.
  TextRect PromptArea() const;
  TextRect ValueArea() const;
  void DrawPromptColumn() const;
  size_t CountPromptLines() const;
  size_t CountValueLines(std::u16string_view value) const;

  bool IsHit(const TUI_ACTION& action) const;
  // The meaning of a key, or of a pointer event on the control's own cells.
  KEY_ACTION MeaningHere(const TUI_ACTION& action) const;
  bool IsReadOnly() const { return control_.Has(CTL_READ_ONLY); }

  // Counts a timer action. True each time that the control's refresh interval has passed.
  bool CountRefreshTick();
  // Then reloads the value from its storage, unless the user is editing something on the page.
  bool RefreshValueOnTick();

  EFI_STATUS Notify(const TUI_NOTIFY& record) const;
  // Lets the driver of an interactive control judge a change.
  EFI_STATUS ReportChange() const;
  // Hands a new value to the owner, then reports the change.
  EFI_STATUS CommitValue(ByteSpan value) const;

  const ColorScheme colors_;
  FORM_CONTROL control_;
  TextRect area_;
  uint8_t foreground_;
  uint8_t background_;
  bool focused_ = false;
  bool editing_ = false;

 private:
  TuiNotifyFunction notify_ = nullptr;
  std::optional<std::u16string> prompt_;
  bool grayed_ = false;  // As of the last paint.
  uint8_t refresh_countdown_ = 0;
};

// The record of a control that no form has, with strings of the driver's own.
FORM_CONTROL MakeSyntheticControl(FORM_CTL_KIND kind, EFI_STRING_ID prompt_id = 0,
                                  EFI_STRING_ID help_id = 0);
