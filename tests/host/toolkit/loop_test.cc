// The loops, timers, animations and deferred calls, and handlers that pull the ground from under
// them.

#include <gtest/gtest.h>

#include "tests/host/firmware/firmware.h"
#include "tests/host/toolkit/probe.h"
#include "tests/host/toolkit/rig.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/input/focus_chain.h"
#include "toolkit/loop/interval_timer.h"
#include "toolkit/screen.h"

// AddressSanitizer's count of the live heap.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

// Like a widget, it holds its own timer and animation.
class BusyProbe : public Probe {
 public:
  using Probe::Probe;

  IntervalTimer timer;
  CAnimation animation{GetView(), {.duration_ms = 50}, {.end = [this] { Note("end"); }}};
};

TEST(Handlers, MayDestroyTheirViewRunAModalLoopOrClearTheFocusChain) {
  ToolkitRig rig;
  Weak<Probe> page;
  Weak<Probe> other;
  Weak<BusyProbe> subject;
  const auto click = [&] { rig.Click(20, 20); };
  const auto leave = [&] { rig.Click(200, 20); };
  const std::pair<std::string, std::function<void()>> kTriggers[] = {
      {"key", [&] { rig.Press(SCAN_F1); }},
      {"enter", click},
      {"down", click},
      {"up", click},
      {"click", click},
      {"alt", [&] { rig.DoubleClick(20, 20); }},
      {"drag", [&] { rig.Drag(20, 20, 60, 60); }},
      {"elsewhere", leave},
      {"unfocus", leave},
      {"leave", [&] { click(), leave(); }},
      {"focus", [&] { leave(), click(); }},
      {"timer", [&] { subject->timer.Start(subject->GetView(), 1); }},
      {"end", [&] { subject->animation.StartAnimation(); }},
      {"deferred",
       [&] {
         CView* view = subject->GetView();
         view->AddListener(ViewEvent::kXChanged, view,
                           [probe = subject.get()] { probe->Note("deferred"); });
         view->SetX(1);
       }},
  };
  const auto remove_page = [&] { page->GetView()->RemoveFromParent(); };
  const auto run_modal_loop = [] { GetInputManager().RunModalLoop(); };
  const std::pair<std::string, std::function<void()>> kDeeds[] = {
      {"remove itself", [&] { subject->GetView()->RemoveFromParent(); }},
      {"remove its neighbour", [&] { other->GetView()->RemoveFromParent(); }},
      {"remove its page", remove_page},
      {"clear the chain", ClearFocusChains},
      {"move the focus", [&] { SetKeyboardFocus(page->GetView()); }},
      {"run a modal loop", run_modal_loop},
      {"remove its page, then run a modal loop", [&] { remove_page(), run_modal_loop(); }},
  };

  for (const auto& [event, trigger] : kTriggers) {
    for (const auto& [deed_name, deed] : kDeeds) {
      SCOPED_TRACE("on " + event + ", " + deed_name);
      rig.MoveTo(900, 700);
      page = rig.page_layer()->Add<Probe>("page", gfx::IRect{0, 0, 400, 200});
      subject = page->ContentView()->Add<BusyProbe>("subject", gfx::IRect{0, 0, 100, 100});
      other = page->ContentView()->Add<Probe>("other", gfx::IRect{150, 0, 250, 100});
      subject->GetView()->SetBackgroundColor(gfx::kWhite);
      SetKeyboardFocus(subject->GetView());
      bool returned = false;
      subject->Once(event, [&] {
        deed();
        returned = true;
        Probe::TakeLog();
      });

      trigger();
      rig.Settle();
      rig.Press(SCAN_F2);  // Inside the modal loop, if there is one.
      rig.Click(22, 22);
      GetInputManager().ExitModalLoop = true;
      rig.Settle();
      ASSERT_TRUE(returned);
      if (deed_name.starts_with("remove its page")) {
        EXPECT_FALSE(page || subject || other);
        EXPECT_EQ(Probe::TakeLog(), Log{});
        EXPECT_EQ(rig.PixelAt(90, 5), 0u);
      }
      rig.page_layer()->RemoveAllChildren();
      ASSERT_FALSE(subject);
      ASSERT_EQ(GetFocusChain().Move(FocusMove::kOldest), nullptr);
    }
  }
}

TEST(Loop, NestedModalLoopsShareTheirExitAndOutlastTheMainLoops) {
  ToolkitRig rig;
  CInputManager& input = GetInputManager();
  int depth = 0;
  const auto nest = [&] {
    ++depth;
    input.RunModalLoop();
    --depth;
  };
  rig.Call(nest);
  rig.Call(nest);
  input.ExitMainLoop = true;
  rig.Settle();
  EXPECT_EQ(depth, 2);
  input.ExitModalLoop = true;
  rig.Settle();
  EXPECT_EQ(depth, 0);
  EXPECT_TRUE(rig.finished());
}

TEST(Loop, ASinglePassPresents) {
  ToolkitRig rig;
  uint32_t pixel = 0;
  rig.Call([&] {
    rig.page_layer()->SetBackgroundColor(0xFF112233);
    GetInputManager().RunSinglePass();
    pixel = rig.PixelAt(0, 0);
  });
  EXPECT_EQ(pixel, 0x112233u);
  EXPECT_TRUE(GetInputManager().ExitModalLoop);
}

