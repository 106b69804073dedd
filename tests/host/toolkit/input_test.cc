// Keys, pointer and focus, through the real loop.

#include <gtest/gtest.h>

#include "generated/images.h"
#include "platform/firmware.h"
#include "tests/host/firmware/console.h"
#include "tests/host/toolkit/probe.h"
#include "tests/host/toolkit/rig.h"
#include "toolkit/elements/pointer_sprite.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/images/image_cache.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/screen.h"

namespace {

using enum PointerEvent;

// A full-screen page with three probes side by side, each 100 pixels wide, from y = 100 to 199.
// Probes write what happens to them into a shared log, which TakeLog returns and empties. The
// order of the members matters: the rig must exist before the page, and the probes join the focus
// chain as page, a, b, c.
class Input : public testing::Test {
 protected:
  Probe* AddProbe(const char* name, int x) {
    return page->GetView()->Add<Probe>(name, gfx::IRect::FromXywh(x, 100, 100, 100));
  }

  ToolkitRig rig;
  Probe* page = rig.page_layer()->Add<Probe>("page", gfx::IRect{0, 0, 1024, 768});
  Probe* a = AddProbe("a", 0);
  Probe* b = AddProbe("b", 100);
  Probe* c = AddProbe("c", 200);
  CFocusChain& chain = GetFocusChain();
};

TEST_F(Input, SamplesBecomeViewEvents) {
  struct Sample {
    int x;
    PointerEvent event;
  };
  // Each case plays pointer samples at y = 150 and compares the whole log. A release 15 pixels
  // from the press still clicks, even when it lands on the neighbour, but one 21 pixels away does
  // not. Any movement sampled with the button held makes it a drag and rules out the click, here
  // after only 3 pixels.
  const struct {
    const char* what;
    std::vector<Sample> samples;
    Log log;
  } kCases[] = {
      {"hover",
       {{10, kNone}, {11, kNone}, {110, kNone}},
       {"a enter", "a enter", "a leave", "b enter"}},
      {"click", {{10, kLeft}, {25, kNone}}, {"a down", "a up", "a click", "a enter"}},
      {"released nearby, outside",
       {{95, kLeft}, {105, kNone}},
       {"a down", "a up", "a click", "b enter"}},
      {"released too far", {{10, kLeft}, {31, kNone}}, {"a down", "a up", "a enter"}},
      {"moved between",
       {{10, kLeft}, {13, kLeft}, {13, kNone}},
       {"a down", "a drag", "a up", "a enter"}},
      {"right button", {{10, kRight}, {110, kRight}, {110, kNone}}, {"a drag", "b enter"}},
      {"double click", {{10, kDoubleClick}}, {"a alt"}},
  };
  for (const auto& test : kCases) {
    // Every case starts with the pointer beside all three probes, no capture and an empty log, so
    // that none inherits events from the one before.
    rig.Point(500, 150);
    GetInputManager().ClearPointerCapture();
    Probe::TakeLog();
    for (const Sample& sample : test.samples) rig.Point(sample.x, 150, sample.event);
    EXPECT_EQ(Probe::TakeLog(), test.log) << test.what;
  }
}

// The pointer is above the probes, so only the page answers. One pixel of movement with the button
// held is enough to rule out the click.
TEST_F(Input, ADragInTheCornerIsNoClick) {
  rig.Point(5, 5, kLeft);
  rig.Point(6, 6, kLeft);
  rig.Point(6, 6);
  EXPECT_EQ(Probe::TakeLog(), (Log{"page down", "page drag", "page up", "page enter"}));
}

TEST_F(Input, AClickMovesTheFocusAndPassesThroughLabels) {
  // The label covers all of b, yet b itself must receive the events.
  b->ContentView()->Add<CTextLabel>()->GetView()->SetSize(100, 100);
  SetKeyboardFocus(a->GetView());
  rig.Point(130, 140, kLeft);
  rig.Point(130, 140);
  // The press only tells a that it happened elsewhere. The focus moves on the release, before the
  // click is delivered, so a click handler already finds the new focus in place.
  EXPECT_EQ(Probe::TakeLog(), (Log{"a focus", "b down", "a elsewhere", "b up", "a unfocus",
                                   "b focus", "b click", "b enter"}));
  // Clicks are reported relative to the view: (130, 140) less b's corner at (100, 100).
  EXPECT_EQ(std::pair(b->last_click.x, b->last_click.y), std::pair(30, 40));
}

// Press and release share one spot and would normally click; after the reset the page still gets
// its release but no click.
TEST_F(Input, ResettingTheCaptureNeverClicks) {
  rig.Point(5, 5, kLeft);
  GetInputManager().ResetPointerCapture();
  rig.Point(5, 5);
  EXPECT_EQ(Probe::TakeLog(), (Log{"page down", "page up", "page enter"}));
}

TEST_F(Input, KeysClimbFromTheFocusedViewOrItsDelegate) {
  // Nothing has the focus yet, so this key leaves no trace in the log.
  rig.Press(SCAN_F1);
  SetKeyboardFocus(a->GetView());
  rig.Press(SCAN_F1);
  EXPECT_EQ(Probe::TakeLog(), (Log{"a focus", "a key", "page key"}));

  // Now b receives the key without having the focus. Because it handles the key, the climb ends
  // there and the page sees nothing.
  a->GetView()->SetDelegateKeys(true);
  b->handles_keys = true;
  rig.Press(SCAN_F1);
  EXPECT_EQ(Probe::TakeLog(), Log{"b key"});
}

TEST_F(Input, TheWheelIsAnArrowKeyWithoutModifiers) {
  // Leaves Shift behind as the last known modifier state, which the wheel's arrow key must not
  // inherit.
  rig.Press(SCAN_NULL, CHAR_TAB, EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED);
  rig.Wheel(1);
  EXPECT_EQ(MapKeyToAction(GetInputManager().CurrentKey()), KEY_ACTION::kDown);
}

// The queue holds a record with only a toggle state, then x and y. The first has no key in it and
// is not delivered, x is, and y is dropped, so the page logs a single key. The queue is static
// because ReadKey is a plain function pointer and cannot capture.
TEST_F(Input, OfKeysThatPiledUpOnlyTheFirstCounts) {
  static std::deque<KEY_RECORD> keys = {
      {.toggle_state = KEY_RECORD::kStateExposed}, {.character = 'x'}, {.character = 'y'}};
  static KEY_CODE_PROTOCOL keyboard = {.ReadKey = [](KEY_CODE_PROTOCOL*, KEY_RECORD* key) {
    if (keys.empty()) return EFI_NOT_READY;
    *key = keys.front();
    keys.pop_front();
    return EFI_SUCCESS;
  }};
  InstallProtocol(gST->ConsoleInHandle, &keyboard);
  SetKeyboardFocus(page->GetView());
  rig.Settle();
  EXPECT_EQ(Probe::TakeLog(), (Log{"page focus", "page key"}));
  EXPECT_EQ(GetInputManager().CurrentKey().character, 'x');
}

// Move only looks up a view and leaves the focus where it is, so both steps below start from a.
// The older neighbour, the page, is disabled and so gives nothing, while the newer step skips b
// and finds c. The ends of the chain are returned even when disabled, as the last check shows.
TEST_F(Input, FocusPassesOverDisabledEntries) {
  for (Probe* probe : {page, b}) SetFocusable(probe->GetView(), false);
  SetKeyboardFocus(b->GetView());
  EXPECT_EQ(chain.current(), nullptr);
  chain.EnsureFocus();
  EXPECT_EQ(chain.current(), a->GetView());
  EXPECT_EQ(chain.Move(FocusMove::kOlder), nullptr);
  EXPECT_EQ(chain.Move(FocusMove::kNewer), c->GetView());
  EXPECT_EQ(chain.Move(FocusMove::kOldest), page->GetView());
}

TEST_F(Input, TheChainCanBeEditedAtItsEnds) {
  // Walks the chain from the oldest entry to the newest and collects first letters. Move does not
  // shift the focus, so each view is focused in turn, and the last log line then names it. The
  // walk leaves the focus on the newest entry, which the steps below build on.
  const auto order = [&] {
    std::string names;
    for (CView* view = chain.Move(FocusMove::kOldest); view; view = chain.Move(FocusMove::kNewer)) {
      chain.SetFocus(view);
      names += Probe::TakeLog().back()[0];
    }
    EXPECT_EQ(chain.current(), chain.Move(FocusMove::kNewest));
    return names;
  };
  // This view never joined the chain, and both Reorder and RemoveRange must ignore it.
  CView* const unregistered = page->ContentView();
  chain.Reorder(
      std::array{c->GetView(), unregistered, page->GetView(), b->GetView(), a->GetView()});
  EXPECT_EQ(order(), "cpba");
  chain.RemoveRange(std::array{b->GetView(), a->GetView(), unregistered});
  // The walk had left the focus on a, and removing its holder clears it without choosing another.
  EXPECT_EQ(chain.current(), nullptr);
  EXPECT_EQ(order(), "cp");
  chain.InsertAfter(page->GetView(), std::array{a->GetView(), b->GetView()});
  EXPECT_EQ(order(), "cpab");
  // A view that leaves the tree must leave the chain too, or the chain would keep a dangling
  // pointer.
  b->GetView()->RemoveFromParent();
  EXPECT_EQ(order(), "cpa");
}

class Drags : public testing::Test {
 protected:
  void SetUp() override {
    view->SetPosition(100, 100);
    view->SetSize(200, 200);
  }

