// The frame of the Advanced mode. Left and right, wherever the focus is, go to its row of menu
// tabs. Reports kFocusedItem when the focus moves within one of its pages.
#pragma once

#include "toolkit/containers/page.h"

class CVornSetupPageContainer : public CPageContainer {
 public:
  static constexpr RUNTIME_CLASS_RECORD kClass{u"CVornSetupPageContainer"};

  explicit CVornSetupPageContainer(CView* parent);

  bool OnKey(KEY_ACTION) override { return false; }
  void Notify(CONTROL_NOTIFY code) override;

 private:
  void SendToMenuBar(KEY_ACTION action);
  void ReportFocusedItem();
};
