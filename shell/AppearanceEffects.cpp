/*
 * Runs named animations on a picture of a widget group in place of its live content.
 * TAbstractEffectWidget captures itself into captured_ and hands the picture to its
 * TAppearanceEffectCollection, which starts the child effect of that name. While running_ is set,
 * updating, drawing, the rect and hit-testing all go through the collection, shifted by the
 * offsets taken at the start. The collection's state_ is 0 while an effect runs and 1 once none
 * does, and the widget ends its effect at the first update where the state is no longer 0.
 * TAppearanceEffectWidget turns visibility changes into "show_effect" and "hide_effect", and its
 * hooks apply the pending visibility when the effect ends or cannot start.
 */
#include "shell/AppearanceEffects.h"

#include "foundation/CheckedMath.h"

namespace {

// The two effects whose end or failed start changes the visibility of a TAppearanceEffectWidget.
bool IsVisibilityEffect(const std::string& name) {
  return name == "show_effect" || name == "hide_effect";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TAbstractEffectWidget

void TAbstractEffectWidget::Init() {
  TVisualGroupWidget::Init();
  enableEffects_ = true;
  skipProcessMouse_ = true;
}

// Detaches the collection from this widget as its owner.
TAbstractEffectWidget::~TAbstractEffectWidget() {
  if (effects_) effects_->ReleaseOwner();
}

// Null when no "effects" child was loaded.
Ref<IAppearanceEffects> TAbstractEffectWidget::GetEffects() {
  return Ref<IAppearanceEffects>(effects_.get());
}

void TAbstractEffectWidget::ApplyEffect(const std::string& name) {
  // Ending first runs the old effect's OnEffectFinished with its own name, and it clears running_,
  // so the capture below draws the plain group content.
  if (running_) EndEffect();
  // If any of these fails, running_ stays false and the hook below reports that the effect did not
  // start.
  if (enableEffects_ && effects_ && effects_->HasEffect(name) && owner_) {
    TRect rect = TVisualGroupWidget::GetRect();
    // The offsets keep where the rect lies from the anchor for Draw, GetRect and ScreenToLocal;
    // for example, rect.Left 110 with anchorLeft_ 100.5 gives offsetX_ 9.5.
    offsetX_ = rect.Left - anchorLeft_;
    offsetY_ = rect.Top - anchorTop_;
    // A picture of the same size is reused: it is cleared and the group is drawn into it, shifted
    // so that the rect's corner lands at the picture's origin.
    if (captured_ && captured_->GetWidth() == rect.Width() &&
        captured_->GetHeight() == rect.Height()) {
      captured_->Clear();
      Draw(captured_.get(), RoundHalfEven(anchorLeft_ - rect.Left),
           RoundHalfEven(anchorTop_ - rect.Top));
    } else {
      // On the first capture, or after a change of size, a new picture is taken.
      captured_ = GetImage();
    }
    Ref<TAppearanceEffectCollection> effects = effects_;
    effects->ApplyEffect(name, captured_, nullptr);
    // The effect runs only if the collection reports state 0 after starting. An unknown name, or
    // an effect that ends as it starts, leaves the state at 1.
    running_ = effects->GetState() == 0;
  }
  if (running_) {
    changed_ = true;
    SetNeedsRedraw(true);
    // Kept so that EndEffect can tell the hook which effect ended.
    applyingName_ = name;
  }
  // Called whether or not the effect started, so that subclasses can settle at once what the
  // effect would have done.
  OnEffectApplied(name, running_);
}

void TAbstractEffectWidget::EndEffect() {
  running_ = false;
  changed_ = true;
  SetNeedsRedraw(true);
  // Makes the next UpdateDirtyRects force the collection's old and new rects, so that the area the
  // effect covered is repainted once.
  postEffectRects_ = true;
  // The hook may start the next effect, which names itself.
  std::string name = std::move(applyingName_);
  // A moved-from string is only left valid, not surely empty, so it is cleared explicitly.
  applyingName_.clear();
  OnEffectFinished(name);
}

void TAbstractEffectWidget::OnEffectApplied(const std::string&, bool) {}

void TAbstractEffectWidget::OnEffectFinished(const std::string&) {}

void TAbstractEffectWidget::Update(int32_t dt) {
  // With no effect running, the group updates normally. While one runs, the group's own Update is
  // skipped.
  if (!running_ || !effects_) return TVisualGroupWidget::Update(dt);
  // The effect runs on the elapsed time as it is; the content stays frozen meanwhile.
  Ref<TAppearanceEffectCollection> effects = effects_;
  effects->Update(dt);
  // The running_ test skips a second EndEffect when the effect was already ended during the
  // collection's update.
  if (running_ && effects->GetState() != 0) EndEffect();
}

void TAbstractEffectWidget::Draw(ISurface* surface, int32_t x, int32_t y) {
  if (!running_ || !effects_) return TVisualGroupWidget::Draw(surface, x, y);
  // Example: collection anchor 0.5, x 10, offsetX_ 9.5 gives RoundHalfEven(20.0) = 20.
  effects_->Draw(surface, RoundHalfEven(effects_->GetAnchorLeft() + (x + offsetX_)),
                 RoundHalfEven(effects_->GetAnchorTop() + (y + offsetY_)));
}

bool TAbstractEffectWidget::IsOpaqueOver(const TRect& rect) {
  return !(running_ && effects_) && TVisualGroupWidget::IsOpaqueOver(rect);
}

TRect TAbstractEffectWidget::GetRect() {
  if (!running_ || !effects_) return TVisualGroupWidget::GetRect();
  TRect r = effects_->GetRect();
  // With anchorLeft_ 100.5 and offsetX_ 9.5, the collection's rect moves right by 110.
  int32_t dx = RoundHalfEven(anchorLeft_ + offsetX_);
  int32_t dy = RoundHalfEven(anchorTop_ + offsetY_);
  return platform::OffsetRect(r, dx, dy);
}

TPoint TAbstractEffectWidget::ScreenToLocal(const TPoint& point) {
  TPoint p = TVisualGroupWidget::ScreenToLocal(point);
  // Only running_ is tested here, not effects_.
  if (!running_) return p;
  // Subtracting in 64 bits and saturating keeps coordinates near the int32 limits from
  // overflowing.
  return TPoint{SaturateInt32(int64_t(p.X) - RoundHalfEven(offsetX_)),
                SaturateInt32(int64_t(p.Y) - RoundHalfEven(offsetY_))};
}

void TAbstractEffectWidget::UpdateDirtyRects(bool forceOld, bool forceNew) {
  TVisualGroupWidget::UpdateDirtyRects(forceOld, forceNew);
  if ((running_ || postEffectRects_) && effects_) {
    // The forced pass after an effect ends repaints both the effect's last rect and the group's
    // rect.
    effects_->UpdateDirtyRects(forceOld || postEffectRects_, forceNew || postEffectRects_);
    if (effects_->IsInvalidated()) invalidated_ = true;
  }
  // Cleared on every call, so the post-effect pass happens once.
  postEffectRects_ = false;
}

bool TAbstractEffectWidget::IsMouseStop() {
  // While an effect runs, the widget lets mouse events pass unless skip_process_mouse is off.
  if (running_ && skipProcessMouse_) return false;
  return TVisualGroupWidget::IsMouseStop();
}

void TAbstractEffectWidget::SetOwner(IWidgetOwner* owner) {
  TVisualGroupWidget::SetOwner(owner);
  // Dropping the picture makes the next ApplyEffect capture anew with GetImage.
  captured_ = nullptr;
  if (effects_) effects_->SetOwner(this);
}

void TAbstractEffectWidget::ReleaseOwner() {
  // The collection is detached before the group itself.
  if (effects_) effects_->ReleaseOwner();
  captured_ = nullptr;
  TVisualGroupWidget::ReleaseOwner();
}

void TAbstractEffectWidget::Reset() {
  // Unlike ReleaseOwner, this discards the collection itself, so no effect can run until one is
  // loaded again.
  if (effects_) effects_->ReleaseOwner();
  effects_ = nullptr;
  TVisualGroupWidget::Reset();
}

const TPropertyTable& TAbstractEffectWidget::Properties() {
  using E = TAbstractEffectWidget;
  // "applyingeffect" only mirrors running_. "effect_state" is Null when there is no collection.
  static const TPropertyTable table(
      TVisualGroupWidget::Properties(),
      {
          Prop("enable_effects", &E::enableEffects_).Bool(true),
          Prop("skip_process_mouse", &E::skipProcessMouse_).Bool(true),
          Prop("applyingeffect", &E::running_).ReadOnly(),
          Prop<E>(
              "effect_state",
              [](E& e) { return e.effects_ ? Variant(e.effects_->GetState()) : Variant::Null(); }),
      });
  return table;
}

void TAbstractEffectWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::LoadFromXml(node);
  // A reload replaces any earlier collection.
  if (effects_) effects_->ReleaseOwner();
  effects_ = nullptr;
  // Whatever its "type" says, the element is an effect collection.
  if (node && node->GetChildCount("effects") > 0)
    effects_ = CreateAndLoadObject<TAppearanceEffectCollection>(node, "effects");
  // Without an owner yet, SetOwner attaches the collection later.
  if (effects_ && owner_) effects_->SetOwner(this);
}

void TAbstractEffectWidget::SaveToXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::SaveToXml(node);
  // Written back under the same child name that LoadFromXml reads.
  if (effects_) SaveObjectToChild(effects_, node, "effects");
}

