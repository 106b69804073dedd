#include "app/items/templates.h"

#include "app/items/tooltips.h"
#include "core/hii_strings.h"

namespace {

bool IsOperatedByUser(ITEM_KIND kind) {
  switch (kind) {
    case ITEM_KIND::kButton:
    case ITEM_KIND::kToggle:
    case ITEM_KIND::kOptionList:
    case ITEM_KIND::kEditBox:
    case ITEM_KIND::kComboBox:
    case ITEM_KIND::kClickableItem:
    case ITEM_KIND::kClock:
    case ITEM_KIND::kCheckBox:
    case ITEM_KIND::kDeletableEntry:
    case ITEM_KIND::kTreeNode:
      return true;
    default:
      return false;
  }
}

template <typename... Arguments>
bool CallIfSet(const Callback<void(Arguments...)>& callback,
               std::type_identity_t<Arguments>... arguments) {
  if (callback) callback(arguments...);
  return static_cast<bool>(callback);
}

// The source of the items that screens describe with callbacks.
class ScreenItem : public ITEM_SOURCE {
 public:
  explicit ScreenItem(ITEM_KIND kind) : kind_(kind) {}

  BoundValue Data() override {
    if (param.data) return param.data();
    if (param.text) return BoundValue::Text(param.text());
    return BoundValue::Text(param.text_id != 0 ? GetHiiString(param.text_id) : param.fixed_text);
  }

  VALUE_SOURCE Values() override {
    if (param.options) return OPTION_LIST_SOURCE{param.options()};
    return param.values ? param.values() : VALUE_SOURCE();
  }

  CONTROL_STATE State() override { return param.state ? param.state() : CONTROL_STATE::kNormal; }

  bool Focusable() const override { return param.focusable.value_or(IsOperatedByUser(kind_)); }

  bool HasHandler() const override {
    return Focusable() || param.on_activate || param.on_value || param.on_timer || param.on_event;
  }

  bool OnEvent(ItemEvent& event) override {
    CallIfSet(param.on_event, event);
    if (event.handled) return true;
    switch (event.kind) {
      case ITEM_EVENT_KIND::kActivate:
        return CallIfSet(param.on_value, event) || CallIfSet(param.on_activate);
      case ITEM_EVENT_KIND::kCancel:
        return CallIfSet(param.on_cancel);
      case ITEM_EVENT_KIND::kTimer:
        return CallIfSet(param.on_timer);
      case ITEM_EVENT_KIND::kPointerEnter:
        if (param.tooltip_id != 0) ShowTooltip(GetHiiString(param.tooltip_id));
        return true;
      case ITEM_EVENT_KIND::kPointerLeave:
        HideTooltip();
        return true;
      default:
        return false;
    }
  }

  void OnShown() override { CallIfSet(param.on_shown); }

  ITEM_PARAM param;

 private:
  ITEM_KIND kind_;
};

}  // namespace

ITEM_TEMPLATE::ITEM_TEMPLATE(ITEM_KIND kind, ItemStyle style) {
  const Ref<ScreenItem> source = MakeRef<ScreenItem>(kind);
  node_ = MakeRef<ITEM_NODE>(kind, source);
  param_ = &source->param;
  With(style);
}

ITEM_TEMPLATE::ITEM_TEMPLATE(ITEM_KIND kind, Ref<ITEM_SOURCE> source, BOUND_VALUE_TYPE type,
                             ItemStyle style)
    : node_(MakeRef<ITEM_NODE>(kind, std::move(source))) {
  node_->value_type = type;
  With(style);
}

// Out of line, as a screen's table makes and drops one of these for every item.
ITEM_TEMPLATE::ITEM_TEMPLATE(Ref<ITEM_NODE> node) : node_(std::move(node)) {}
ITEM_TEMPLATE::ITEM_TEMPLATE(const ITEM_TEMPLATE& other) = default;
ITEM_TEMPLATE::~ITEM_TEMPLATE() = default;

