// Image, animation, blink and sound widgets.

#include "widgets/ResourceWidgets.h"

#include <algorithm>
#include <exception>

#include "engine/EngineSounds.h"
#include "foundation/CheckedMath.h"
#include "foundation/GlobalReplaceableObjectParams.h"
#include "foundation/InterfaceCast.h"
#include "foundation/NameChecks.h"
#include "foundation/XMLStorage.h"
#include "widgets/LargestOpaqueRect.h"

namespace {

// "mod", except that a zero divisor keeps the value (a zero delay or period is no cycle).
int32_t Remainder(int32_t value, int32_t divisor) {
  // Remainder(130, 0) gives 130, so RunDelay with a zero delay carries the whole clock into the
  // run.
  return divisor == 0 ? value : ModSafe(value, divisor);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TResourceWidget

void TResourceWidget::SetOwner(IWidgetOwner* owner) {
  // First, so that redefined parameters applied by the base already reach the resource.
  engine_ = owner ? owner->GetEngine() : nullptr;
  TSingleWidget::SetOwner(owner);
}

void TResourceWidget::ReleaseOwner() {
  // Cleared before the base release, so GetImageResource and NoteDrawn find nothing once the
  // widget has no owner.
  engine_ = nullptr;
  TSingleWidget::ReleaseOwner();
}

void TResourceWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TSingleWidget::LoadFromXml(node);
  nameCheck_.Remember(node);
}

Ref<IImageResource> TResourceWidget::GetImageResource() {
  // Without an engine (no owner yet, or released) there is no image to draw.
  if (!engine_) return nullptr;
  return Supports<IImageResource>(engine_->GetResource(resourceName_));
}

void TResourceWidget::NoteDrawn() {
  if (!engine_ || !IsVisible()) return;
  // Reported only for a visible widget with an engine; the check is given whether the named
  // resource exists.
  nameCheck_.Wanted(bool(engine_->GetResource(resourceName_)), "resourcename", resourceName_,
                    "nothing is drawn", engine_->GetResources().get());
}

// Image widgets answer "resourcename" as a property.
const TPropertyTable& TResourceWidget::Properties() {
  static const TPropertyTable table(
      TSingleWidget::Properties(),
      {
          Attr("resourcename", &TResourceWidget::resourceName_).Str().Always(),
      });
  return table;
}

// ---------------------------------------------------------------------------------------
// TImageWidget

const TPropertyTable& TImageWidget::Properties() {
  using I = TImageWidget;
  // Here "resourcename" is written through SetResourceName, which asks for a redraw only when the
  // name really changes. The left and top are saved only when positive.
  static const TPropertyTable table(
      TResourceWidget::Properties(),
      {
          Prop("resourceleft", &I::ResourceLeft, &I::SetResourceLeft)
              .Int()
              .Coordinate()
              .SavedWhen([](I& i) { return i.sourceRect_.Left > 0; }),
          Prop("resourcetop", &I::ResourceTop, &I::SetResourceTop)
              .Int()
              .Coordinate()
              .SavedWhen([](I& i) { return i.sourceRect_.Top > 0; }),
          Prop("drawmode", &I::drawMode_).Enum(kDrawModes, dmCopyRect).Redraws(),
          Prop("blendingmode", &I::blendingMode_).Enum(kBlendingModes, bmNormal).Redraws(),
          Prop("fillcolor", &I::fillColor_).Hex().Redraws(),
          Prop("resourcename", &I::resourceName_, &I::SetResourceName),
      });
  return table;
}

void TImageWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TResourceWidget::LoadFromXml(node);
  // The source rectangle takes the size just read.
  UpdateSourceRect();
}

void TImageWidget::SetResourceName(const std::string& name) {
  // The same name returns early, so no redraw is asked.
  if (name == resourceName_) return;
  resourceName_ = name;
  SetNeedsRedraw(true);
}

void TImageWidget::UpdateSourceRect() {
  // The source rectangle keeps its origin and takes the widget's size: Left 10 with width 32 gives
  // Right 42. The sum saturates instead of wrapping.
  sourceRect_.Right = SaturatingAdd(sourceRect_.Left, width_);
  sourceRect_.Bottom = SaturatingAdd(sourceRect_.Top, height_);
}

void TImageWidget::SetWidth(int32_t value) {
  // The source rectangle must follow every width change, or the part copied from the picture would
  // keep its old size.
  TResourceWidget::SetWidth(value);
  UpdateSourceRect();
}

void TImageWidget::SetHeight(int32_t value) {
  TResourceWidget::SetHeight(value);
  UpdateSourceRect();
}

