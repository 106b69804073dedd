// Painting and composing: what reaches the screen, and what it costs.

#include <gtest/gtest.h>

#include <random>

#include "generated/images.h"
#include "graphics/canvas.h"
#include "tests/host/firmware/firmware.h"
#include "tests/host/toolkit/rig.h"
#include "toolkit/control/control.h"
#include "toolkit/elements/line.h"
#include "toolkit/elements/text_label.h"
#include "toolkit/render/box_blur.h"
#include "toolkit/render/renderer.h"
#include "toolkit/render/screen_buffer.h"

namespace {

using gfx::IRect;

CView* AddBox(CView* parent, const IRect& place, gfx::Color color) {
  CView* view = parent->AddView();
  view->SetPosition(place.left, place.top);
  view->SetSize(place.width(), place.height());
  view->SetBackgroundColor(color);
  return view;
}

size_t PixelsPresentedBy(const std::function<void()>& action) {
  const size_t before = sim::display().pixels_presented;
  action();
  return sim::display().pixels_presented - before;
}

// Builds a random tree and changes it in every way that a view can change.
class TreeShaker {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 150;

  explicit TreeShaker(unsigned seed) : random_(seed) {}

  void Shake() {
    std::erase_if(views_, [](const Weak<CView>& view) { return !view; });
    if (views_.size() < 6 || Between(0, 6) == 0) return AddView();
    Change(AnyView());
  }

 private:
  int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
  bool OneIn(int count) { return Between(1, count) == 1; }
  CView* AnyView() { return views_[Between(0, static_cast<int>(views_.size()) - 1)].get(); }
  gfx::Color AnyColor() { return random_() | (OneIn(2) ? gfx::kBlack : 0); }

  void AddView() {
    CView* parent = views_.empty() || OneIn(2) ? ToolkitRig::page_layer() : AnyView();
    CView* view = nullptr;
    if (OneIn(4)) {
      CTextLabel* label = parent->Add<CTextLabel>();
      label->SetText(u"Jäger \x1b[1;31;40mwrap this");
      view = label->GetView();
    } else if (OneIn(4)) {
      CControl* control = parent->Add<CControl>();
      control->SetFrameShape(4, 6);
      control->SetFillColor(AnyColor());
      view = control->GetView();
      view->SetDrawFill(true);
      views_.push_back(control->ContentView());
    } else {
      view = parent->AddView();
      view->SetBackgroundColor(OneIn(4) ? 0 : AnyColor());
    }
    view->SetForegroundColor(AnyColor());
    view->SetPosition(Between(-20, 90), Between(-20, 70));
    view->SetSize(Between(10, 150), Between(10, 110));
    views_.push_back(view);
  }

  void Change(CView* view) {
    static constexpr gfx::ColorMatrix kSwapRedAndBlue = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                                         1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    const std::function<void()> changes[] = {
        [&] { view->SetX(OneIn(6) ? Between(-300, 300) : Between(-20, 90)); },
        [&] { view->SetY(OneIn(6) ? Between(-300, 300) : Between(-20, 70)); },
        [&] { view->SetWidth(OneIn(8) ? Between(-5, 0) : Between(1, 220)); },
        [&] { view->SetHeight(OneIn(8) ? 0 : Between(1, 160)); },
        [&] { view->SetVisible(!OneIn(3)); },
        [&] { view->SetAlpha(OneIn(2) ? 255 : static_cast<uint8_t>(Between(0, 4) * 60)); },
        [&] { view->SetBackgroundColor(OneIn(4) ? 0 : AnyColor()); },
        [&] { view->SetForegroundColor(AnyColor()); },
        [&] { view->SetClipChildren(OneIn(2)); },
        [&] { view->SetRotation(OneIn(2) ? 0 : Between(-180, 180)); },
        [&] { view->SetPivotX(Between(0, 40)); },
        [&] { view->SetComposite(OneIn(2)); },
        [&] { view->SetScale(OneIn(2) ? 1 : 1.5f); },
        [&] { view->SetColorMatrix(OneIn(2) ? nullptr : &kSwapRedAndBlue); },
        [&] { view->SetBlurBackdrop(OneIn(40)); },
        [&] { view->SetDrawShadow(OneIn(2)); },
        [&] { view->SetHAlign(static_cast<Align>(Between(0, 3))); },
        [&] { view->SetFitBoth(OneIn(4)); },
        [&] { view->SetContentAnchor(view->GetFirstChild()); },
        [&] { view->BringToFront(); },
        [&] { view->SendToBack(); },
        [&] { view->SetShowImage(OneIn(2)); },
        [&] { view->SetImage(IMAGE_KEY::FromId(OneIn(2) ? IMG_POINTER_HAND : IMG_POINTER_ARROW)); },
        [&] { view->SetSize(32, 32); },
        [&] {
          // A content view belongs to its control.
          if (view->GetOwner() || !view->GetParent()->GetControl()) view->RemoveFromParent();
        },
    };
    changes[Between(0, std::size(changes) - 1)]();
  }

