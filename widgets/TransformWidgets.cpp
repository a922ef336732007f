// Transform widgets: the kept surfaces, the base, sub-pixel placement, zoom, rotation and
// the masked widget. The outline, viewport, pie and mask widgets are in
// TransformWidgetsShapes.cpp.

#include "widgets/TransformWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/EngineSurface.h"
#include "foundation/CheckedMath.h"
#include "foundation/Warnings.h"
#include "foundation/XmlAttributes.h"

namespace {

// The part after truncation toward zero.
double Frac(double value) {
  // Truncation makes the part keep the value's sign: Frac(2.75) is 0.75 and Frac(-2.75) is -0.75.
  return value - std::trunc(value);
}

// Halving that truncates toward zero, as "div 2".
int32_t Half(int32_t value) {
  // Half(-5) is -2, where a shift right would give -3.
  return value / 2;
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}

// Sines and cosines of right angles are not exact in floating point (cos 90 is 6e-17): an
// offset turned by them lands a hair off a whole number, and its fractional part would move
// the picture by a pixel. Such values are taken as the whole number.
double Snapped(double value) {
  // A value within 1e-9 of a whole number becomes that number, so 3.0000000000004 gives 3 while
  // 3.4 stays 3.4.
  double whole = std::round(value);
  return std::fabs(value - whole) < 1e-9 ? whole : value;
}

int32_t Sum(int64_t a, int64_t b) {
  // The two operands are added in 64 bits, where two 32-bit values cannot overflow, before
  // SaturateInt32 brings the sum back to 32 bits.
  return SaturateInt32(a + b);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TWorkSurface

bool TWorkSurface::Make(IEngine* engine) {
  // A surface already made is kept as it is, with its asked size.
  if (surface_) return true;
  if (!engine) return false;
  surface_ = engine->CreateSurface();
  if (!surface_) return false;
  surface_->SetHasAlpha(true);
  // No capacity is ever -1, so the first Resize of a new surface always sizes it.
  askedWidth_ = askedHeight_ = -1;
  return true;
}

void TWorkSurface::Resize(int32_t width, int32_t height, int32_t capacityWidth,
                          int32_t capacityHeight, TFresh fresh) {
  // The surface is resized only when the capacity asked differs from the capacity last asked.
  // Comparing with what was asked, not with what the surface holds, keeps a surface that cut a
  // huge size down from being asked again each time.
  if (capacityWidth != askedWidth_ || capacityHeight != askedHeight_) {
    // Sizing for overwrite is used only for the engine's own surface class and only when the
    // caller clears the part in use itself. Any other case takes SetSize.
    auto* own = InterfaceCast<TSurface>(surface_.get());
    if (own && fresh == TFresh::ClearedByCaller)
      own->SetSizeForOverwrite(capacityWidth, capacityHeight);
    else
      surface_->SetSize(capacityWidth, capacityHeight);
    askedWidth_ = capacityWidth;
    askedHeight_ = capacityHeight;
  }
  // A surface may have cut a huge size down: only what it holds is in use.
  width_ = std::min(width, surface_->GetWidth());
  height_ = std::min(height, surface_->GetHeight());
  // The clip is the part in use, so drawings stay out of the unused capacity that a grown-only
  // surface keeps.
  surface_->SetClipRect(true, Rect());
}

bool TWorkSurface::Fit(IEngine* engine, int32_t width, int32_t height, TFresh fresh) {
  if (!Make(engine)) return false;
  // Negative sizes count as 0.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The capacity is the larger of the new size and the last one asked. Fitting 100 x 50 and then
  // 80 x 60 asks for 100 x 60 and uses 80 x 60. On a new surface the asked size is -1, so the size
  // itself is taken.
  Resize(width, height, std::max(width, askedWidth_), std::max(height, askedHeight_), fresh);
  return true;
}

bool TWorkSurface::FitExactly(IEngine* engine, int32_t width, int32_t height, TFresh fresh) {
  if (!Make(engine)) return false;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Capacity equals the size, so the surface shrinks as well as grows.
  Resize(width, height, width, height, fresh);
  return true;
}

void TWorkSurface::Release() {
  surface_ = nullptr;
  width_ = height_ = 0;
  // With the asked size at -1, the next Make starts from nothing.
  askedWidth_ = askedHeight_ = -1;
}

void TWorkSurface::Clear() {
  if (!surface_) return;
  // Only the part in use is cleared, 4 bytes per pixel. Rows for which GetScanLine gives nothing
  // are skipped.
  for (int32_t y = 0; y < height_; ++y)
    if (uint32_t* row = surface_->GetScanLine(y)) std::memset(row, 0, size_t(width_) * 4);
}

uint32_t TWorkSurface::Pixel(int32_t x, int32_t y) const {
  // Without a surface, and outside the part in use, the result is 0, which reads as alpha 0 to
  // callers.
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return surface_->PixelValue(x, y);
}

void DrawWidgetPicture(IWidget* widget, IEngine* engine, TWorkSurface& picture) {
  // A null widget leaves the picture released, so callers see it empty.
  if (!widget) return picture.Release();
  // The caller clears the picture itself, just below.
  if (!picture.FitExactly(engine, widget->GetWidth(), widget->GetHeight(),
                          TWorkSurface::TFresh::ClearedByCaller))
    return;
  picture.Clear();
  // After Clear, a widget of no size draws nothing.
  if (picture.Width() == 0 || picture.Height() == 0) return;
  // The offset puts the widget's rectangle at the picture's corner. An anchor at 10.4 with left 8
  // gives 2.4, drawn at 2; an offset of 2.5 also gives 2, since rounding is half-even.
  widget->Draw(picture.Get(), RoundHalfEven(widget->GetAnchorLeft() - widget->GetLeft()),
               RoundHalfEven(widget->GetAnchorTop() - widget->GetTop()));
}

// ---------------------------------------------------------------------------------------
// TTransformWidget

const TPropertyTable& TTransformWidget::Properties() {
  using T = TTransformWidget;
  // The table is built once, on the first call, from the base table and these entries.
  // "blendingmode" is one of the slash-separated names of kBlendingModes, with bmNormal as its
  // default.
  static const TPropertyTable table(
      TDecorateWidget::Properties(),
      {
          Prop("need_to_repaint", &T::needsRepaint_),
          Attr("blendingmode", &T::blendingMode_).Enum(kBlendingModes, bmNormal).Always(),
      });
  return table;
}

// The base transform has no offset of its own, so the surface is drawn where it is asked.
void TTransformWidget::AdjustDrawOrigin(int32_t&, int32_t&) {}

// Points of the surface are already in the child's coordinates here.
void TTransformWidget::ToChildPoint(int32_t&, int32_t&) {}

void TTransformWidget::TransformChanged() {
  // The next EnsureSurface rebuilds. The child's picture is not marked stale, so a change of the
  // transform alone reuses it.
  needsRepaint_ = true;
  changed_ = true;
  SetNeedsRedraw(true);
}

void TTransformWidget::InvalidateSurface() {
  TransformChanged();
  // Unlike TransformChanged, this also marks the child's picture stale, so it is drawn again.
  invalidated_ = true;
  childPictureStale_ = true;
}

TPoint TTransformWidget::ChildOffset() const {
  // Without a child the offset is (0, 0).
  if (!child_) return TPoint{};
  TRect r = child_->GetRect();
  return TPoint{RoundHalfEven(child_->GetAnchorLeft() - r.Left),
                RoundHalfEven(child_->GetAnchorTop() - r.Top)};
}

ISurface* TTransformWidget::ChildPicture() {
  if (!child_) return nullptr;
  // The picture is drawn again when marked stale, when never made, or when the child's size
  // differs from the picture's.
  if (childPictureStale_ || !childPicture_ || childPicture_.Width() != child_->GetWidth() ||
      childPicture_.Height() != child_->GetHeight()) {
    DrawWidgetPicture(child_.get(), Engine(), childPicture_);
    childPictureStale_ = false;
  }
  // An empty picture gives null, so RebuildSurface draws nothing into the cleared surface.
  if (childPicture_.Width() == 0 || childPicture_.Height() == 0) return nullptr;
  return childPicture_.Get();
}

void TTransformWidget::EnsureSurface() {
  int32_t width = GetWidth(), height = GetHeight();
  bool had = bool(surface_);
  // The size before fitting tells whether the part in use changed.
  int32_t oldWidth = surface_.Width(), oldHeight = surface_.Height();
  // Without an engine the surface stays empty.
  // A new or resized surface is always cleared below before it is rebuilt.
  if (!surface_.Fit(Engine(), width, height, TWorkSurface::TFresh::ClearedByCaller)) return;
  // Any change of the part in use, shrinking included (100 x 100 to 90 x 100), forces a rebuild,
  // since what it held belonged to the old size.
  if (!had || surface_.Width() != oldWidth || surface_.Height() != oldHeight) needsRepaint_ = true;
  if (!needsRepaint_) return;
  // Rebuilds draw over the surface kept from earlier frames, so it is cleared first.
  surface_.Clear();
  RebuildSurface();
  needsRepaint_ = false;
  ++rebuilds_;
}

void TTransformWidget::Draw(ISurface* surface, int32_t x, int32_t y) {
  // Without a child nothing is drawn, not even an old surface.
  if (!child_ || !surface) return;
  EnsureSurface();
  if (!surface_) return;
  AdjustDrawOrigin(x, y);
  // The target rectangle has the surface's size, so the copy is 1:1. Sum keeps the right and
  // bottom edges in range.
  surface->Draw(surface_.Get(), surface_.Rect(), blendingMode_, uint8_t(GetTransparentLevel()),
                TRect{x, y, Sum(x, surface_.Width()), Sum(y, surface_.Height())});
}

bool TTransformWidget::ContainsPoint(const TPoint& point, bool ignoreVisibility) {
  // The base test comes first. The surface is then brought up to date, so the alpha read is that
  // of the current look.
  if (!TDecorateWidget::ContainsPoint(point, ignoreVisibility)) return false;
  EnsureSurface();
  int32_t ox = 0, oy = 0;
  AdjustDrawOrigin(ox, oy);
  // The point goes into surface coordinates the way Draw places the surface: truncated anchor plus
  // the origin shift. It is worked in 64 bits before saturating.
  int64_t x = int64_t(point.X) - TruncSat(anchorLeft_) - ox;
  int64_t y = int64_t(point.Y) - TruncSat(anchorTop_) - oy;
  // The top byte is the alpha, and Pixel gives 0 outside the part in use, so points outside it do
  // not hit.
  return (surface_.Pixel(SaturateInt32(x), SaturateInt32(y)) >> 24) != 0;
}

TPoint TTransformWidget::ScreenToLocal(const TPoint& point) {
  TPoint p = TDecorateWidget::ScreenToLocal(point);
  int32_t ox = 0, oy = 0;
  AdjustDrawOrigin(ox, oy);
  // The draw origin shift is undone first; the transform's own mapping into the child then
  // follows.
  int32_t x = Sum(p.X, -int64_t(ox)), y = Sum(p.Y, -int64_t(oy));
  ToChildPoint(x, y);
  return TPoint{x, y};
}

void TTransformWidget::AddDirtyRect(const TRect&) {
  // Both flags are needed: needsRepaint_ alone would rebuild from the child's old picture.
  needsRepaint_ = true;
  childPictureStale_ = true;
}

void TTransformWidget::UpdateDirtyRects(bool forceOld, bool forceNew) {
  if (child_) {
    // The child's rectangles are brought up first, so its invalidated state is known before the
    // base works out this widget's own rectangles.
    child_->UpdateDirtyRects(false, false);
    if (child_->IsInvalidated()) InvalidateSurface();
  }
  TDecorateWidget::UpdateDirtyRects(forceOld, forceNew);
}

void TTransformWidget::Invalidate() {
  TDecorateWidget::Invalidate();
  needsRepaint_ = true;
  childPictureStale_ = true;
}

void TTransformWidget::Notify(int32_t code, const Variant& param) {
  // This code is consumed here and is not passed to the base.
  if (code == kReleaseSurfaces) return ReleaseSurfaces();
  TDecorateWidget::Notify(code, param);
}

void TTransformWidget::ReleaseSurfaces() {
  surface_.Release();
  childPicture_.Release();
  // Both flags make the next Draw remake the surfaces and draw everything again.
  childPictureStale_ = true;
  needsRepaint_ = true;
}

void TTransformWidget::ReleaseOwner() {
  // The child may go to another owner: its picture is drawn again when next needed.
  childPictureStale_ = true;
  TDecorateWidget::ReleaseOwner();
}

// ---------------------------------------------------------------------------------------
// TSmoothMoveWidget

namespace {
// The most one widget's cache may come to once every fractional position has been drawn:
// one picture of the transform's size, and its entry, per cell of the grid. 32 MiB holds the
// 400 pictures of a step of 0.05 for a child of up to about 140 x 140 pixels (16 of them up
// to about 700 x 700 at 0.25); beyond it every position is drawn afresh, as without caching.
constexpr double kMaxCacheBytes = 32.0 * 1024 * 1024;
}  // namespace

const TPropertyTable& TSmoothMoveWidget::Properties() {
  using S = TSmoothMoveWidget;
  // The anchors read back as whole part plus quantised fraction: 10.37 set with step 0.25 reads
  // 10.25.
  static const TPropertyTable table(
      TTransformWidget::Properties(),
      {
          Prop<S>("anchor_left", [](S& s) { return s.anchorLeft_ + s.fractionX_; }),
          Prop<S>("anchor_top", [](S& s) { return s.anchorTop_ + s.fractionY_; }),
          Prop("sampling_step", &S::samplingStep_, &S::SetSamplingStep).Float(0.25),
          Prop("caching", &S::caching_, &S::SetCaching).Bool(),
      });
  return table;
}

void TSmoothMoveWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TTransformWidget::LoadFromXml(node);
  // The file's values went straight into the fields: clamp the step, make the cache and
  // split the anchors read.
  SetSamplingStep(samplingStep_);
  // With the fractions at 0, the anchors hold the full values read. Splitting them puts the whole
  // parts back, and any nonzero fraction marks the transform changed.
  fractionX_ = fractionY_ = 0;
  SetAnchorLeft(anchorLeft_);
  SetAnchorTop(anchorTop_);
}

void TSmoothMoveWidget::Split(double value, double& whole, double& fraction, int32_t& index) const {
  index = 0;
  // Infinities and NaN go whole into the anchor, with no fraction and index 0.
  if (!std::isfinite(value)) {
    whole = value;
    fraction = 0;
    return;
  }
  // Floor keeps the fraction in [0, 1) for negatives too: -2.3 gives whole -3 and fraction 0.7.
  whole = std::floor(value);
  fraction = value - whole;
  // Step 0 keeps the exact fraction, with index 0.
  if (samplingStep_ == 0) return;
  // With step 0.25, a fraction of 0.7 gives 2 steps and is kept as 0.5.
  double steps = std::trunc(fraction / samplingStep_);
  index = TruncSat(steps);
  fraction = steps * samplingStep_;
}

void TSmoothMoveWidget::SetAnchorLeft(double value) {
  double whole = 0, fraction = 0;
  int32_t index = 0;
  Split(value, whole, fraction, index);
  // Only a new fraction needs a rebuild. A change of the whole part moves the anchor alone, and
  // the surface is reused.
  if (fraction != fractionX_) TransformChanged();
  fractionX_ = fraction;
  stepsX_ = index;
  TTransformWidget::SetAnchorLeft(whole);
}

void TSmoothMoveWidget::SetAnchorTop(double value) {
  double whole = 0, fraction = 0;
  int32_t index = 0;
  Split(value, whole, fraction, index);
  if (fraction != fractionY_) TransformChanged();
  fractionY_ = fraction;
  stepsY_ = index;
  TTransformWidget::SetAnchorTop(whole);
}

void TSmoothMoveWidget::SetSamplingStep(double step) {
  // NaN counts as 0 (no quantising); other steps are clamped to [0, 1].
  samplingStep_ = std::isnan(step) ? 0 : std::clamp(step, 0.0, 1.0);
  // The cache columns of the fractions held, by the new step.
  auto steps = [this](double fraction) {
    // The held fractions keep their values; only their cache columns are worked out again for the
    // new step.
    return samplingStep_ == 0 ? 0 : TruncSat(fraction / samplingStep_);
  };
  stepsX_ = steps(fractionX_);
  stepsY_ = steps(fractionY_);
  RebuildCache();
}

void TSmoothMoveWidget::SetCaching(bool value) {
  if (value == caching_) return;
  caching_ = value;
  RebuildCache();
}

void TSmoothMoveWidget::RebuildCache() {
  int32_t side = 0;
  // The side is the number of whole steps in 1: step 0.25 gives 4, step 0.3 gives 3, and step 1
  // gives 1. Caching off or step 0 gives 0.
  if (caching_ && samplingStep_ > 0) side = RoundHalfEven(std::trunc(1 / samplingStep_));
  if (side < 1) side = 0;
  // Only a new side drops the grid, and with it the refusal, so a new step is checked again by
  // CacheFits.
  if (side != cacheSize_) {
    // The grid is made when the first picture shows whether it fits (CacheFits).
    cache_.clear();
    cacheSize_ = side;
    cacheRefused_ = false;
  }
  // Otherwise the entries keep their surfaces for reuse and are only marked to be drawn again.
  for (TCacheEntry& entry : cache_) entry.valid = false;
  needsRepaint_ = true;
}

bool TSmoothMoveWidget::CacheFits() {
  // No grid side, or a refusal already warned, means drawing afresh.
  if (cacheSize_ < 1 || cacheRefused_) return false;
  double cells = double(cacheSize_) * cacheSize_;
  double picture = double(surface_.Width()) * surface_.Height() * 4;
  // For side 4 and a 101 x 101 surface: 16 cells of 40804 bytes plus the entry each, well under 32
  // MiB.
  double bytes = cells * (picture + sizeof(TCacheEntry));
  if (bytes > kMaxCacheBytes) {
    // The refusal is remembered, so the warning comes once, and the grid's memory is freed. Only a
    // new side from RebuildCache clears it.
    cacheRefused_ = true;
    cache_.clear();
    Warn("", "smooth_move_widget \"" + GetName() + "\": caching with sampling_step " +
                 FormatFloatValue(samplingStep_) + " would keep up to " +
                 std::to_string(cacheSize_ * int64_t(cacheSize_)) + " pictures of " +
                 std::to_string(surface_.Width()) + " x " + std::to_string(surface_.Height()) +
                 " pixels (" + std::to_string(int64_t(bytes / (1024 * 1024))) +
                 " MiB, more than " + std::to_string(int64_t(kMaxCacheBytes / (1024 * 1024))) +
                 "); every position is drawn afresh instead");
    return false;
  }
  // The grid is made at its first fit, every entry invalid and without a surface.
  if (cache_.empty()) cache_.resize(size_t(cells));
  return true;
}

void TSmoothMoveWidget::ReleaseSurfaces() {
  TTransformWidget::ReleaseSurfaces();
  // The grid keeps its cells; only the pictures go, and each must be drawn again.
  for (TCacheEntry& entry : cache_) {
    entry.picture.Release();
    entry.valid = false;
  }
}

void TSmoothMoveWidget::InvalidateSurface() {
  TTransformWidget::InvalidateSurface();
  // The pictures are drawn again into the surfaces they had.
  for (TCacheEntry& entry : cache_) entry.valid = false;
}

int32_t TSmoothMoveWidget::GetWidth() {
  // The extra pixel holds the child moved by a fraction below 1: a child 40 wide gives 41. Without
  // a child the width is 0.
  return child_ ? Sum(child_->GetWidth(), 1) : 0;
}

int32_t TSmoothMoveWidget::GetHeight() {
  return child_ ? Sum(child_->GetHeight(), 1) : 0;
}

void TSmoothMoveWidget::RebuildSurface() {
  ISurface* picture = ChildPicture();
  if (!picture) return;
  // The index must fall inside the grid. With step 0.3 the side is 3, but a fraction of 0.9 gives
  // index 3, so that position is drawn afresh.
  bool cached = stepsX_ >= 0 && stepsY_ >= 0 && stepsX_ < cacheSize_ && stepsY_ < cacheSize_ &&
                CacheFits();
  if (!cached) {
    surface_.Get()->DrawAt(picture, fractionX_, fractionY_);
    return;
  }
  // Rows are stepsY_ and columns are stepsX_.
  TCacheEntry& entry = cache_[size_t(stepsY_) * size_t(cacheSize_) + size_t(stepsX_)];
  if (!entry.valid) {
    // If the picture cannot be made, the surface stays cleared.
    if (!entry.picture.FitExactly(Engine(), surface_.Width(), surface_.Height())) return;
    entry.picture.Clear();
    entry.picture.Get()->DrawAt(picture, fractionX_, fractionY_);
    entry.valid = true;
  }
  // The kept picture has the surface's size and is copied whole into the cleared surface.
  surface_.Get()->Draw(entry.picture.Get(), entry.picture.Rect(), bmBltFast, 255,
                       entry.picture.Rect());
}

// ---------------------------------------------------------------------------------------
// TZoomWidget

void TZoomWidget::Init() {
  TSmoothMoveWidget::Init();
  // After the base's Init, smoothing is on by default.
  smooth_ = true;
}

const TPropertyTable& TZoomWidget::Properties() {
  using Z = TZoomWidget;
  // LoadZoom and SaveZoom read and write "zoom", "zoomx" and "zoomy" together.
  static const TPropertyTable table(
      TSmoothMoveWidget::Properties(),
      {
          Prop("smooth", &Z::smooth_, &Z::SetSmooth).Bool(),
          Custom<Z>("zoom", &Z::LoadZoom, &Z::SaveZoom),
          Prop("centerx", &Z::centerX_, &Z::SetCenterX).Float().Coordinate(),
          Prop("centery", &Z::centerY_, &Z::SetCenterY).Float().Coordinate(),
          Prop("zoom", &Z::zoomX_, &Z::SetZoom),
          Prop("zoomx", &Z::zoomX_, &Z::SetZoomX),
          Prop("zoomy", &Z::zoomY_, &Z::SetZoomY),
      },
      ReadByHand{"zoomx", "zoomy"});
  return table;
}

void TZoomWidget::LoadZoom(const Ref<IHierStorage>& node) {
  // "zoomx" and "zoomy" default to "zoom", which defaults to 1: zoom 2 with zoomy 3 gives 2 and 3.
  // The values are stored without the setters' notifications.
  double zoom = ReadXmlFloat(node, "zoom", 1);
  SetZoomValue(zoomX_, ReadXmlFloat(node, "zoomx", zoom));
  SetZoomValue(zoomY_, ReadXmlFloat(node, "zoomy", zoom));
}

void TZoomWidget::SaveZoom(const Ref<IHierStorage>& node) {
  // Equal zooms are saved as one "zoom"; different ones as "zoomx" and "zoomy".
  if (zoomX_ == zoomY_) {
    WriteXmlFloat(node, "zoom", zoomX_, zoomX_ != 1);
    return;
  }
  WriteXmlFloat(node, "zoomx", zoomX_, true);
  WriteXmlFloat(node, "zoomy", zoomY_, true);
}

bool TZoomWidget::SetZoomValue(double& stored, double value) {
  // A value that is no number keeps the zoom.
  if (std::isnan(value)) return false;
  // Zooms too near 0 take kMinZoom with their sign: 0.0002 gives 0.001, -0.0002 gives -0.001, and
  // 0 gives 0.001. Divisions by the zoom elsewhere never meet 0.
  if (std::fabs(value) < kMinZoom) value = value >= 0 ? kMinZoom : -kMinZoom;
  if (value == stored) return false;
  stored = value;
  return true;
}

void TZoomWidget::SetZoom(double value) {
  // Each axis goes through its own setter, so each one notifies when it changes.
  SetZoomX(value);
  SetZoomY(value);
}

void TZoomWidget::SetZoomX(double value) {
  if (!SetZoomValue(zoomX_, value)) return;
  // ZoomChanged lets subclasses recompute their geometry.
  TransformChanged();
  ZoomChanged();
}

void TZoomWidget::SetZoomY(double value) {
  if (!SetZoomValue(zoomY_, value)) return;
  TransformChanged();
  ZoomChanged();
}

// The centre only moves the origin: the surface is kept.
void TZoomWidget::SetCenterX(double value) {
  if (value == centerX_) return;
  centerX_ = value;
  changed_ = true;
}

void TZoomWidget::SetCenterY(double value) {
  if (value == centerY_) return;
  centerY_ = value;
  changed_ = true;
}

void TZoomWidget::SetSmooth(bool value) {
  if (value == smooth_) return;
  smooth_ = value;
  // Smoothing changes only how pixels are drawn: a repaint, with no change of geometry.
  needsRepaint_ = true;
}

double TZoomWidget::GetLeft() {
  // Each part is truncated on its own, as in AdjustDrawOrigin. An anchor of 10 with zoom -2 and
  // centre 3.3 gives 10 - 6 = 4; the magnitude is used, so mirroring does not move the box.
  return std::trunc(anchorLeft_) - std::trunc(std::fabs(zoomX_) * centerX_);
}

double TZoomWidget::GetTop() {
  return std::trunc(anchorTop_) - std::trunc(std::fabs(zoomY_) * centerY_);
}

int32_t TZoomWidget::GetWidth() {
  // A child 40 wide at zoom 1.5 gives 61, the extra pixel holding the fractions.
  return Sum(TruncSat(ChildWidth() * std::fabs(zoomX_)), 1);
}

int32_t TZoomWidget::GetHeight() {
  return Sum(TruncSat(ChildHeight() * std::fabs(zoomY_)), 1);
}

void TZoomWidget::AdjustDrawOrigin(int32_t& x, int32_t& y) {
  // The shift puts the scaled centre on the anchor. The fraction lost by truncating it is given
  // back in RebuildSurface.
  x = Sum(x, -int64_t(TruncSat(std::fabs(zoomX_) * centerX_)));
  y = Sum(y, -int64_t(TruncSat(std::fabs(zoomY_) * centerY_)));
}

void TZoomWidget::ToChildPoint(int32_t& x, int32_t& y) {
  // Dividing by the signed zoom mirrors points back for a negative zoom. Rounding is half-even: 5
  // at zoom 2 gives 2.
  x = RoundHalfEven(x / zoomX_);
  y = RoundHalfEven(y / zoomY_);
  if (!child_) return;
  x = Sum(x, TruncSat(child_->GetLeft()));
  y = Sum(y, TruncSat(child_->GetTop()));
}

void TZoomWidget::RebuildSurface() {
  // Without zoom, drawing is that of the smooth move, cache included.
  if (zoomX_ == 1 && zoomY_ == 1) return TSmoothMoveWidget::RebuildSurface();
  ISurface* picture = ChildPicture();
  if (!picture) return;
  // What truncation lost from the centre shift, less the anchor's fraction, in child pixels. Zoom
  // 2, centre 3.3 and fraction 0.25 give (0.6 - 0.25) / 2 = 0.175.
  double ox = (Frac(std::fabs(zoomX_) * centerX_) - fractionX_) / zoomX_;
  double oy = (Frac(std::fabs(zoomY_) * centerY_) - fractionY_) / zoomY_;
  surface_.Get()->DrawScaled(picture, smooth_, zoomX_, zoomY_, ox, oy);
}

// ---------------------------------------------------------------------------------------
// TRotateWidget

const TPropertyTable& TRotateWidget::Properties() {
  static const TPropertyTable table(
      TZoomWidget::Properties(),
      {
          Prop("angle", &TRotateWidget::angle_, &TRotateWidget::SetAngle).Float(),
      });
  return table;
}

void TRotateWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TZoomWidget::LoadFromXml(node);
  // The loaded fields were set without the setters, so the radius and offsets are worked out here
  // from them.
  ZoomChanged();
}