void TImageWidget::SetResourceLeft(int32_t value) {
  // Moving the origin keeps the size: Left going from 10 to 20 with width 32 moves Right from 42
  // to 52.
  if (value == sourceRect_.Left) return;
  sourceRect_.Left = value;
  UpdateSourceRect();
  SetNeedsRedraw(true);
}

void TImageWidget::SetResourceTop(int32_t value) {
  if (value == sourceRect_.Top) return;
  sourceRect_.Top = value;
  UpdateSourceRect();
  SetNeedsRedraw(true);
}

// The plain image widget always has a source rectangle; the animation widget's version can return
// false for a frame before the first.
bool TImageWidget::SourceRect(TRect& rect) {
  rect = sourceRect_;
  return true;
}

void TImageWidget::Draw(ISurface* surface, int32_t x, int32_t y) {
  TRect source;
  // Nothing is drawn without a surface or when SourceRect gives no rectangle.
  if (surface && SourceRect(source)) DrawImage(surface, source, x, y);
}

void TImageWidget::DrawImage(ISurface* surface, const TRect& source, int32_t x, int32_t y) {
  CheckResourceName();
  Ref<IImageResource> image = GetImageResource();
  if (!image) return;
  Ref<ISurface> bitmap = image->GetSurface();
  if (!bitmap) return;
  TRect target{x, y, SaturatingAdd(x, width_), SaturatingAdd(y, height_)};
  uint8_t alpha = uint8_t(GetTransparentLevel());
  // dmCopyRect copies the source part onto the target; dmFillColor hands fillColor_ and the
  // picture to DrawColored; any other draw mode draws nothing.
  if (drawMode_ == dmCopyRect)
    surface->Draw(bitmap.get(), source, blendingMode_, alpha, target);
  else if (drawMode_ == dmFillColor)
    surface->DrawColored(fillColor_, bitmap.get(), blendingMode_, alpha, target, source);
}

bool TImageWidget::IsOpaqueOver(const TRect& rect) {
  // Only a straight copy at full level, blended normally or with bmBltFast, can cover what lies
  // below.
  if (!IsVisible() || GetTransparentLevel() != 255 || drawMode_ != dmCopyRect) return false;
  if (blendingMode_ != bmNormal && blendingMode_ != bmBltFast) return false;
  int32_t left = RoundHalfEven(anchorLeft_);
  int32_t top = RoundHalfEven(anchorTop_);
  TRect target{left, top, SaturatingAdd(left, width_), SaturatingAdd(top, height_)};
  // Most widgets lie nowhere near the whole of Rect: refused before the picture is asked.
  if (!platform::ContainsRect(target, rect)) return false;
  TRect source;
  if (!SourceRect(source)) return false;
  Ref<IImageResource> image = GetImageResource();
  Ref<ISurface> bitmap = image ? image->GetSurface() : nullptr;
  // A picture with alpha may have see-through pixels, so only pictures without alpha count as
  // opaque here.
  if (!bitmap || bitmap->GetHasAlpha()) return false;
  // Only the part of the source that lies inside the picture is drawn.
  TRect inside;
  if (!platform::IntersectRects(
          source, TRect{0, 0, bitmap->GetWidth(), bitmap->GetHeight()}, inside))
    return false;
  // Moves the drawn part from picture to frame coordinates: a source Left of 64 with the widget at
  // left 100 shifts by 36, so picture column 64 lands at 100.
  TRect drawn = platform::OffsetRect(inside, int64_t(left) - source.Left,
                                     int64_t(top) - source.Top);
  // Example: source {0,0,50,50} in a 40x40 picture, widget at (10,10) of size 50: inside is
  // {0,0,40,40}, drawn is {10,10,50,50}; a rect {20,20,45,45} is covered, {20,20,55,55} is not.
  return platform::IntersectRects(drawn, target, drawn) && platform::ContainsRect(drawn, rect);
}