  std::mt19937 random_;
  std::vector<Weak<CView>> views_;
};

TEST(Rendering, ScreenEqualsAFullRepaintAfterAnyChanges) {
  ToolkitRig rig(TreeShaker::kWidth, TreeShaker::kHeight);
  for (unsigned seed = 0; seed < 40; ++seed) {
    TreeShaker shaker(seed);
    for (int round = 0; round < 40; ++round) {
      // Several presents between two checks, so that a stale cache has time to show.
      for (int change = 0; change < 6; ++change) {
        shaker.Shake();
        if ((seed + change) % 3 == 0) GetRenderer().Update();
      }
      ASSERT_TRUE(rig.MatchesFullRepaint()) << "seed " << seed << ", round " << round;
    }
    rig.page_layer()->RemoveAllChildren();
  }
}

TEST(Rendering, LayersBlendOnceInOrderAndWithinTheirClips) {
  ToolkitRig rig;
  CView* page = AddBox(rig.page_layer(), {0, 0, 300, 300}, 0xFF0000FF);
  CView* group = AddBox(page, {100, 100, 200, 200}, 0);
  CView* box = AddBox(group, {50, 50, 150, 150}, 0xFFFF0000);
  group->SetAlpha(128);
  box->SetAlpha(128);
  rig.Settle();
  EXPECT_EQ(box->GetEffectiveAlpha(), 64);
  EXPECT_EQ(rig.PixelAt(160, 160), 0x4000BFu);
  EXPECT_EQ(rig.PixelAt(240, 240), 0x4000BFu);

  group->SetComposite(true);
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(160, 160), 0x4000BFu);

  group->SetComposite(false);
  group->SetClipChildren(true);
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(240, 240), 0x0000FFu);

  AddBox(rig.page_layer(), {0, 0, 300, 300}, 0xFF00FF00);
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(160, 160), 0x00FF00u);
  page->BringToFront();
  group->SetVisible(false);
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(160, 160), 0x0000FFu);
}

TEST(Rendering, OnlyWhatChangedIsPresented) {
  ToolkitRig rig;
  auto* container = rig.page_layer()->Add<CControl>();
  container->GetView()->SetSize(1024, 768);
  container->GetView()->SetBackgroundColor(0xFF202020);
  CView* row = AddBox(container->ContentView(), {10, 10, 510, 40}, 0xFF303030);
  rig.MoveTo(600, 600);

  EXPECT_EQ(PixelsPresentedBy([&] { rig.RunFor(2000); }), 0u);
  EXPECT_EQ(PixelsPresentedBy([&] { rig.MoveTo(700, 100); }), 2u * 32 * 32);
  EXPECT_EQ(PixelsPresentedBy([&] { rig.Call([&] { row->SetBackgroundColor(0xFF404040); }); }),
            500u * 30);
  EXPECT_EQ(PixelsPresentedBy([&] {
              row->SetBackgroundColor(0xFF404040);
              row->SetPosition(10, 10);
              row->SetSize(500, 30);
              row->SetVisible(true);
              rig.Settle();
            }),
            0u);
  EXPECT_EQ(container->GetView()->GetCacheBitmap(), nullptr);
  EXPECT_TRUE(rig.MatchesFullRepaint());
}

TEST(Rendering, ViewsOffTheScreenGiveTheirBitmapsBack) {
  ToolkitRig rig;
  CView* parent = AddBox(rig.page_layer(), {0, 0, 100, 100}, 0);
  CView* line = parent->Add<CLineElement>(CLineElement::Kind::kBar)->GetView();
  line->SetForegroundColor(gfx::kWhite);
  line->SetSize(50, 2);
  rig.Settle();
  EXPECT_NE(line->GetCacheBitmap(), nullptr);

  parent->SetX(-200);
  rig.Settle();
  EXPECT_EQ(line->GetCacheBitmap(), nullptr);

  parent->SetX(10);
  rig.Settle();
  EXPECT_EQ(rig.PixelAt(10, 1), 0xFFFFFFu);
  EXPECT_EQ(rig.PixelAt(9, 1), 0u);
}

TEST(Rendering, SavedScreenComesBack) {
  ToolkitRig rig;
  AddBox(rig.page_layer(), {0, 0, 10, 10}, 0xFF123456);
  rig.Settle();
  GetScreenBuffer().RestoreScreen();
  GetScreenBuffer().SaveScreen();
  std::ranges::fill(sim::display().pixels, 0);
  GetScreenBuffer().RestoreScreen();
  EXPECT_EQ(rig.PixelAt(5, 5), 0x123456u);
}

TEST(DirtyList, MergesOverlapsAndOverflowsIntoTheWholeScreen) {
  constexpr IRect kScreen = {0, 0, 1000, 100};
  DirtyList list;
  const auto areas = [&] { return std::vector(list.areas().begin(), list.areas().end()); };
  for (const IRect& area :
       {IRect{0, 0, 10, 10}, {10, 0, 20, 10}, {40, 0, 50, 10}, {-9, 0, 0, 10}}) {
    list.Add(area, kScreen);
  }
  list.Add({15, 5, 45, 200}, kScreen);
  EXPECT_EQ(areas(), (std::vector<IRect>{{0, 0, 10, 10}, {10, 0, 50, 100}, {}}));

  for (int i = 3; i < 40; ++i) list.Add(IRect::FromXywh(100 + 2 * i, 0, 1, 1), kScreen);
  EXPECT_EQ(areas().size(), 40u);
  list.Add({900, 0, 901, 1}, kScreen);
  EXPECT_EQ(areas(), std::vector{kScreen});
}

TEST(BoxBlur, SpreadsAnEdgeOverTwentyOnePixels) {
  gfx::Bitmap bitmap = gfx::Bitmap::Create(60, 7);
  gfx::Canvas(bitmap).DrawRect({30, 0, 60, 7}, {.color = 0xFFD20000});
  BoxBlur(bitmap);
  for (const auto& [x, red] : {std::pair{19, 0u}, {20, 10u}, {30, 110u}, {40, 210u}, {59, 210u}}) {
    EXPECT_EQ(bitmap.at(x, 3), gfx::Argb(255, red, 0, 0)) << x;
  }
}

}  // namespace
