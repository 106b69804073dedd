#include "app/front/front_frame.h"

#include "generated/strings.h"

ITEM_TEMPLATE FrontFrame() {
  constexpr int kBarHeight = 44;
  constexpr int kFooterTop = kDesignHeight - kBarHeight;
  return PageItem({kScreenPage})
      .Holding({
          ImageItem(IMG_WATERMARK, {Box(668, kFooterTop - 280, 320, 280)}),
          ColorItem(theme::kBar, {Box(0, 0, kDesignWidth, kBarHeight)}),
          ColorItem(theme::kHairline, {Box(0, kBarHeight, kDesignWidth, 1)}),
          ImageItem(IMG_TITLE, {Box(19, 12, 136, 20)}),
          ColorItem(theme::kBar, {Box(0, kFooterTop, kDesignWidth, kBarHeight)}),
          ColorItem(theme::kHairline, {Box(0, kFooterTop, kDesignWidth, 1)}),
          TextItem(STR_VERSION_LINE, {kCaptionText, AlignText(Align::kCenter),
                                      Box(0, kFooterTop, kDesignWidth, kBarHeight)}),
      });
}
