#include "app/dialogs/edit_box_dialog.h"

#include "app/items/navigation.h"
#include "app/kit/popup.h"
#include "core/hii_strings.h"
#include "generated/strings.h"
#include "platform/text.h"

std::optional<std::u16string> AskForText(std::u16string_view label, std::u16string_view prompt,
                                         std::u16string_view initial_text, size_t max_length) {
  constexpr PopupLayout kLayout = {.top = 264, .height = 240};
  std::optional<std::u16string> result;

  const Ref<ITEM_NODE> field =
      ITEM_TEMPLATE(ITEM_KIND::kEditBox,
                    {kField, FontSize(theme::kHeadingSize), kLayout.Line(62, 34)})
          .Text(initial_text)
          .Values([max_length] {
            return TEXT_LIMITS_SOURCE{0, max_length};
          })
          .OnValue([&result](const ItemEvent& event) {
            result = event.text;
            ClosePopup();
          });
  const auto commit = [&field] { field->view()->OnKey(KEY_ACTION::kSelect); };

  const Ref<ITEM_NODE> popup = PopupItem(kLayout, label)
                                   .Holding({
                                       TextItem(prompt, {kParagraph, kLayout.Line(0, 56)}),
                                       field,
                                       FirstButton(kLayout, STR_OK, commit),
                                       LastButton(kLayout, STR_CANCEL, ClosePopup),
                                   });
  RunModalPopup(*popup);
  return result;
}

void ShowEditBoxDialog(EFI_HII_HANDLE package, EFI_STRING_ID label, EFI_STRING_ID prompt,
                       std::span<char16_t> text) {
  if (text.empty() || GetScreenElement() == nullptr) return;
  if (package == nullptr) {
    package = EngineHiiHandle;
    label = STR_EDIT_BOX_LABEL;
    prompt = STR_EDIT_BOX_PROMPT;
  }
  const size_t length = text.size() - 1;
  const std::u16string initial = TextInField(BytesOf(text.first(length)));
  if (const std::optional<std::u16string> typed = AskForText(
          GetHiiString(package, label), GetHiiString(package, prompt), initial, length)) {
    text[typed->copy(text.data(), length)] = u'\0';
  }
}