bool TImageWidget::OpaqueCore(TRect& core) {
  // The same conditions as IsOpaqueOver: any other mode or level may let what lies below show
  // through.
  if (!IsVisible() || GetTransparentLevel() != 255 || drawMode_ != dmCopyRect) return false;
  if (blendingMode_ != bmNormal && blendingMode_ != bmBltFast) return false;
  TRect source;
  if (!SourceRect(source)) return false;
  // Drawn one picture pixel to one frame pixel only when the part is the widget's size.
  if (source.Width() != width_ || source.Height() != height_) return false;
  Ref<IImageResource> image = GetImageResource();
  Ref<ISurface> bitmap = image ? image->GetSurface() : nullptr;
  if (!bitmap) return false;
  TOpaquePart& part = opaquePart_;
  // The search result is cached in opaquePart_ and redone only when the picture object, its size
  // or the source rectangle changes.
  if (part.picture != bitmap.get() || part.pictureWidth != bitmap->GetWidth() ||
      part.pictureHeight != bitmap->GetHeight() || part.source != source) {
    // A new entry starts as not found with an empty rectangle, so a skipped search reads as no
    // opaque core.
    part = TOpaquePart{bitmap.get(), bitmap->GetWidth(), bitmap->GetHeight(), source, {}, false};
    // Finding the rectangle reads every pixel of the part once: in a whole screen's
    // picture that would cost a frame of its own.
    constexpr int64_t kMostPixelsSearched = 512 * 512;
    // Pictures without alpha are searched at any size; with alpha only up to 512 * 512 = 262144
    // pixels, so a 1024x768 part (786432 pixels) gets no core.
    if (!bitmap->GetHasAlpha() || int64_t(source.Width()) * source.Height() <= kMostPixelsSearched)
      part.found = FindLargestOpaqueRect(*bitmap, source, part.opaque);
  }
  // A cached failure also returns false without searching again.
  if (!part.found) return false;
  const int32_t left = RoundHalfEven(anchorLeft_);
  const int32_t top = RoundHalfEven(anchorTop_);
  // The core moves from picture to frame coordinates with the same shift as in IsOpaqueOver.
  core = platform::OffsetRect(part.opaque, int64_t(left) - source.Left, int64_t(top) - source.Top);
  return true;
}

bool TImageWidget::ContainsPoint(const TPoint& point, bool ignoreVisibility) {
  // The base rectangle test comes first; the picture is read only for points inside the widget.
  if (!TResourceWidget::ContainsPoint(point, ignoreVisibility)) return false;
  Ref<IImageResource> image = GetImageResource();
  Ref<ISurface> bitmap = image ? image->GetSurface() : nullptr;
  // With no picture to read, the hit test is the base rectangle alone.
  if (!bitmap) return true;
  TRect source;
  if (!SourceRect(source)) return false;  // nothing is drawn there
  // Picture coordinates: a point at (105, 20) with the widget anchored at (100, 10) and a source
  // origin of (64, 0) reads picture pixel (69, 10).
  int64_t x = int64_t(point.X) - TruncSat(anchorLeft_) + source.Left;
  int64_t y = int64_t(point.Y) - TruncSat(anchorTop_) + source.Top;
  // The rectangle test takes the right and bottom edges in; the pixels there belong to
  // the neighbour of the source rectangle (the next frame of a strip), not to this one.
  if (x >= source.Right || y >= source.Bottom) return false;
  // A hit needs a nonzero alpha byte, so clicks fall through fully transparent pixels.
  return (bitmap->GetPixel(SaturateInt32(x), SaturateInt32(y)) >> 24) != 0;
}

// ---------------------------------------------------------------------------------------
// TCycleImageWidget

void TCycleImageWidget::Init() {
  // A new cycling widget is running and waits out its start delay first.
  TImageWidget::Init();
  running_ = true;
  state_ = stStartDelay;
}

void TCycleImageWidget::SetLoop(bool value) {
  loop_ = value;
  // Turning the loop on after the run has finished starts again from the start delay; turning it
  // off changes only the flag.
  if (!value || state_ != stFinished) return;
  state_ = stStartDelay;
  running_ = true;
}

void TCycleImageWidget::Restart() {
  running_ = true;
  state_ = stStartDelay;
  // The state is reset before the base restart, so anything that restart does already sees the
  // start delay.
  TImageWidget::Restart();
}

void TCycleImageWidget::Finish() {
  // Stops the clock and shows the end pose that each subclass chooses.
  running_ = false;
  state_ = stFinished;
  ShowEnd();
}

void TCycleImageWidget::RunDelay(int32_t delay) {
  // The waiting pose is shown on every update until the delay has passed.
  ShowDelay();
  if (currentTime_ < delay) return;
  state_ = stPlaying;
  // The clock keeps only what ran past the delay: a delay of 100 with the clock at 130 leaves 30
  // into the run.
  currentTime_ = Remainder(currentTime_, delay);
  // The time past the delay belongs to the run: play it at once.
  if (currentTime_ != 0) Update(0);
}