  // Upwards by 10 pixels a frame.
  void Flick(int moves) {
    const int start = view->GetY() + 150;
    for (int i = 0; i <= moves; ++i) rig.Point(150, start - 10 * i, kLeft);
    rig.Point(150, start - 10 * moves);
    rig.RunFor(2000);
  }

  ToolkitRig rig;
  CControl* control = rig.page_layer()->Add<CControl>();
  CView* view = control->GetView();
};

TEST_F(Drags, MoveAndResizeStayWithinTheirLimits) {
  control->SetMoveEnabled(true);
  control->Move().limits() = {.x = {.min = -1}, .y = {.max = 130}};
  // The drag asks for 200 pixels left and 250 down, which would put the view at (-100, 350); the
  // limits hold it at (-1, 130). Sides without a limit stay open.
  rig.Drag(250, 150, 50, 400);
  EXPECT_EQ(view->GetScreenRect(), gfx::IRect::FromXywh(-1, 130, 200, 200));

  control->SetMoveEnabled(false);
  control->SetResizeEnabled(true);
  control->Resize().limits().y.min = 150;
  // Grips the lower right area and asks for 230 by 100; the minimum raises the height to 150. The
  // pointer movement after the release must change nothing more.
  rig.Drag(100, 300, 130, 200);
  rig.MoveTo(500, 500);
  EXPECT_EQ(view->GetScreenRect(), gfx::IRect::FromXywh(-1, 130, 230, 150));
}

TEST_F(Drags, OnlyAQuickReleaseFlings) {
  control->SetFlingEnabled(true);
  // Four moves shift the view by 40 pixels, from 100 to 60, and are too few to start a fling.
  Flick(4);
  EXPECT_EQ(view->GetY(), 60);
  rig.Drag(150, 100, 150, 440);
  rig.RunFor(2000);
  EXPECT_EQ(view->GetY(), 400);

  // 625 pixels a second come to rest in 625 * 625 / (2 * 1400) pixels, give or take the
  // firmware's timer tick.
  Flick(6);
  EXPECT_NEAR(view->GetY(), 400 - 60 - 140, 45);
  control->Fling().limits().y.min = 100;
  // From about 200 the hand takes the view to about 140, and the fling would carry it on to about
  // 0, so it has to stop at the limit.
  Flick(6);
  EXPECT_EQ(view->GetY(), 100);
}

TEST_F(Drags, AViewMayDieWhileItIsDragged) {
  control->SetMoveEnabled(true);
  rig.Point(150, 150, kLeft);
  rig.Point(150, 150, kDoubleClick);  // Drops the release.
  rig.Point(150, 150, kLeft);
  // The view goes while it holds the pointer. The samples that follow must no longer reach it, and
  // the screen must look as if it had been painted afresh.
  view->RemoveFromParent();
  rig.Point(160, 160, kLeft);
  rig.MoveTo(170, 170);
  EXPECT_TRUE(rig.MatchesFullRepaint());
}

TEST_F(Drags, TheHandShowsOverWhatReportsAndGoesWithIt) {
  const auto shows = [](uint16_t id) {
    return GetScreenElement()->pointer_sprite()->GetView()->GetImage() ==
           GetImageById(IMAGE_KEY::FromId(id));
  };
  view->SetCanFocus(true);
  control->SetItemCallback([](ControlItem*, ItemEvent&) {});
  rig.MoveTo(view);
  EXPECT_TRUE(shows(IMG_POINTER_HAND));
  view->RemoveFromParent();
  // The point still lies where the view was, so the arrow shows that the removed view no longer
  // counts.
  rig.MoveTo(201, 201);
  EXPECT_TRUE(shows(IMG_POINTER_ARROW));
}

}  // namespace