void TRotateWidget::ZoomChanged() {
  int32_t w = ChildWidth(), h = ChildHeight();
  // Half the diagonal, scaled by the larger zoom magnitude, holds the child at every angle. A
  // child of 30 x 40 at zoom 1 gives 25.
  radius_ =
      std::sqrt(double(w) * w + double(h) * h) * std::max(std::fabs(zoomX_), std::fabs(zoomY_)) / 2;
  // The centre is taken relative to the child's middle and scaled by the signed zoom.
  double x = zoomX_ * (centerX_ - Half(w));
  double y = (centerY_ - Half(h)) * zoomY_;
  double a = Radians(-angle_);
  // For a 40 x 40 child with centre (30, 20) at angle 90: x = 10 and y = 0. Turned by -90 degrees
  // this gives (6e-16, -10), snapped to (0, -10).
  centerOffsetX_ = Snapped(std::cos(a) * x - std::sin(a) * y);
  centerOffsetY_ = Snapped(std::sin(a) * x + std::cos(a) * y);
}

void TRotateWidget::InvalidateSurface() {
  TZoomWidget::InvalidateSurface();
  // The child's size may have changed, so the radius and offsets are worked out again.
  ZoomChanged();
}

void TRotateWidget::SetAngle(double value) {
  // NaN angles are ignored.
  if (value == angle_ || std::isnan(value)) return;
  angle_ = value;
  TransformChanged();
  ZoomChanged();
}