void TCycleImageWidget::Update(int32_t dt) {
  // The base update runs first, even for a stopped or finished widget.
  TImageWidget::Update(dt);
  if (!running_) return;
  switch (state_) {
    case stStartDelay:
      RunDelay(startDelay_);
      break;
    case stCycleDelay:
      RunDelay(cycleDelay_);
      break;
    case stPlaying: {
      int32_t runTime = RunTime();
      // With a run time of 1000 and the clock at 1250: looping goes to the cycle delay with 250
      // left, otherwise the run finishes.
      if (currentTime_ >= runTime) {
        if (!loop_) return Finish();
        state_ = stCycleDelay;
        currentTime_ = Remainder(currentTime_, runTime);
        // When LoopEnded returns false (a blink widget that has used up its loops) the run pose is
        // not shown again; otherwise it is shown for this update, though the state is already the
        // cycle delay.
        if (!LoopEnded()) return;
      }
      ShowRun();
      break;
    }
    // A finished widget does nothing more until a restart or a loop change.
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------
// TBaseAnimationWidget

// The strip's place, "framescount", the strip's size and the delays are written, never
// read, as properties: reading "resourceleft" gives the picture's own.
const TPropertyTable& TBaseAnimationWidget::Properties() {
  using B = TBaseAnimationWidget;
  // "playing" is true only in the playing state, not during the start or cycle delays.
  static const TPropertyTable table(
      TCycleImageWidget::Properties(),
      {
          Prop("resourceleft", &B::stripLeft_, &B::SetStripLeft)
              .Int()
              .Coordinate()
              .SavedWhen([](B& b) { return b.stripLeft_ > 0; })
              .WriteOnly(),
          Prop("resourcetop", &B::stripTop_, &B::SetStripTop)
              .Int()
              .Coordinate()
              .SavedWhen([](B& b) { return b.stripTop_ > 0; })
              .WriteOnly(),
          Prop("framescount", &B::framesCount_, &B::SetFramesCount).Int().Always().WriteOnly(),
          Prop("resourcewidth", &B::stripWidth_, &B::SetStripWidth)
              .Int()
              .Coordinate()
              .Always()
              .WriteOnly(),
          Prop("resourceheight", &B::stripHeight_).Int().Coordinate().Always().WriteOnly(),
          Prop("startdelaytime", &B::startDelay_).Int().WriteOnly(),
          Prop("cycledelaytime", &B::cycleDelay_).Int().WriteOnly(),
          Prop("loop", &B::loop_, &B::SetLoop).Bool(),
          Prop("reverse", &B::reverse_).Bool(),
          Prop("stoponfirst", &B::stopOnFirst_).Bool(),
          Prop("hide_on_end", &B::hideOnEnd_).Bool(),
          Prop<B>("playing", [](B& b) { return b.state_ == stPlaying; }),
          Prop("animationtime", &B::animationTime_).ReadOnly(),
      });
  return table;
}

void TBaseAnimationWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TCycleImageWidget::LoadFromXml(node);
  // The column count needs the frame width, so it is worked out only once a positive width has
  // been read.
  if (width_ > 0) UpdateColumns();
}

void TBaseAnimationWidget::UpdateColumns() {
  // A strip 256 wide with frames 64 wide gives 4 columns.
  columns_ = DivSafe(stripWidth_, width_);
}

void TBaseAnimationWidget::SetWidth(int32_t value) {
  TCycleImageWidget::SetWidth(value);
  UpdateColumns();
}

void TBaseAnimationWidget::SetFramesCount(int32_t count) {
  // A count of zero or less is ignored, keeping the old count and frame width.
  if (count <= 0) return;
  framesCount_ = count;
  // The frame width is the strip width split among the frames: 256 / 4 = 64, and SetWidth then
  // recomputes the columns.
  SetWidth(DivSafe(stripWidth_, framesCount_));
}

void TBaseAnimationWidget::SetStripWidth(int32_t width) {
  stripWidth_ = width;
  // The columns follow a new strip width at once.
  UpdateColumns();
}

// The strip moves; the image widget's copy follows so that reading gives it back.
void TBaseAnimationWidget::SetStripLeft(int32_t left) {
  stripLeft_ = left;
  // The image widget's source rectangle is moved too, asking for a redraw, though SourceRect here
  // builds frames from stripLeft_.
  SetResourceLeft(left);
}

void TBaseAnimationWidget::SetStripTop(int32_t top) {
  stripTop_ = top;
  SetResourceTop(top);
}

void TBaseAnimationWidget::Finish() {
  TCycleImageWidget::Finish();
  // hide_on_end hides the widget once the run has finished.
  if (hideOnEnd_) SetVisible(false);
}

bool TBaseAnimationWidget::SourceRect(TRect& rect) {
  // Frames run left to right, then row by row; a frame before the first has no picture.
  if (columns_ <= 0 || imageIndex_ < 0) return false;
  // Example: 4 columns, frame 6: column 2, row 1; 64x32 frames and stripLeft_ 10 give Left 138 and
  // Top 32 plus stripTop_.
  int64_t column = imageIndex_ % columns_;
  int64_t row = imageIndex_ / columns_;
  // Products are taken in 64 bits and saturated, so a huge frame index cannot wrap to a negative
  // place.
  rect.Left = SaturateInt32(int64_t(width_) * column + stripLeft_);
  rect.Top = SaturateInt32(int64_t(height_) * row + stripTop_);
  rect.Right = SaturatingAdd(rect.Left, width_);
  rect.Bottom = SaturatingAdd(rect.Top, height_);
  return true;
}

// ---------------------------------------------------------------------------------------
// TAnimationWidget

const TPropertyTable& TAnimationWidget::Properties() {
  using A = TAnimationWidget;
  // Writing "currentframe" goes through SetCurrentFrame, which also moves the clock; the frame
  // count is read only here.
  static const TPropertyTable table(TBaseAnimationWidget::Properties(),
                                    {
                                        Prop("currentframe", &A::imageIndex_, &A::SetCurrentFrame),
                                        Prop("framescount", &A::framesCount_).ReadOnly(),
                                        Prop("animationtime", &A::animationTime_).Int().Always(),
                                    });
  return table;
}

void TAnimationWidget::ShowFrame(int32_t n) {
  // Reversed, frame n of 8 shows strip frame 7 - n: 0 shows 7 and 7 shows 0.
  if (reverse_) n = SaturateInt32(int64_t(framesCount_) - n - 1);
  // Showing the frame already shown asks for no redraw.
  if (n == imageIndex_) return;
  imageIndex_ = n;
  SetNeedsRedraw(true);
}

void TAnimationWidget::SetCurrentFrame(int32_t n) {
  // ShowFrame applies the reverse first, so the clock follows the frame actually shown: 8 frames
  // over 800, reversed, n = 2 shows frame 5 and sets the clock to 500.
  ShowFrame(n);
  // The clock moves to the frame shown; a strip of no frames keeps the clock at 0.
  currentTime_ = SaturateInt32(DivSafe64(int64_t(imageIndex_) * animationTime_, framesCount_));
}

void TAnimationWidget::ShowEnd() {
  // With stopoponfirst the frame passed is 0, which ShowFrame turns into the strip's last frame
  // when reversed.
  ShowFrame(stopOnFirst_ ? 0 : SaturateInt32(int64_t(framesCount_) - 1));
}

// The frame is the share of the run passed, truncated: 8 frames over 800 with the clock at 250
// gives 2000 / 800 = frame 2.
void TAnimationWidget::ShowRun() {
  // A run of no time shows its first frame.
  ShowFrame(SaturateInt32(DivSafe64(int64_t(framesCount_) * currentTime_, animationTime_)));
}

// ---------------------------------------------------------------------------------------
// TSequenceAnimationWidget

// "animationtime" is the sum of the durations: read only.
const TPropertyTable& TSequenceAnimationWidget::Properties() {
  using Q = TSequenceAnimationWidget;
  // "currentframe" here is the place in the sequence, not the strip frame; SelectIndex maps one to
  // the other.
  static const TPropertyTable table(
      TBaseAnimationWidget::Properties(),
      {
          Prop("currentframe", &Q::sequenceIndex_, &Q::SelectIndex),
          Prop("default_duration", &Q::defaultDuration_).Int().Always().ReadOnly(),
      });
  return table;
}

void TSequenceAnimationWidget::Init() {
  TBaseAnimationWidget::Init();
  // -1 means no frame selected, so the first SelectIndex always takes effect.
  sequenceIndex_ = -1;
}

void TSequenceAnimationWidget::SetOwner(IWidgetOwner* owner) {
  TBaseAnimationWidget::SetOwner(owner);
  // Once owned, the widget shows time 0: the first frame of the sequence, or the last when
  // reversed.
  ShowTime(0);
}

void TSequenceAnimationWidget::ShowEnd() {
  // Time 0 selects the first frame; one less than the total selects the last directly in ShowTime.
  ShowTime(stopOnFirst_ ? 0 : SaturateInt32(int64_t(animationTime_) - 1));
}

void TSequenceAnimationWidget::SelectIndex(int32_t i) {
  // Indexes outside the sequence, or the one already selected, are ignored.
  if (i < 0 || i >= int32_t(frames_.size()) || i == sequenceIndex_) return;
  sequenceIndex_ = i;
  // The selected entry's strip frame is what SourceRect then uses.
  imageIndex_ = frames_[size_t(i)].imageIndex;
  SetNeedsRedraw(true);
}

void TSequenceAnimationWidget::ShowTime(int32_t t) {
  const int32_t count = int32_t(frames_.size());
  // An empty sequence selects nothing.
  if (count == 0) return;
  const int32_t first = reverse_ ? count - 1 : 0;
  const int32_t last = reverse_ ? 0 : count - 1;
  if (t == 0) return SelectIndex(first);
  // The last moment of the run selects the last frame without walking the sequence.
  if (int64_t(t) + 1 == animationTime_) return SelectIndex(last);
  const int32_t step = reverse_ ? -1 : 1;
  int64_t sum = 0;
  // Frames are walked in play order summing durations; the bounds take both ends in, so with
  // durations 100 and 200, t = 100 stays on the first frame and t = 150 selects the second. A time
  // past the total selects nothing new.
  for (int32_t i = first;; i += step) {
    int64_t duration = frames_[size_t(i)].duration;
    if (sum <= t && t <= sum + duration) return SelectIndex(i);
    sum += duration;
    if (i == last) break;
  }
}

void TSequenceAnimationWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TBaseAnimationWidget::LoadFromXml(node);
  // Loading replaces the sequence and clears the selection.
  frames_.clear();
  sequenceIndex_ = -1;
  int64_t total = 0;
  // A null node gives no frames and an animation time of 0.
  const int count = node ? node->GetChildCount("frame") : 0;
  frames_.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> child = node->GetChild("frame", i);
    TFrame frame;
    frame.imageIndex = ReadXmlInt(child, "subimage_index", 0);
    frame.duration = ReadXmlInt(child, "duration", defaultDuration_);
    total += frame.duration;
    frames_.push_back(frame);
  }
  // The durations are summed in 64 bits and saturated into the animation time.
  animationTime_ = SaturateInt32(total);
}

