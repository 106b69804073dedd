// The text-mode setup over the board's forms and one test driver, worked by keys and read as text.
#pragma once

#include "core/screen/layout_defaults.h"
#include "core/sign_on.h"
#include "engine/hook_functions.h"
#include "engine/special_controls.h"
#include "forms/text/setup_app.h"
#include "tests/host/engine/text/typist.h"
#include "tests/host/forms/forms_fixture.h"

class TextSetup : public FormsTest {
 protected:
  ~TextSetup() override { ShutDownTextSetupApp(/*in_use=*/false); }

  void Start(TextGeometry geometry = {}) {
    sim::InstallTextConsole({{geometry.columns, geometry.rows}});
    sim::InstallKeyCode();
    ScreenGeometry = geometry;
    SetTextColorsDefault();
    FillSignOnStrings();
    AdjustBoardPages();
    TextSetupApp =
        std::make_unique<TuiSetupApp>(TextSetupCalls{FakeSetupHotKeys(), ActivateSpecialControl});
    Repaint();
  }

  void StartWith(const ifr::Code& statements) {
    Show(statements);
    Start();
  }

  static void Repaint() {
    TextSetupApp->Paint();
    FlushScreen();
  }

  static void Send(const TUI_ACTION& action) {
    TextSetupApp->OnAction(action);
    Repaint();
  }

  static void Press(std::u16string_view keys) {
    for (const char16_t key : keys) Send(TUI_ACTION::Key(KeyOf(key)));
  }

  // For an action that opens modal popups, which `answers` then works.
  void Send(const TUI_ACTION& action, std::u16string_view answers) {
    typist_.WillType(answers);
    Send(action);
    EXPECT_TRUE(typist_.done());
  }
  void Press(char16_t key, std::u16string_view answers) {
    Send(TUI_ACTION::Key(KeyOf(key)), answers);
  }

  static std::string Screen() { return sim::console().Text(); }
  static const FORM_CONTROL& Focused() {
    return TextSetupApp->CurrentView()->FocusedControl()->control();
  }

  // The screen's row of the focused control.
  static std::string FocusedRow() {
    std::istringstream screen(Screen());
    std::string row;
    const size_t wanted = TextSetupApp->CurrentView()->FocusedControl()->area().row;
    for (size_t i = 0; i <= wanted; ++i) std::getline(screen, row);
    return row;
  }

  static void MoveTo(const std::string& prompt) {
    for (int step = 0; FocusedRow().find(prompt) > 8; ++step) {
      ASSERT_LT(step, 50) << "no row " << prompt << "\n" << Screen();
      Press(DOWN);
    }
  }

  static void OpenTab(const std::string& title) {
    for (int step = 0; Screen().substr(0, Screen().find('\n')).find(title) == std::string::npos;
         ++step) {
      ASSERT_LT(step, 20) << "no tab " << title << "\n" << Screen();
      Press(RIGHT);
    }
  }

  static void Open(const std::string& prompt) {
    MoveTo(prompt);
    Press(u"\r");
  }

  Typist typist_;
};
