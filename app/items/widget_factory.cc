// The class of each kind of item.

#include "app/fan/fan_page.h"
#include "app/items/widgets.h"
#include "toolkit/containers/drag_flow.h"
#include "toolkit/containers/drag_list.h"
#include "toolkit/containers/horizontal_list.h"
#include "toolkit/containers/page.h"
#include "toolkit/containers/popup_page.h"
#include "toolkit/containers/setup_page.h"
#include "toolkit/containers/slide_panel.h"
#include "toolkit/containers/titled_panel.h"
#include "toolkit/containers/tree_node.h"
#include "toolkit/containers/vertical_list.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/chart.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/clock.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/deletable_entry.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/image_button.h"
#include "toolkit/widgets/level_bar.h"
#include "toolkit/widgets/list_item.h"
#include "toolkit/widgets/option_list.h"
#include "toolkit/widgets/picker.h"
#include "toolkit/widgets/scale.h"
#include "toolkit/widgets/separator.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/text.h"
#include "toolkit/widgets/toggle.h"

CControl* CreateItemWidget(const ITEM_NODE& node, CView* parent) {
  // clang-format off
  switch (node.kind) {
    case ITEM_KIND::kText:           return parent->Add<CTextControl>();
    case ITEM_KIND::kButton:         return parent->Add<CButtonControl>();
    case ITEM_KIND::kToggle:         return parent->Add<CToggleControl>();
    case ITEM_KIND::kOptionList:     return parent->Add<COptionListControl>();
    case ITEM_KIND::kImage:          return parent->Add<CImageControl>();
    case ITEM_KIND::kEditBox:        return parent->Add<CEditBoxControl>();
    case ITEM_KIND::kComboBox:       return parent->Add<CComboBoxControl>();
    case ITEM_KIND::kScale:          return parent->Add<CScaleControl>();
    case ITEM_KIND::kDatePicker:     return parent->Add<CDatePickerControl>();
    case ITEM_KIND::kTimePicker:     return parent->Add<CTimePickerControl>();
    case ITEM_KIND::kLevelBar:       return parent->Add<CLevelBarControl>();
    case ITEM_KIND::kClickableItem:  return parent->Add<CClickableItemControl>();
    case ITEM_KIND::kClock:          return parent->Add<CClockControl>();
    case ITEM_KIND::kChart:          return parent->Add<CChartControl>();
    case ITEM_KIND::kImageButton:    return parent->Add<CImageButtonControl>();
    case ITEM_KIND::kSeparator:      return parent->Add<CSeparatorControl>();
    case ITEM_KIND::kSpinner:        return parent->Add<CSpinnerControl>();
    case ITEM_KIND::kAnimatedImage:  return parent->Add<CAnimatedImageControl>();
    case ITEM_KIND::kCheckBox:       return parent->Add<CCheckBoxControl>();
    case ITEM_KIND::kDeletableEntry: return parent->Add<CDeletableEntryControl>();
    case ITEM_KIND::kPage:           return parent->Add<CPageContainer>();
    case ITEM_KIND::kVerticalList:   return parent->Add<CVerticalListContainer>();
    case ITEM_KIND::kHorizontalList: return parent->Add<CHorizontalListContainer>();
    case ITEM_KIND::kTitledPanel:    return parent->Add<CTitledPanelContainer>();
    case ITEM_KIND::kSlidePanel:     return parent->Add<CSlidePanelContainer>();
    case ITEM_KIND::kDragFlow:       return parent->Add<CDragFlowContainer>();
    case ITEM_KIND::kDragList:       return parent->Add<CDragListContainer>();
    case ITEM_KIND::kTreeNode:       return parent->Add<CTreeNodeContainer>();
    case ITEM_KIND::kCurveEditor:    return CreateCurveEditor(parent);
    case ITEM_KIND::kPopupPage:      return parent->Add<CPopupPageContainer>();
    case ITEM_KIND::kSetupPage:      return parent->Add<CVornSetupPageContainer>();
    case ITEM_KIND::kPlainView:      break;
  }
  // clang-format on
  return nullptr;
}
