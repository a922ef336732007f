// The rectangle widget.

#include "widgets/RectWidget.h"

#include <algorithm>

#include "foundation/CheckedMath.h"

const TPropertyTable& TRectWidget::Properties() {
  static const TPropertyTable table(
      TSingleWidget::Properties(), {
                                       Prop("color", &TRectWidget::color_).Hex().Always().Redraws(),
                                   });
  return table;
}

// The stencil fits only when it exists and the size last asked of it equals the widget's current
// size, so any width or height change makes it unfit until Invalidate runs again.
bool TRectWidget::StencilFits() const {
  return stencil_ && stencilWidth_ == width_ && stencilHeight_ == height_;
}

void TRectWidget::Invalidate() {
  TSingleWidget::Invalidate();
  IEngine* engine = owner_ ? owner_->GetEngine() : nullptr;
  if (!engine) return;
  // The stencil is kept and resized rather than made anew.
  if (!stencil_) stencil_ = engine->CreateSurface();
  // Returns when the engine gave no surface or the sizes already match, so an invalidation that
  // changes no size leaves the stencil as it is.
  if (!stencil_ || StencilFits()) return;
  stencil_->SetHasAlpha(false);
  stencil_->SetSize(width_, height_);
  stencilWidth_ = width_;
  stencilHeight_ = height_;
}

bool TRectWidget::IsOpaqueOver(const TRect& rect) {
  // The colour's top byte must be 0xFF: 0xFF00FF00 can cover what lies below, while 0x8000FF00
  // never can.
  if (!IsVisible() || GetTransparentLevel() != 255 || (color_ >> 24) != 0xFF || !StencilFits())
    return false;
  // The fill reaches as far as the stencil, which may be smaller than asked.
  int32_t left = RoundHalfEven(anchorLeft_);
  int32_t top = RoundHalfEven(anchorTop_);
  TRect filled{left, top, SaturatingAdd(left, std::min(width_, stencil_->GetWidth())),
               SaturatingAdd(top, std::min(height_, stencil_->GetHeight()))};
  return platform::ContainsRect(filled, rect);
}

void TRectWidget::Draw(ISurface* surface, int32_t x, int32_t y) {
  // Draw first tries to bring the stencil to size; if there is still no engine or no surface,
  // nothing is drawn.
  if (!StencilFits()) Invalidate();
  if (!surface || !StencilFits()) return;
  // The right and bottom edges are summed in 64 bits and then saturated: x = 2147483000 with width
  // 1000 gives 2147483647, not a wrapped negative edge.
  TRect target{x, y, SaturateInt32(int64_t(x) + width_), SaturateInt32(int64_t(y) + height_)};
  surface->DrawColored(color_, stencil_.get(), bmNormal, uint8_t(GetTransparentLevel()), target,
                       TRect{0, 0, width_, height_});
}