void TRotateWidget::SetCenterX(double value) {
  // The check comes before the base so that ZoomChanged runs only on a real change.
  if (value == centerX_) return;
  TZoomWidget::SetCenterX(value);
  ZoomChanged();
}

void TRotateWidget::SetCenterY(double value) {
  if (value == centerY_) return;
  TZoomWidget::SetCenterY(value);
  ZoomChanged();
}

double TRotateWidget::GetLeft() {
  // An anchor of 100 with radius 25 and offset (0, -10) gives left 75 and, likewise, top 85.
  return TruncSat(anchorLeft_ - radius_ - centerOffsetX_);
}

double TRotateWidget::GetTop() {
  return TruncSat(anchorTop_ - radius_ - centerOffsetY_);
}

int32_t TRotateWidget::GetWidth() {
  // Radius 25 gives 51 and radius 25.5 gives 52. The box is square.
  return Sum(TruncSat(2 * radius_), 1);
}

int32_t TRotateWidget::GetHeight() {
  return GetWidth();
}

// The left and top edges truncate the sum of the offsets while the drawing origin adds up
// the truncated offsets; the two may differ by a pixel. The rectangle takes in both, so
// that every pixel drawn is inside the rectangle redrawn.
TRect TRotateWidget::GetRect() {
  int32_t left = TruncSat(GetLeft()), top = TruncSat(GetTop());
  int32_t side = GetWidth();
  TRect r{left, top, Sum(left, side), Sum(top, side)};
  // With anchor 100, radius 25.5 and offset 0.7, the left edge is trunc(73.8) = 73 while the
  // origin is 100 - 25 - 0 = 75. With side 52 the union runs from 73 to 127.
  int32_t x = TruncSat(anchorLeft_), y = TruncSat(anchorTop_);
  AdjustDrawOrigin(x, y);
  TRect drawn{x, y, Sum(x, side), Sum(y, side)};
  return TRect{std::min(r.Left, drawn.Left), std::min(r.Top, drawn.Top),
               std::max(r.Right, drawn.Right), std::max(r.Bottom, drawn.Bottom)};
}

