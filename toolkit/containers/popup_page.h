// The root of a dialog: a page whose arrow keys and Tab go round its children, and no further.
#pragma once

#include "toolkit/containers/page.h"

class CPopupPageContainer : public CPageContainer {
 public:
  explicit CPopupPageContainer(CView* parent) : CPageContainer(parent) {}

  void Notify(CONTROL_NOTIFY code) override;
};