// ---------------------------------------------------------------------------------------
// TAppearanceEffectWidget

void TAppearanceEffectWidget::SetVisible(bool value) {
  // Without effects, visibility changes at once.
  if (!effects_) return TVisualWidget::SetVisible(value);
  // A hide effect is running: it ends now, which hides the widget.
  if (running_ && visible_ != pendingVisible_) EndEffect();
  // Asking for the current visibility again starts no effect.
  if (value == visible_) return;
  pendingVisible_ = value;
  // When showing, the widget becomes visible before the capture. When hiding, it stays visible
  // until the hide effect ends or fails to start.
  if (value) TVisualWidget::SetVisible(true);
  ApplyEffect(value ? "show_effect" : "hide_effect");
}

void TAppearanceEffectWidget::OnEffectApplied(const std::string& name, bool started) {
  // The effect did not run, so the pending visibility applies at once.
  if (!started && IsVisibilityEffect(name)) TVisualWidget::SetVisible(pendingVisible_);
}

void TAppearanceEffectWidget::OnEffectFinished(const std::string& name) {
  // Other effects never change visibility.
  if (IsVisibilityEffect(name)) TVisualWidget::SetVisible(pendingVisible_);
}

// ---------------------------------------------------------------------------------------
// TAppearanceEffectCollection