void TSequenceAnimationWidget::SaveToXml(const Ref<IHierStorage>& node) {
  // After the base attributes, one "frame" child per entry; the index is always flagged for
  // writing, the duration only when it differs from defaultDuration_.
  TBaseAnimationWidget::SaveToXml(node);
  for (const TFrame& frame : frames_) {
    Ref<IHierStorage> child = node->AddChild("frame");
    WriteXmlInt(child, "subimage_index", frame.imageIndex, true);
    WriteXmlInt(child, "duration", frame.duration, frame.duration != defaultDuration_);
  }
}

// ---------------------------------------------------------------------------------------
// TBlinkWidget

const TPropertyTable& TBlinkWidget::Properties() {
  using B = TBlinkWidget;
  // Writing "loops_count" sets both the total and the loops left; reading gives the total.
  static const TPropertyTable table(
      TCycleImageWidget::Properties(),
      {
          Prop("loop", &B::loop_, &B::SetLoop).Bool(),
          Attr<B>(
              "loops_count", [](B& b) { return b.loopsTotal_; },
              [](B& b, int32_t loops) { b.loopsTotal_ = b.loopsCount_ = loops; })
              .Int(),
          Prop("firstperiod", &B::firstPeriod_).Int(1),
          Prop("secondperiod", &B::secondPeriod_).Int(&B::firstPeriod_),
          Prop("start_transparentlevel", &B::startLevel_).Int().Always(),
          Prop("peak_transparentlevel", &B::peakLevel_).Int().Always(),
          Prop("end_transparentlevel", &B::endLevel_).Int(&B::startLevel_),
          Prop("startdelaytime", &B::startDelay_).Int(),
          Prop("cycledelaytime", &B::cycleDelay_).Int(),
          Prop("stoponfirst", &B::stopOnFirst_).Bool(),
      });
  return table;
}