void TRotateWidget::AdjustDrawOrigin(int32_t& x, int32_t& y) {
  int64_t r = TruncSat(radius_);
  // The radius and offset are truncated one by one. Their fractions are drawn in by
  // RebuildSurface.
  x = Sum(x, -(r + TruncSat(centerOffsetX_)));
  y = Sum(y, -(r + TruncSat(centerOffsetY_)));
}

void TRotateWidget::ToChildPoint(int32_t& x, int32_t& y) {
  int32_t r = TruncSat(radius_);
  // The point is taken relative to the square's centre (r, r).
  double px = double(x) - r, py = double(y) - r;
  // It is turned by angle_, the opposite of the -angle_ used in ZoomChanged.
  double a = Radians(angle_);
  x = TruncSat(Snapped(std::cos(a) * px - std::sin(a) * py));
  y = TruncSat(Snapped(std::sin(a) * px + std::cos(a) * py));
  // The zoom's mapping undoes the scale and adds the child's left and top.
  TZoomWidget::ToChildPoint(x, y);
  if (!child_) return;
  // The point goes from the child's middle to its corner.
  x = Sum(x, Half(ChildWidth()));
  y = Sum(y, Half(ChildHeight()));
}

void TRotateWidget::RebuildSurface() {
  ISurface* picture = ChildPicture();
  if (!picture) return;
  int32_t w = ChildWidth(), h = ChildHeight();
  // The turn is about (r, r), with r the truncated radius.
  double r = TruncSat(radius_);
  ISurface* surface = surface_.Get();
  int64_t whole = RoundHalfEven64(angle_);
  // Only whole multiples of 360 skip the turn: 0, 360 and -720 do, while 360.5 turns.
  if (double(whole) == angle_ && whole % 360 == 0) {
    if (zoomX_ == 1 && zoomY_ == 1 && fractionX_ == 0 && fractionY_ == 0) {
      // Both fractions are 0 here. The child's middle sits at (r, r): a 40 x 40 child with r = 28
      // is drawn at (8, 8).
      childOriginX_ = r + (fractionX_ - Half(w));
      childOriginY_ = r + (fractionY_ - Half(h));
      surface->DrawAt(picture, childOriginX_, childOriginY_);
      return;
    }
    childOriginX_ =
        (zoomX_ > 0 ? Half(w) : Half(-w)) + (Frac(centerOffsetX_) - fractionX_ - r) / zoomX_;
    childOriginY_ =
        (zoomY_ > 0 ? Half(h) : Half(-h)) + (Frac(centerOffsetY_) - fractionY_ - r) / zoomY_;
    surface->DrawScaled(picture, smooth_, zoomX_, zoomY_, childOriginX_, childOriginY_);
    return;
  }
  double a = Radians(angle_);
  // The whole parts of the offsets went into AdjustDrawOrigin, so only their fractions are turned
  // here.
  double fx = Frac(centerOffsetX_), fy = Frac(centerOffsetY_);
  double cx = Snapped(std::cos(a) * fx - std::sin(a) * fy);
  double cy = Snapped(std::sin(a) * fx + std::cos(a) * fy);
  // Those fractions, less the anchor's fraction and divided by the zoom, are added to the step
  // from the square's centre to the child's middle.
  childOriginX_ = (cx - fractionX_) / zoomX_ + (Half(w) - r);
  childOriginY_ = (cy - fractionY_) / zoomY_ + (Half(h) - r);
  surface->DrawTransformed(picture, TPoint{int32_t(r), int32_t(r)}, angle_, smooth_, zoomX_, zoomY_,
                           childOriginX_, childOriginY_);
}

