// The date and the time of a form, as a line of text that opens into three columns to step through.
// Reports kTimer with kPickerOpened and kPickerClosed, kActivate with the time for Set, and
// kActivate without one for Cancel.
#pragma once

#include <array>

#include "toolkit/widgets/widget.h"

inline constexpr uint64_t kPickerOpened = 3001;
inline constexpr uint64_t kPickerClosed = 3002;

class CPickerControl : public CWidget {
 public:
  static constexpr size_t kColumns = 3;

  CTextLabel* label() const { return value_label_; }
  bool IsOpen() const { return popup_open_; }
  void OpenPopup();
  void CommitPopup();
  void ClosePopup();

  void ApplyAttributes(AttributeList attributes) override;
  void BindData(BoundValue value) override;
  CView* GetContentView() override;
  void ApplyStateLook() override;

  void OnClick(const PointerInput& input) override;
  void OnPointerUpElsewhere(const PointerInput& input) override;
  bool OnKey(KEY_ACTION action) override;
  void OnResizedWidth() override;
  void OnResizedHeight() override;

 protected:
  explicit CPickerControl(CView* parent);

  virtual std::u16string ColumnText(const EFI_TIME& time, size_t column) const = 0;
  // `direction` is 1 or -1. The value wraps around.
  virtual void StepColumn(EFI_TIME& time, size_t column, int direction) const = 0;

 private:
  class ColumnLabel;

  void BuildPopup();
  void AddArrowButton(size_t column, int direction);
  void AddButton(std::u16string_view legend, const PerLook<ImageSource>& images, int width,
                 int height, Callback<void()> pressed);
  void ApplyAttribute(const ITEM_PROPERTY& property);
  bool OnPopupKey(KEY_ACTION action);
  void Step(size_t column, int direction);
  void Cancel();
  void ShowColumns();
  std::array<CView*, kColumns> ColumnViews() const;

  CTextLabel* value_label_;
  CView* popup_view_ = nullptr;  // Built when it is first opened, which on most screens is never.
  std::array<CTextLabel*, kColumns> column_labels_ = {};

  PerLook<ImageSource> increment_images_;
  PerLook<ImageSource> decrement_images_;
  PerLook<ImageSource> set_images_;
  PerLook<ImageSource> cancel_images_;
  int column_width_;
  int column_height_;

  EFI_TIME working_ = {};
  size_t column_ = 0;
  int closed_height_ = 0;
  bool popup_open_ = false;
};

// Day, month and year.
class CDatePickerControl : public CPickerControl {
 public:
  explicit CDatePickerControl(CView* parent) : CPickerControl(parent) {}

 private:
  std::u16string ColumnText(const EFI_TIME& time, size_t column) const override;
  void StepColumn(EFI_TIME& time, size_t column, int direction) const override;
};

// Hour, minute and second.
class CTimePickerControl : public CPickerControl {
 public:
  explicit CTimePickerControl(CView* parent) : CPickerControl(parent) {}

 private:
  std::u16string ColumnText(const EFI_TIME& time, size_t column) const override;
  void StepColumn(EFI_TIME& time, size_t column, int direction) const override;
};