void TBlinkWidget::Init() {
  TCycleImageWidget::Init();
  // Both periods start at 1.
  firstPeriod_ = secondPeriod_ = 1;
}

void TBlinkWidget::Restart() {
  // A restart refills the loops left before the base restart runs.
  loopsCount_ = loopsTotal_;
  TCycleImageWidget::Restart();
}

bool TBlinkWidget::LoopEnded() {
  // A count of zero or less loops forever. With 3 loops the count goes 3 to 2, 2 to 1, then 1 to
  // 0, which finishes the widget, marks it dead and returns false.
  if (loopsCount_ <= 0 || --loopsCount_ != 0) return true;
  Finish();
  SetDead(true);
  return false;
}

void TBlinkWidget::ShowRun() {
  // Integer steps truncating toward zero; the level wraps as a byte would. A period of 0
  // (or a clock before the start) divides by nothing: the ramp stays at its start.
  int64_t level;
  // First half ramps start to peak: start 0, peak 255, period 100, clock 40 gives 0 + 255 * 40 /
  // 100 = 102.
  if (currentTime_ < firstPeriod_) {
    level = startLevel_ + DivSafe64(int64_t(peakLevel_ - startLevel_) * currentTime_, firstPeriod_);
  } else {
    int64_t into = int64_t(currentTime_) - firstPeriod_;
    // Second half ramps peak to end: end 0, second period 200, 50 into it gives 255 + (-12750 /
    // 200) = 255 - 63 = 192.
    level = peakLevel_ + DivSafe64(int64_t(endLevel_ - peakLevel_) * into, secondPeriod_);
  }
  // The cast keeps the low byte: a level of 300 becomes 44.
  SetTransparentLevel(int32_t(uint8_t(level)));
}