bool TAppearanceEffectCollection::HasEffect(const std::string& name) {
  return bool(children_->GetByName(name));
}

void TAppearanceEffectCollection::ApplyEffect(const std::string& name, const Ref<ISurface>& surface,
                                              const Ref<IParamCollection>& params) {
  // Going to state 1 first hides and pauses any current effect. If no child has this name, the
  // state stays 1.
  SetState(1);
  Ref<IAppearanceEffect> effect = Supports<IAppearanceEffect>(children_->GetByName(name));
  if (!effect) return;
  // State 0 is set before current_ is assigned, because a change of state does not clear current_
  // unless the new state is 1.
  SetState(0);
  current_ = effect;
  effect->SetVisible(true);
  effect->SetPaused(false);
  effect->Start(surface, params);
  // Starting ran an update of 0 ms; the frame's own update must still advance the effect.
  effect->SetUpdated(false);
  // An effect that reports 1 right after starting is hidden and paused again at once.
  SetState(effect->GetState());
}

void TAppearanceEffectCollection::SetState(int32_t state) {
  // current_ is cleared only on a change to state 1. Setting the same state twice does nothing.
  if (state == state_) return;
  state_ = state;
  if (state != 1 || !current_) return;
  Ref<IAppearanceEffect> effect = std::move(current_);
  current_ = nullptr;
  effect->SetVisible(false);
  effect->SetPaused(true);
}

void TAppearanceEffectCollection::Update(int32_t dt) {
  TVisualGroupWidget::Update(dt);
  // One look per update: the effect advances only between updates.
  if (state_ != 0) return;
  if (!current_) return SetState(1);
  Variant state = current_->GetProperty("state");
  auto value = state.TryInt();
  // A missing or non-integer "state" counts as ended. Integer values are saturated to 32 bits, so
  // an effect reporting 1 ends the run here.
  SetState(state.IsClear() || !value ? 1 : SaturateInt32(*value));
}

