#include "tests/host/toolkit/widgets/stage.h"

#include <map>

#include "platform/format.h"
#include "platform/text.h"
#include "toolkit/images/image_cache.h"

Stage::Stage() : page(ToolkitRig::page_layer()->Add<CPageContainer>()) {
  Prepare(page, Box(0, 0, 1024, 768) + Attributes{{kBackground, gfx::kBlack}});
}

void Stage::Prepare(CControl* control, const Attributes& attributes) {
  control->ApplyAttributes(attributes);
  SetState(control, CONTROL_STATE::kNormal);
}

void Stage::Bind(CControl* control, BOUND_VALUE_TYPE type, BoundValue value, VALUE_SOURCE source) {
  control->SetBoundValueSource(std::move(source));
  control->SetValueType(type);
  control->BindData(std::move(value));
}

void Stage::BindOptions(CControl* control, std::vector<std::u16string> options, size_t index) {
  Bind(control, BOUND_VALUE_TYPE::kOptionIndex, BoundValue::Number(index),
       OPTION_LIST_SOURCE{std::move(options)});
}

void Stage::SetState(CControl* control, CONTROL_STATE state) {
  control->SetState(state);
  control->RefreshFocusable();
}

CControl* Stage::FocusedControl() {
  const CView* view = GetFocusChain().current();
  return view != nullptr ? view->GetControl() : nullptr;
}

void Stage::Press(std::initializer_list<uint16_t> scan_codes) {
  for (const uint16_t scan_code : scan_codes) rig.Press(scan_code);
}

void Stage::ClickAt(const CControl* control, int x, int y) {
  rig.Click(RectOf(control).left + x, RectOf(control).top + y);
}

bool Stage::Shows(const CView* view, uint16_t image_id) {
  if (!view->GetVisible()) return false;
  if (view->GetShowImage() && view->GetImage() == GetImageById(IMAGE_KEY::FromId(image_id))) {
    return true;
  }
  for (const CView* child : view->Children()) {
    if (Shows(child, image_id)) return true;
  }
  return false;
}

void Stage::Record(ItemEvent& event) {
  using enum ITEM_EVENT_KIND;
  if (event.kind == kRangeError && on_invalid_input) return on_invalid_input();
  static const std::map<ITEM_EVENT_KIND, std::string> kNames = {{kKey, "key"},
                                                                {kRowFocus, "row"},
                                                                {kActivate, "activate"},
                                                                {kCancel, "cancel"},
                                                                {kTimer, "timer"},
                                                                {kPointerEnter, "enter"},
                                                                {kPointerLeave, "leave"},
                                                                {kFocusedItem, "item"},
                                                                {kEditing, "editing"},
                                                                {kTextClick, "click"}};
  if (!kNames.contains(event.kind)) return;

  std::string line = kNames.at(event.kind);
  if (event.number) line += " " + std::to_string(static_cast<int64_t>(*event.number));
  if (!event.text.empty()) line += " " + Narrow(event.text);
  if (event.kind == kKey) line += Format(" %c", event.character);
  for (const uint16_t id : event.ids) line += " " + std::to_string(id);
  if (const std::optional<EFI_TIME>& time = event.time) {
    line += Format(" %d-%d-%d %d:%d:%d", time->Year, time->Month, time->Day, time->Hour,
                   time->Minute, time->Second);
  }
  events_.push_back(line);
  if (on_event) on_event(event);
}