// ---------------------------------------------------------------------------------------
// TTimedRotateWidget

const TPropertyTable& TTimedRotateWidget::Properties() {
  using T = TTimedRotateWidget;
  // The clock turns nothing unless "rotate" is set. "rotationtime" defaults to 1000.
  static const TPropertyTable table(TRotateWidget::Properties(),
                                    {
                                        Prop("rotate", &T::rotate_).Bool(),
                                        Prop("startangle", &T::startAngle_).Float(),
                                        Prop("rotationtime", &T::rotationTime_).Int(1000),
                                    });
  return table;
}

void TTimedRotateWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TRotateWidget::LoadFromXml(node);
  // The start angle replaces "angle" only when the file sets it.
  if (!ReadXmlStr(node, "startangle").empty()) SetAngle(startAngle_);
}

void TTimedRotateWidget::Update(int32_t dt) {
  TRotateWidget::Update(dt);
  if (!rotate_) return;
  // A rotation time of 0 would turn infinitely fast: the widget keeps its start angle.
  if (rotationTime_ == 0) return SetAngle(startAngle_);
  // A start of 90 with currentTime_ at 250 of 1000 gives 0. The angle keeps decreasing without
  // being wrapped, and a negative time turns the other way.
  SetAngle(startAngle_ - double(currentTime_) * 360 / rotationTime_);
}

// ---------------------------------------------------------------------------------------
// TMaskedSurfaceWidget

const TPropertyTable& TMaskedSurfaceWidget::Properties() {
  static const TPropertyTable table(
      TTransformWidget::Properties(),
      {
          Attr("resourcename", &TMaskedSurfaceWidget::maskName_).Str().Always(),
      });
  return table;
}

void TMaskedSurfaceWidget::RebuildSurface() {
  IEngine* engine = Engine();
  // The mask is looked up by name at every rebuild. If the resource is missing, is not an image or
  // has no surface, the cleared surface stays empty.
  if (!engine || !child_) return;
  Ref<IImageResource> image = Supports<IImageResource>(engine->GetResource(maskName_));
  Ref<ISurface> mask = image ? image->GetSurface() : nullptr;
  if (!mask) return;
  ISurface* picture = ChildPicture();
  if (!picture) return;
  TRect r = child_->GetRect();
  // The child's picture, from its corner, goes to the child's own rectangle r, with the whole mask
  // image as the mask.
  surface_.Get()->DrawMasked(picture, TRect{0, 0, r.Width(), r.Height()}, r,
                             TRect{0, 0, mask->GetWidth(), mask->GetHeight()}, mask.get());
}