TEST(Loop, RunsLeaveNothingBehind) {
  sim::InstallDisplay();
  sim::InstallGuiServices();
  IntervalTimer page_timer;
  size_t bytes = 0;
  for (int run = 0; run < 3; ++run) {
    ASSERT_EQ(StartToolkit(sim::display().output), EFI_SUCCESS);
    const Weak<Probe> page = ToolkitRig::page_layer()->Add<Probe>("page", gfx::IRect{0, 0, 99, 99});
    page->ContentView()->Add<CTextLabel>()->SetText(u"Text");
    page->ContentView()->GetFirstChild()->SetSize(99, 99);
    FocusFirstItem();
    page_timer.Start(page->GetView(), 1);
    GetInputManager().RunSinglePass();  // With neither keyboard nor pointer.
    StopToolkit();
    EXPECT_EQ(Probe::TakeLog(), Log{"page focus"});
    EXPECT_FALSE(page || page_timer.running() || GetScreenElement());
    if (run == 0) bytes = __sanitizer_get_current_allocated_bytes();
    EXPECT_EQ(__sanitizer_get_current_allocated_bytes(), bytes);
  }
}

TEST(Timers, CatchUpWithoutDriftAndTickOnceInsideAModalLoop) {
  ToolkitRig rig;
  int fast_ticks = 0;
  int slow_ticks = 0;
  IntervalTimer fast;
  IntervalTimer slow;
  fast.Start(rig.page_layer(), 1, [&] { ++fast_ticks; });
  slow.Start(rig.page_layer(), 10, [&] {
    if (++slow_ticks == 1) GetInputManager().RunModalLoop();
  });
  sim::AdvanceTime(350'000);
  rig.RunFor(10);
  EXPECT_EQ(fast_ticks, 3);

  rig.RunFor(3000);
  EXPECT_EQ(std::pair(fast_ticks, slow_ticks), std::pair(33, 1));
  GetInputManager().ExitModalLoop = true;
  rig.RunFor(1000);
  EXPECT_EQ(std::pair(fast_ticks, slow_ticks), std::pair(43, 2));
}

TEST(Timers, ALongOperationNeitherFloodsOldOnesNorShortensANewOne) {
  ToolkitRig rig;
  int old_ticks = 0;
  int new_ticks = 0;
  IntervalTimer old_timer;
  IntervalTimer new_timer;
  old_timer.Start(rig.page_layer(), 1, [&] { ++old_ticks; });
  sim::AdvanceTime(600'000'000);
  new_timer.Start(rig.page_layer(), 30, [&] { ++new_ticks; });
  rig.RunFor(2800);
  EXPECT_LT(old_ticks, 100);
  EXPECT_EQ(new_ticks, 0);
  rig.RunFor(300);
  EXPECT_EQ(new_ticks, 1);
}

TEST(Animations, FollowTheClock) {
  ToolkitRig rig;
  double progress = -1;
  int ends = 0;
  const ANIMATION_TARGET target = {.step = [&](double now) { progress = now; },
                                   .end = [&] { ++ends; }};
  const struct {
    AnimationTiming timing;
    uint64_t after_ms;
    double progress;
    int ends;
  } kCases[] = {
      {{.duration_ms = 1000}, 500, 0.5, 0},
      {{.duration_ms = 1000}, 2500, 1, 1},
      {{.duration_ms = 1000, .easing = EaseOutQuad}, 500, 0.75, 0},
      {{.duration_ms = 1000, .easing = EaseInCubic}, 500, 0.125, 0},
      {{.duration_ms = 1000, .delay_ms = 400}, 300, 0, 0},
      {{.duration_ms = 1000, .repeat = true}, 2250, 0.25, 2},
      {{.duration_ms = 1000, .reversed = true}, 1100, 0, 1},
      {{.duration_ms = 1000, .auto_reverse = true}, 1250, 0.75, 1},
      {{.duration_ms = 0}, 10, 1, 1},
  };
  for (const auto& test : kCases) {
    ends = 0;
    CAnimation animation(rig.page_layer(), test.timing, target);
    animation.StartAnimation();
    rig.RunFor(test.after_ms);
    EXPECT_NEAR(progress, test.progress, 0.02) << &test - kCases;
    EXPECT_EQ(ends, test.ends) << &test - kCases;
  }

  CAnimation paused(rig.page_layer(), {.duration_ms = 1000}, target);
  paused.StartAnimation();
  rig.RunFor(200);
  paused.Stop();
  rig.RunFor(2000);
  paused.Resume();
  rig.RunFor(200);
  EXPECT_NEAR(progress, 0.4, 0.02);
}

TEST(DeferredCalls, RunOnceEachNewestFirstAndNeverForADeadOwner) {
  const Ref<CView> root = MakeRef<CView>();
  CView* owner = root->AddView();
  std::string order;
  root->AddListener(ViewEvent::kWidthChanged, owner, [&] { order += 'w'; });
  root->AddListener(ViewEvent::kYChanged, owner, [&] { order += 'y'; });
  root->AddListener(ViewEvent::kXChanged, owner, [&] {
    order += 'x';
    root->SetWidth(5);
  });
  root->SetX(1);
  root->SetX(2);
  root->Relayout();  // Shares a bit with kYChanged.
  RunDeferredCalls();
  EXPECT_EQ(order, "xyw");

  root->SetX(3);
  owner->RemoveFromParent();
  RunDeferredCalls();
  EXPECT_EQ(order, "xyw");

  // One that posts itself for ever must not hold the loop.
  root->AddListener(ViewEvent::kXChanged, root.get(), [&] { root->SetX(0); });
  root->SetX(0);
  RunDeferredCalls();
}

}  // namespace
