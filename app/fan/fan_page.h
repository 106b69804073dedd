// The fan control page. OpenFanPageKey is declared in core/upcalls.h.
#pragma once

class CControl;
class CView;

// The widget of ITEM_KIND::kCurveEditor, as the last child of `parent`.
CControl* CreateCurveEditor(CView* parent);
