// The whole graphical setup over the reference board's forms, on the simulated firmware. A test
// adds the devices and variables that it needs, calls Enter, and then acts as a user would.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/items/item_tree.h"
#include "tests/host/toolkit/rig.h"

class SetupTest : public testing::Test {
 protected:
  // Runs RunGraphicalSetup until it has settled. Again after it has returned, for another visit.
  void Enter();
  // The devices and the engine alone, for a test that starts setup in its own way with Run.
  void Prepare(uint32_t width = 1024, uint32_t height = 768);
  void Run(std::function<void()> program);
  ToolkitRig& rig() { return *rig_; }

  // An active boot option at the end of BootOrder. Before Prepare.
  static void AddBootOption(uint16_t number, std::u16string_view name, uint32_t attributes = 1);

  // What the current tree shows, as UTF-8 and in tree order, also where it is scrolled away.
  static std::vector<std::string> Texts();
  static bool Shows(const std::string& text);
  // The last item in sight with that text; null for none.
  static ITEM_NODE* Find(const std::string& text);
  // The text of the focused button, or the prompt of the focused question.
  static std::string Focused();
  // The value widget beside a prompt, and its text.
  static ITEM_NODE* ValueItem(const std::string& prompt);
  static std::string ValueOf(const std::string& prompt);

  // By keyboard.
  void Press(uint16_t scan_code) { rig().Press(scan_code); }
  void Type(std::u16string_view text) { rig().Type(text); }
  void OpenTab(const std::string& title);
  // Moves to the row or the popup's button.
  void Focus(const std::string& text);
  void Activate(const std::string& text);
  void Choose(const std::string& prompt, const std::string& option);
  void Fill(const std::string& prompt, std::u16string_view text);

  // By pointer.
  void Click(const std::string& text);

 private:
  std::optional<ToolkitRig> rig_;
  bool prepared_ = false;
};