TBlinkWidget::TDrawnFrom TBlinkWidget::DrawnFromNow() {
  // A snapshot of everything that decides which pixels are drawn, compared in PostRedraw to tell
  // whether the bands still hold.
  TDrawnFrom now;
  Ref<IImageResource> image = GetImageResource();
  Ref<ISurface> bitmap = image ? image->GetSurface() : nullptr;
  now.bitmap = bitmap.get();
  now.source = sourceRect_;
  now.width = width_;
  now.height = height_;
  now.fillColor = fillColor_;
  now.drawMode = drawMode_;
  now.blendingMode = blendingMode_;
  return now;
}

void TBlinkWidget::FindBands(ISurface* bitmap) {
  // The old bands are dropped first, so any early return leaves none usable.
  bands_.clear();
  bandsUsable_ = false;
  const TRect& s = drawnFrom_.source;
  // Blended normally, one source pixel to one pixel of the widget: where alpha is 0 the
  // frame keeps its pixel at any level. Any other way of drawing redraws the whole widget.
  if (!bitmap || !bitmap->GetHasAlpha() || drawnFrom_.blendingMode != bmNormal) return;
  if (s.Width() != drawnFrom_.width || s.Height() != drawnFrom_.height) return;
  // The source must lie wholly inside the picture, since the scan lines are read directly.
  if (s.Left < 0 || s.Top < 0 || s.Right > bitmap->GetWidth() || s.Bottom > bitmap->GetHeight())
    return;
  // Each band covers kBandRows rows (the last may be shorter) and spans the columns holding any
  // pixel with nonzero alpha.
  for (int32_t top = 0; top < s.Height(); top += kBandRows) {
    const int32_t bottom = std::min(top + kBandRows, s.Height());
    int32_t left = s.Width(), right = 0;
    for (int32_t y = top; y < bottom; ++y) {
      const uint32_t* row = bitmap->GetScanLine(s.Top + y);
      // A missing scan line adds nothing to the band.
      for (int32_t x = 0; row && x < s.Width(); ++x) {
        if ((row[s.Left + x] >> 24) == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x + 1);
      }
    }
    // A band with no visible pixel is dropped, so nothing is redrawn there.
    if (left < right) bands_.push_back(TRect{left, top, right, bottom});
  }
  // Each rectangle costs a pass over the widgets it meets: bands that spare little of the
  // picture are not worth it.
  int64_t area = 0;
  for (const TRect& band : bands_) area += int64_t(band.Width()) * band.Height();
  // Usable when the bands cover at most three quarters of the source: in 100x100, bands of 7500
  // pixels pass (30000 <= 30000), 7600 do not.
  bandsUsable_ = area * 4 <= int64_t(s.Width()) * s.Height() * 3;
}

void TBlinkWidget::PostRedraw(const TRect& rect, TPoint shift, bool inPlace) {
  const TDrawnFrom now = DrawnFromNow();
  // When the drawing changed, the bands are found again and this redraw covers the whole
  // rectangle.
  if (!(now == drawnFrom_)) {
    drawnFrom_ = now;
    FindBands(now.bitmap);
    return TVisualWidget::PostRedraw(rect, shift, inPlace);
  }
  // A redraw with the widget moved, or with unusable bands, covers the whole rectangle.
  if (!inPlace || !bandsUsable_) return TVisualWidget::PostRedraw(rect, shift, inPlace);
  // Otherwise only the bands, moved to the widget's place in the frame, are posted.
  for (const TRect& band : bands_)
    PostUncovered(platform::OffsetRect(band, rect.Left, rect.Top), shift);
}

// ---------------------------------------------------------------------------------------
// TSoundWidget

// The pan and the delays are those of the widget's sound description; setting a delay
// sets its least and its greatest value.
const TPropertyTable& TSoundWidget::Properties() {
  using S = TSoundWidget;
  // The names listed as read by hand are exactly those LoadFromXml reads itself.
  static const TPropertyTable table(
      TAbstractWidget::Properties(),
      {
          Attr("resourcename", &S::soundName_).Str().Always(),
          Prop<S>(
              "pan", [](S& s) { return s.SoundValue(&ISound::GetPan); },
              [](S& s, int32_t pan) {
                // Setting the pan when no sound is found does nothing.
                if (Ref<ISound> sound = s.FindSound(s.soundName_)) sound->SetPan(pan);
              }),
          Prop<S>(
              "startdelaytime", [](S& s) { return s.SoundValue(&ISound::GetStartDelayMin); },
              [](S& s, int32_t delay) {
                s.SetSoundDelay(&ISound::SetStartDelayMin, &ISound::SetStartDelayMax, delay);
              }),
          Prop<S>(
              "cycledelaytime", [](S& s) { return s.SoundValue(&ISound::GetCycleDelayMin); },
              [](S& s, int32_t delay) {
                s.SetSoundDelay(&ISound::SetCycleDelayMin, &ISound::SetCycleDelayMax, delay);
              }),
      },
      ReadByHand{"sound_effect_name", "sound_object_guid", "loop", "pan", "startdelaytime",
                 "cycledelaytime"});
  return table;
}