template <typename Member, typename Value>
ITEM_TEMPLATE& ITEM_TEMPLATE::SetParam(Member ITEM_PARAM::*member, Value value) {
  param_->*member = value;
  return *this;
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Holding(std::initializer_list<ITEM_TEMPLATE> children) {
  for (const ITEM_TEMPLATE& child : children) {
    if (child.wanted_) AppendItemChild(*node_, child.node_);
  }
  return *this;
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnlyIf(bool wanted) {
  wanted_ = wanted;
  return *this;
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Tag(ItemTag tag) {
  node_->tag = tag;
  return *this;
}

ITEM_TEMPLATE& ITEM_TEMPLATE::With(ItemStyle style) {
  AttachItemProperties(*node_, style);
  return *this;
}

ITEM_TEMPLATE& ITEM_TEMPLATE::With(const ITEM_PROPERTY& property) {
  node_->properties.push_back(property);
  return *this;
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Text(EFI_STRING_ID id) {
  node_->value_type = BOUND_VALUE_TYPE::kText;
  return SetParam(&ITEM_PARAM::text_id, id);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Text(std::u16string_view text) {
  node_->value_type = BOUND_VALUE_TYPE::kText;
  return SetParam(&ITEM_PARAM::fixed_text, text);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Text(Callback<std::u16string()> text) {
  node_->value_type = BOUND_VALUE_TYPE::kText;
  return SetParam(&ITEM_PARAM::text, text);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Data(BOUND_VALUE_TYPE type, Callback<BoundValue()> data) {
  node_->value_type = type;
  return SetParam(&ITEM_PARAM::data, data);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Values(Callback<VALUE_SOURCE()> values) {
  return SetParam(&ITEM_PARAM::values, values);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Options(Callback<std::vector<std::u16string>()> options) {
  return SetParam(&ITEM_PARAM::options, options);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::State(Callback<CONTROL_STATE()> state) {
  return SetParam(&ITEM_PARAM::state, state);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Tooltip(EFI_STRING_ID id) {
  return With({Set(Attr::kReportPointer)}).SetParam(&ITEM_PARAM::tooltip_id, id);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::Focusable(bool focusable) {
  return SetParam(&ITEM_PARAM::focusable, focusable);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnActivate(Callback<void()> callback) {
  return SetParam(&ITEM_PARAM::on_activate, callback);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnValue(Callback<void(const ItemEvent&)> callback) {
  return SetParam(&ITEM_PARAM::on_value, callback);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnCancel(Callback<void()> callback) {
  return SetParam(&ITEM_PARAM::on_cancel, callback);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnTimer(Callback<void()> callback) {
  return SetParam(&ITEM_PARAM::on_timer, callback);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnShown(Callback<void()> callback) {
  return SetParam(&ITEM_PARAM::on_shown, callback);
}

ITEM_TEMPLATE& ITEM_TEMPLATE::OnEvent(Callback<void(ItemEvent&)> callback) {
  return SetParam(&ITEM_PARAM::on_event, callback);
}

ITEM_TEMPLATE PageItem(ItemStyle style) { return {ITEM_KIND::kPage, style}; }
ITEM_TEMPLATE PanelItem(ItemStyle style) { return {ITEM_KIND::kTitledPanel, style}; }
ITEM_TEMPLATE VerticalListItem(ItemStyle style) { return {ITEM_KIND::kVerticalList, style}; }
ITEM_TEMPLATE HorizontalListItem(ItemStyle style) { return {ITEM_KIND::kHorizontalList, style}; }

ITEM_TEMPLATE ImageItem(uint16_t image_id, ItemStyle style) {
  return ITEM_TEMPLATE(ITEM_KIND::kImage, style).With({Picture(image_id)});
}

ITEM_TEMPLATE ColorItem(gfx::Color color, ItemStyle style) {
  return PageItem(style).With({Background(color)});
}

ITEM_TEMPLATE OptionListItem(Callback<std::vector<std::u16string>()> options, ItemStyle style) {
  return ITEM_TEMPLATE(ITEM_KIND::kOptionList, style)
      .Options(options)
      .Data(BOUND_VALUE_TYPE::kOptionIndex, [] { return BoundValue::Number(0); });
}