void TAppearanceEffectCollection::ReleaseOwner() {
  // The current effect is dropped without being hidden or paused.
  current_ = nullptr;
  TVisualGroupWidget::ReleaseOwner();
}

const TPropertyTable& TAppearanceEffectCollection::Properties() {
  using C = TAppearanceEffectCollection;
  static const TPropertyTable table(TVisualGroupWidget::Properties(),
                                    {
                                        Prop("state", &C::state_, &C::SetState),
                                    });
  return table;
}

void TAppearanceEffectCollection::LoadFromXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::LoadFromXml(node);
  // Effects are seen only while they run.
  TVisualWidget::SetVisible(true);
  for (IWidget* effect : children_->Widgets()) {
    effect->SetVisible(false);
    effect->SetPaused(true);
  }
}

// ---------------------------------------------------------------------------------------
// TAppearanceEffect

void TAppearanceEffect::Init() {
  TBehaviourWidget::Init();
  soundName_ = "sound_effect";
  // -1 marks an effect that was never started.
  state_ = -1;
}

void TAppearanceEffect::Start(const Ref<ISurface>& surface, const Ref<IParamCollection>& params) {
  SetSurface(surface);
  // Keeps its own copy of the start parameters, made by CloneParams, or none.
  startParams_ = params ? CloneParams(params) : nullptr;
  Restart();
  // The flag is set after Restart, and the sound waits for an update with elapsed time.
  soundPending_ = true;
}

void TAppearanceEffect::Restart() {
  TBehaviourWidget::Restart();
  state_ = 0;
}

void TAppearanceEffect::Update(int32_t dt) {
  TBehaviourWidget::Update(dt);
  // A 0 ms update, such as the one run while starting, plays no sound.
  if (soundPending_ && dt > 0) {
    soundPending_ = false;
    PlaySound(soundName_);
  }
  // With durationtime 0, the first update already reports the effect as ended.
  if (currentTime_ >= duration_) state_ = 1;
}

const TPropertyTable& TAppearanceEffect::Properties() {
  using A = TAppearanceEffect;
  static const TPropertyTable table(
      TBehaviourWidget::Properties(),
      {
          Attr("sound_effect_name", &A::soundName_).Str("sound_effect"),
          Prop("durationtime", &A::duration_).Int(),
          Prop("state", &A::state_),
      });
  return table;
}

// The values handed to Start answer before every name of the base classes (the names of
// this class and its descendants come first).
Variant TAppearanceEffect::DoGetProperty(std::string_view name) {
  if (startParams_ && !TAppearanceEffect::Properties().Declares(Properties().Reader(name)))
    if (Ref<IParam> param = FindParamNamed(*startParams_, name)) return param->GetValue();
  return TBehaviourWidget::DoGetProperty(name);
}

void TAppearanceEffect::SetProperty(std::string_view name, const Variant& value) {
  if (startParams_ && !TAppearanceEffect::Properties().Declares(Properties().Writer(name)))
    if (Ref<IParam> param = FindParamNamed(*startParams_, name)) return param->SetValue(value);
  TBehaviourWidget::SetProperty(name, value);
}

// Start parameters come and go with every start: only the names of this class and its
// descendants are fixed.
bool TAppearanceEffect::ResolveProperty(const std::string& name, const TPropertyRow*& reader,
                                        const TPropertyRow*& writer) {
  // Names answered by start parameters are looked up on each call through DoGetProperty and
  // SetProperty, never resolved once.
  return TBehaviourWidget::ResolveProperty(name, reader, writer) &&
         TAppearanceEffect::Properties().Declares(reader) &&
         TAppearanceEffect::Properties().Declares(writer);
}

// ---------------------------------------------------------------------------------------
// TFunctionAppearanceEffect

void TFunctionAppearanceEffect::SetSurface(const Ref<ISurface>& surface) {
  // With no "surfaceparamname", the picture is not handed to the animation.
  if (!surfaceParamName_.empty())
    SetProperty(surfaceParamName_, Variant(Ref<IInterface>(surface.get())));
}

const TPropertyTable& TFunctionAppearanceEffect::Properties() {
  static const TPropertyTable table(
      TAppearanceEffect::Properties(),
      {
          Attr("surfaceparamname", &TFunctionAppearanceEffect::surfaceParamName_).Str(),
      });
  return table;
}