int32_t TSoundWidget::SoundValue(int32_t (ISound::*get)()) {
  Ref<ISound> sound = FindSound(soundName_);
  // With no sound found, every value reads as 0.
  return sound ? (sound.get()->*get)() : 0;
}

void TSoundWidget::SetSoundDelay(void (ISound::*setMin)(int32_t), void (ISound::*setMax)(int32_t),
                                 int32_t delay) {
  // Setting least and greatest to the same value makes the delay fixed rather than random within a
  // range.
  if (Ref<ISound> sound = FindSound(soundName_)) {
    (sound.get()->*setMin)(delay);
    (sound.get()->*setMax)(delay);
  }
}

void TSoundWidget::Init() {
  TAbstractWidget::Init();
  // The sound starts at the first update unless the widget is paused.
  playPending_ = !paused_;
}

void TSoundWidget::Update(int32_t dt) {
  TAbstractWidget::Update(dt);
  // The pending flag is cleared before playing, so each start plays once.
  if (!playPending_) return;
  playPending_ = false;
  PlaySound(soundName_);
}

void TSoundWidget::Restart() {
  // Pending only after the base restart's own update, so the sound starts once, at the
  // next update, even when it had not played yet.
  playPending_ = false;
  TAbstractWidget::Restart();
  playPending_ = true;
}

void TSoundWidget::Pause() {
  TAbstractWidget::Pause();
  // The sound is stopped after the base pause.
  StopSound(soundName_);
}

void TSoundWidget::SetPaused(bool value) {
  // A paused state already as asked goes straight to the base; a change pauses and stops, or
  // restarts.
  if (value == paused_) return TAbstractWidget::SetPaused(value);
  // Unpausing plays the sound again from its start.
  if (value)
    Pause();
  else
    Restart();
}

void TSoundWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TAbstractWidget::LoadFromXml(node);
  // The name starts as "sound_effect_name" (default "sound"); a "resourcename" attribute, when
  // present, replaces it.
  soundName_ = ReadXmlStr(node, "sound_effect_name", "sound");
  soundName_ = ReadXmlStr(node, "resourcename", soundName_);
  const std::string guid = ReadXmlStr(node, "sound_object_guid");
  // Without a collection there is no lookup, so a named sound always gets a description of its
  // own.
  Ref<ISound> sound = sounds_ ? FindSound(soundName_) : nullptr;
  if (!sound && soundName_ != "sound") {
    // A description of its own, kept in a collection of its own under "sound".
    Ref<TSoundCollection> collection = TAbstractObject::Create<TSoundCollection>();
    Ref<TSound> own = TAbstractObject::Create<TSound>();
    // A guid loads the description from the object it resolves to.
    if (!guid.empty()) {
      own->LoadFromXml(ResolveObjectGuid(guid, node));
    } else {
      // Nothing describes the sound: it plays the resource the widget names.
      own->SetResourceName(soundName_);
    }
    own->SetName("sound");
    // The guid is stored on the description even when empty.
    own->SetProperty("_object_guid", Variant(guid));
    collection->Items().Add(own, "sound");
    sounds_ = Ref<ISoundCollection>(collection.get());
    // The widget now names its own description, so later lookups by soundName_ use the name it was
    // added under.
    soundName_ = "sound";
    sound = Ref<ISound>(own.get());
  }
  // The widget's own loop, pan and delay attributes apply only when no guid supplies the
  // description.
  if (sound && guid.empty()) {
    std::string loop = ReadXmlStr(node, "loop");
    if (loop == "yes") sound->SetLoop(true);
    if (loop == "no") sound->SetLoop(false);
    // -101 marks a missing pan; only values of -100 or more are applied.
    if (int32_t pan = ReadXmlInt(node, "pan", -101); pan >= -100) sound->SetPan(pan);
    // -1 marks a missing delay; negative values leave the sound's delays unchanged.
    if (int32_t delay = ReadXmlInt(node, "startdelaytime", -1); delay >= 0) {
      sound->SetStartDelayMin(delay);
      sound->SetStartDelayMax(delay);
    }
    if (int32_t delay = ReadXmlInt(node, "cycledelaytime", -1); delay >= 0) {
      sound->SetCycleDelayMin(delay);
      sound->SetCycleDelayMax(delay);
    }
  }
  // Loading schedules the sound to play at the next update unless the widget is paused.
  playPending_ = !paused_;
}
