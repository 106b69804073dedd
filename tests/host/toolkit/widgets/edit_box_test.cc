#include "toolkit/widgets/edit_box.h"

#include "tests/host/toolkit/widgets/stage.h"
#include "toolkit/widgets/button.h"

namespace {

using enum BOUND_VALUE_TYPE;
using enum NumberFormat;

constexpr uint64_t Signed(int64_t number) { return static_cast<uint64_t>(number); }

class EditBox : public Stage {
 protected:
  EditBox() {
    // As the real message box does, this takes the focus away and gives it back.
    on_invalid_input = [this] {
      ++refusals;
      Focus(other);
      Focus(box);
    };
    Focus(box);
  }

  void CommitOnLeave() { box->ApplyAttributes(Attributes{{kCommitOnLeave, true}}); }
  Events TakeCommits() {
    Events events = TakeEvents();
    std::erase(events, "editing");
    return events;
  }

  CEditBoxControl* box = Listen(Add<CEditBoxControl>(Box(100, 100, 900, 30) + kTakesFocus));
  CButtonControl* other = Add<CButtonControl>(Box(100, 200, 100, 30));
  int refusals = 0;
};

TEST_F(EditBox, CommitsNumbersInRangeAndRefusesOthersOnce) {
  constexpr uint64_t kAllOnes = ~uint64_t{0};
  const struct {
    BOUND_VALUE_TYPE type;
    NUMERIC_RANGE_SOURCE range;
    std::u16string keys;
    std::optional<int64_t> committed;
  } kCases[] = {
      {kUint8, {10, 200, 1, kUnsigned}, u"150\r", 150},
      {kUint8, {10, 200, 1, kUnsigned}, u"1509\r", 150},
      {kUint8, {10, 200, 1, kUnsigned}, u"5\r", {}},
      {kUint8, {0, 255, 1, kUnsigned}, u"999\r", {}},
      {kUint8, {5, 200, 10, kUnsigned}, u"27\r", 25},
      {kUint16, {0, 0xFFF, 1, kHexadecimal}, u"ag0\r", 0xA0},
      {kUint64, {0, kAllOnes, 1, kUnsigned}, u"18446744073709551615\r", -1},
      {kUint64, {0, kAllOnes, 1, kUnsigned}, u"18446744073709551616\r", {}},
      {kInt8, {Signed(-100), 100, 1, kSigned}, u"\b\b-100\r", -100},
      {kInt8, {Signed(-100), 100, 1, kSigned}, u"\b\b-101\r", {}},
      {kInt8, {Signed(-100), 100, 1, kSigned}, u"7\r", 7},
      // Steps.
      {kUint8, {0, 255, 20, kUnsigned}, u"-", 0},
      {kUint8, {20, 255, 30, kUnsigned}, u"-", 20},
      {kUint64, {20, kAllOnes, kAllOnes - 5, kUnsigned}, u"+", 20},
      {kInt16, {Signed(-1000), 1000, 510, kSigned}, u"-", -490},
  };
  CommitOnLeave();
  for (const auto& each : kCases) {
    SCOPED_TRACE(testing::PrintToString(each.keys));
    Bind(box, each.type, BoundValue::Number(20), each.range);
    rig.Type(each.keys);
    EXPECT_EQ(TakeCommits(),
              each.committed ? Events{"activate " + std::to_string(*each.committed)} : Events{});
    EXPECT_EQ(std::exchange(refusals, 0), each.committed ? 0 : 1);
    EXPECT_EQ(box->label()->text(), IntegerToText(each.committed.value_or(20), each.range.format));
  }
}

TEST_F(EditBox, CommitsWhenItIsLeftAndRestoresWhatWasEmptied) {
  CommitOnLeave();
  Bind(box, kUint8, BoundValue::Number(20), NUMERIC_RANGE_SOURCE{0, 99, 1, kUnsigned});
  rig.Type(u"7");
  Press({SCAN_DOWN, SCAN_UP});
  rig.Type(u"8");
  rig.Click(800, 600);
  rig.Type(u"\b");
  Press({SCAN_DOWN});
  EXPECT_EQ(TakeCommits(), (Events{"activate 7", "activate 8", "activate 8"}));
  EXPECT_EQ(refusals, 0);
}

TEST_F(EditBox, TakesEveryPrintableKeyAndNoOther) {
  std::u16string printable;
  for (char16_t c = u'!'; c <= u'~'; ++c) printable += c;
  printable += u" end";
  Bind(box, kText, BoundValue::Text(u""), TEXT_LIMITS_SOURCE{0, 200});
  rig.Type(printable + u"\x01");
  rig.Press(SCAN_NULL, u'\t', EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
  Press({SCAN_F5});
  EXPECT_EQ(box->EditText(), printable);
}

TEST_F(EditBox, KeepsATextWithinItsLengths) {
  Bind(box, kText, BoundValue::Text(u"overlong"), TEXT_LIMITS_SOURCE{2, 4});
  EXPECT_EQ(box->label()->text(), u"overlong");
  rig.Type(u"x\b\b\b\r");
  EXPECT_EQ(box->EditText(), u"over") << "one character is too few";
  rig.Type(u"\bn\r");
  EXPECT_EQ(TakeCommits(), Events{"activate oven"});

  Bind(box, kText, BoundValue::Text(u"fixed"), TEXT_LIMITS_SOURCE{0, 0});
  rig.Type(u"x\b\r");
  EXPECT_EQ(TakeEvents(), Events{});
}

TEST_F(EditBox, TellsBoardCodeWhichKeyCommittedAText) {
  CommitOnLeave();
  Bind(box, kText, BoundValue::Text(u"1.20"), TEXT_LIMITS_SOURCE{0, 8});
  std::vector<uint64_t> activities;
  on_event = [&](ItemEvent&) { activities.push_back(GetEditBoxActivity()); };
  rig.Type(u"+-\r");
  EXPECT_THAT(activities, testing::ElementsAre(kEditBoxPlusActive, kEditBoxMinusActive, 0));
}

TEST_F(EditBox, MasksAPasswordAndReportsItKeyByKey) {
  Bind(box, kPassword, BoundValue::Text(u""), TEXT_LIMITS_SOURCE{0, 3});
  on_event = [](ItemEvent& event) {
    if (event.character == u'#') event.character = 0;
  };
  rig.Type(u"k#+ 9\b");
  EXPECT_EQ(box->label()->text(), u"**");
  EXPECT_EQ(box->EditText(), u"k+");
  rig.Type(u"\r");
  EXPECT_EQ(TakeCommits(), (Events{"key k", "key #", "key +", "key  ", "key \b"}));
  EXPECT_EQ(FocusedControl(), other);

  box->ApplyAttributes(Attributes{{kCommitPassword, true}});
  Focus(box);
  rig.Type(u"\r");
  EXPECT_EQ(TakeCommits(), Events{"activate k+"});
}

}  // namespace
