// The fan control page. OpenFanPageKey, its hot key, is in app/session/hot_keys.h.
#pragma once

class CControl;
class CView;

// The widget of ITEM_KIND::kCurveEditor, as the last child of `parent`.
CControl* CreateCurveEditor(CView* parent);
