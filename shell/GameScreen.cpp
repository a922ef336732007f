/*
 * Runs one game screen: a root widget created at Init, filled from the screen's "window" element,
 * and shown and hidden through that root's effects. LoadFromXml only keeps the window element in
 * pendingWindow_, unless a load flag is set. LoadWindow builds the widgets on first need and then
 * hands the owner chain to the root through SetOwner. Show runs the OnShow hook, then sounds,
 * focus, cursor and visibility, and CheckShowCompletion holds OnShown back until the root's effect
 * has ended. Mouse input goes to the captured widget or the widget under the point, and keys go to
 * the focused widget, with Tab cycling focus.
 */
#include "shell/GameScreen.h"

#include "engine/EngineSounds.h"
#include "foundation/CheckedMath.h"
#include "foundation/GameDeclarations.h"
#include "foundation/NameChecks.h"
#include "platform/InputConstants.h"
#include "shell/AppearanceEffects.h"

namespace {

// OnShowSounds and OnHideSounds look up the same name, so the track started on show is the one
// stopped on hide.
const char* const kMusicBackground = "music_background";

}  // namespace

// ---------------------------------------------------------------------------------------
// Life

void TGameScreen::Init() {
  TPropertyObject::Init();
  elementName_ = "gamescreen";
  // The root exists from Init onwards; LoadWindow later fills it from the pending element, so an
  // unloaded screen still has an empty root.
  root_ = Ref<IWidget>(TAbstractObject::Create<TAppearanceEffectWidget>().get());
}

TGameScreen::~TGameScreen() {
  // The widgets must not keep a pointer to a screen that is gone.
  if (root_) root_->ReleaseOwner();
}

// LoadWindow calls this once the widgets exist, so overrides that look widgets up by name can find
// them here.
void TGameScreen::SetOwner(IGameScreenOwner* owner) {
  owner_ = owner;
  if (root_) root_->SetOwner(this);
}

// While a window is pending, SetOwner waits; LoadWindow calls it with owner_ once loading ends.
void TGameScreen::AttachOwner(IGameScreenOwner* owner) {
  owner_ = owner;
  if (!pendingWindow_) SetOwner(owner);
}

// After this GetEngine returns nullptr, Close returns false, and the cursor, sound and mouse calls
// do nothing.
void TGameScreen::ReleaseOwner() {
  showParams_ = nullptr;
  capture_ = nullptr;
  focus_ = nullptr;
  if (root_) root_->ReleaseOwner();
  owner_ = nullptr;
}

void TGameScreen::Reset() {
  // pendingWindow_ is left alone, so a window not yet loaded still loads later.
  if (Ref<IPersistObjectEx> root = Supports<IPersistObjectEx>(root_)) root->Reset();
  musics_ = nullptr;
}

// ---------------------------------------------------------------------------------------
// Loading and saving

const TPropertyTable& TGameScreen::Properties() {
  // Built once for all screens; an empty cursor_name makes Show fall back to the default cursor.
  static const TPropertyTable table(TPropertyObject::Properties(),
                                    {
                                        Attr("cursor_name", &TGameScreen::cursorName_).Str(),
                                    });
  return table;
}

void TGameScreen::LoadFromXml(const Ref<IHierStorage>& node) {
  TPropertyObject::LoadFromXml(node);
  // Only the first "window" child is used; without one, any pending window from before stays
  // pending.
  if (!node || node->GetChildCount("window") == 0) return;
  pendingWindow_ = node->GetChild("window", 0);
  // With neither flag set, loading waits for the first Show, GetChildren, FindWidget, ResetInput
  // or SaveToXml.
  if (LoadWidgetsWithGameScreen || ReadXmlBool(pendingWindow_, "FlagLoadWidgetsWithGameScreen"))
    LoadWindow();
}

void TGameScreen::LoadWindow() {
  // Clearing pendingWindow_ at the end makes every later call return here at once.
  if (!pendingWindow_) return;
  Ref<IHierStorage> node = pendingWindow_;
  // "left" wins over "anchor_left", and both default to 0: anchor_left="30" with no "left" gives
  // 30 before clamping.
  windowLeft_ = ClampCoordinate(ReadXmlInt(node, "left", ReadXmlInt(node, "anchor_left", 0)));
  windowTop_ = ClampCoordinate(ReadXmlInt(node, "top", ReadXmlInt(node, "anchor_top", 0)));
  if (root_) {
    TAttributesReadBeside screenReads(node, {"left", "top", "FlagLoadWidgetsWithGameScreen"});
    LoadObject(root_, node);
    // Written after LoadObject, so the screen's left and top override any anchor the root read
    // from the same element.
    root_->SetAnchorLeft(windowLeft_);
    root_->SetAnchorTop(windowTop_);
    // HandleMouse ignores widgets without mouse stop, so this lets the root itself take mouse
    // events.
    root_->SetMouseStop(true);
  }
  // Created even when there is no "musics" child, so musics_ is set after any load.
  Ref<TMusicCollection> musics = TAbstractObject::Create<TMusicCollection>();
  LoadObjectFromChild(musics, node, "musics");
  musics_ = Ref<IMusicCollection>(musics.get());
  pendingWindow_ = nullptr;
  // Completes an AttachOwner that was held back while the window was pending.
  if (owner_) SetOwner(owner_);
}

void TGameScreen::SaveToXml(const Ref<IHierStorage>& node) {
  // Loads a window not yet loaded, so its widgets are written rather than lost.
  LoadWindow();
  // The screen's element carries the root's name, visibility and mouse stop itself.
  if (root_) {
    root_->SetMouseStop(false);
    root_->SetVisible(false);
    root_->SetName("");
  }
  TPropertyObject::SaveToXml(node);
  if (!node) return;
  Ref<IHierStorage> window = node->AddChild("window");
  if (!window) return;
  // Left and top are written only when they differ from the root's anchor rounded half to even:
  // windowLeft_ 10 with anchor 12.5 rounds to 12, so left="10" is written; with anchor 10.0 it is
  // left out.
  int32_t rootLeft = root_ ? RoundHalfEven(root_->GetAnchorLeft()) : 0;
  int32_t rootTop = root_ ? RoundHalfEven(root_->GetAnchorTop()) : 0;
  WriteXmlInt(window, "left", windowLeft_, windowLeft_ != rootLeft);
  WriteXmlInt(window, "top", windowTop_, windowTop_ != rootTop);
  if (musics_) SaveObjectToChild(musics_, window, "musics");
  if (root_) SaveObject(root_, window);
}

// ---------------------------------------------------------------------------------------
// Showing and hiding

void TGameScreen::OnShowSounds() {
  // The show sound goes through the root's sounds, while music needs an engine reached through the
  // owner.
  if (root_) root_->PlaySound("sound_show_window");
  IEngine* engine = GetEngine();
  if (!musics_ || !engine) return;
  if (Ref<IMusic> music = musics_->FindMusic(Variant(kMusicBackground))) engine->PlayMusic(music);
}

void TGameScreen::OnHideSounds() {
  if (root_) root_->PlaySound("sound_hide_window");
  IEngine* engine = GetEngine();
  if (!musics_ || !engine) return;
  if (Ref<IMusic> music = musics_->FindMusic(Variant(kMusicBackground))) engine->StopMusic(music);
}

void TGameScreen::OnShow(const Ref<IParamCollection>&) {}

void TGameScreen::OnShown(const Ref<IParamCollection>&) {
  // The mouse guard starts over when the show effect ends, so clicks are swallowed for
  // kInputGuardMs from then.
  inputTimer_ = 0;
}

void TGameScreen::OnActivateApp(bool) {}

void TGameScreen::OnChildClosed(const std::string&, const Ref<IParamCollection>&) {
  // The guard also restarts when a screen above closes, so a click that closed it does not reach
  // this screen.
  inputTimer_ = 0;
}

void TGameScreen::OnWidgetEvent(IWidget*, int32_t, int32_t) {}

void TGameScreen::Show(const Ref<IParamCollection>& params) {
  LoadWindow();
  // Set before the hook, so a Hide run from inside OnShow clears it and the check below stops the
  // rest of the show.
  showPending_ = true;
  OnShow(params);
  // Closed from its own show hook: the hide has run, and nothing of the show may follow
  // it (no sound, no cursor, no root put back on view).
  if (!showPending_) return;
  active_ = true;
  OnShowSounds();
  ResetInput();
  // ResetInput has just dropped focus_ without OnKillFocus, so only the new widget is notified; -1
  // makes the search start at child 0.
  if (Ref<IWidget> first = NextFocus(-1)) {
    focus_ = first;
    first->OnSetFocus();
  }
  // The previous cursor is recorded only when the owner has cursors and one is current; Hide
  // restores it only when this is non-empty.
  previousCursorName_.clear();
  if (Ref<ICursorCollection> cursors = owner_ ? owner_->GetCursors() : nullptr) {
    if (Ref<ICursor> current = cursors->GetCurrentCursor())
      previousCursorName_ = current->GetName();
    cursors->SetCursor(cursorName_.empty() ? cursors->GetDefaultCursorName() : cursorName_);
  }
  if (root_) root_->SetVisible(true);
  showParams_ = params;
  // Without a running effect OnShown runs right here; otherwise Update retries it each frame.
  CheckShowCompletion();
}

void TGameScreen::CheckShowCompletion() {
  if (!showPending_) return;
  // While the root reports "applyingeffect", OnShown waits.
  if (root_ && root_->GetProperty("applyingeffect").ToBool(false)) return;
  // Cleared first: the hook may show this screen again.
  showPending_ = false;
  // A local copy, because OnShown may call Hide, which clears showParams_.
  Ref<IParamCollection> params = showParams_;
  OnShown(params);
}

void TGameScreen::Hide() {
  showParams_ = nullptr;
  // A screen hidden before its show effect ended was never shown to the player.
  showPending_ = false;
  OnHideSounds();
  // Focus is moved out before OnKillFocus, so a callback that sets focus again does not get
  // overwritten.
  if (Ref<IWidget> focus = std::move(focus_)) {
    focus_ = nullptr;
    focus->OnKillFocus();
  }
  if (root_) root_->SetVisible(false);
  // An empty name means Show found no current cursor, so the cursor is left as it is.
  if (previousCursorName_.empty()) return;
  if (Ref<ICursorCollection> cursors = owner_ ? owner_->GetCursors() : nullptr)
    cursors->SetCursor(previousCursorName_);
}

bool TGameScreen::Close(const Ref<IParamCollection>& result) {
  // False without an owner.
  return owner_ && owner_->CloseScreen(this, result);
}

// ---------------------------------------------------------------------------------------
// Frames

void TGameScreen::Update(int32_t dt) {
  // Saturates: a screen on view for weeks must not start swallowing clicks again.
  inputTimer_ = std::max(0, SaturateInt32(int64_t(inputTimer_) + dt));
  // The input timer runs even while inactive; root processing and the show completion check run
  // only while active.
  if (!active_) return;
  if (root_) root_->Process(dt);
  // Checked after Process, so an effect that ends this frame fires OnShown in the same frame.
  CheckShowCompletion();
}

void TGameScreen::Draw(ISurface* surface, int32_t x, int32_t y) {
  if (root_ && surface && root_->IsVisible()) DrawChildAt(root_.get(), surface, x, y);
}

bool TGameScreen::IsOpaqueOver(const TRect& rect) {
  // A hidden screen hides nothing, so the screens below it are still drawn.
  return root_ && root_->IsVisible() && root_->IsOpaqueOver(rect);
}

TRect TGameScreen::GetRect() {
  return root_ ? root_->GetRect() : TRect{};
}

bool TGameScreen::UpdateDirtyRects() {
  // wasActive_ gives one extra pass on the frame after deactivation: with active_ going from true
  // to false, this pass runs once, then stops from the next frame.
  if ((active_ || wasActive_) && root_) root_->UpdateDirtyRects(false, false);
  wasActive_ = active_;
  return active_;
}

// ---------------------------------------------------------------------------------------
// Input

bool TGameScreen::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // Returning true reports the event as handled, so it is swallowed instead of passed on.
  if (inputTimer_ < kInputGuardMs) return true;
  // A captured widget gets every mouse event wherever the point is.
  if (Ref<IWidget> capture = capture_) return capture->HandleMouse(message, point, keys);
  if (!root_) return false;
  Ref<IWidget> widget = root_->WidgetAtPos(point);
  if (!widget || !widget->IsMouseStop()) return false;
  return widget->HandleMouse(message, point, keys);
}

bool TGameScreen::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  // Keys first give focus to the first tab stop, with OnSetFocus sent through SetFocus.
  if (!focus_) {
    Ref<IWidget> first = NextFocus(-1);
    if (!first) return false;
    SetFocus(first);
  }
  Ref<IWidget> focus = focus_;
  if (!focus) return false;
  if (focus->HandleKey(message, keyCode, keyData)) return true;
  // Tab moves focus only on key-up and only when the focused widget did not use the key.
  if (message != input::kKeyUp || keyCode != input::kVkTab) return false;
  Ref<IWidgetCollection> children = root_ ? root_->GetChildren() : nullptr;
  // A name not found among the children gives -1, so the search starts from child 0.
  int index = children ? children->IndexOf(focus->GetName()) : -1;
  // With a single tab stop NextFocus wraps back to the same widget, which gets OnKillFocus and
  // then OnSetFocus.
  if (Ref<IWidget> next = NextFocus(index)) SetFocus(next);
  return bool(focus_);
}

// Scans after index to the end, then from 0 up to index itself. With 4 children and index 2 the
// order is 3, 0, 1, 2; with index -1 it is 0 to 3, and the second loop never runs.
Ref<IWidget> TGameScreen::NextFocus(int index) {
  Ref<IWidgetCollection> children = root_ ? root_->GetChildren() : nullptr;
  if (!children) return nullptr;
  auto qualifies = [](const Ref<IWidget>& w) { return w && w->IsTabStop() && w->IsVisible(); };
  int count = children->Count();
  for (int i = std::max(index + 1, 0); i < count; ++i)
    if (Ref<IWidget> w = children->GetByIndex(i); qualifies(w)) return w;
  for (int i = 0; i <= index && i < count; ++i)
    if (Ref<IWidget> w = children->GetByIndex(i); qualifies(w)) return w;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// IWindow

void TGameScreen::SetCapture(const Ref<IWidget>& widget) {
  // The old capture is told even when it is the widget being set again.
  if (Ref<IWidget> old = capture_) old->OnLoseCapture();
  capture_ = widget;
}

void TGameScreen::ReleaseCapture() {
  // Cleared before OnLoseCapture, so the callback sees no capture.
  Ref<IWidget> old = std::move(capture_);
  capture_ = nullptr;
  if (old) old->OnLoseCapture();
}

void TGameScreen::SetFocus(const Ref<IWidget>& widget) {
  if (Ref<IWidget> old = focus_) old->OnKillFocus();
  focus_ = widget;
  if (Ref<IWidget> focus = focus_) focus->OnSetFocus();
}

void TGameScreen::ClearFocus() {
  Ref<IWidget> old = std::move(focus_);
  focus_ = nullptr;
  if (old) old->OnKillFocus();
}

Ref<IWidgetCollection> TGameScreen::GetChildren() {
  // Loads the window first, so callers see the loaded children.
  LoadWindow();
  return root_ ? root_->GetChildren() : nullptr;
}

void TGameScreen::ResetInput() {
  LoadWindow();
  // Capture and focus are dropped without OnLoseCapture or OnKillFocus.
  capture_ = nullptr;
  focus_ = nullptr;
  if (root_) root_->Invalidate();
}

Ref<IWidget> TGameScreen::WidgetAtPos(const TPoint& point) {
  return root_ ? root_->WidgetAtPos(point) : nullptr;
}

Ref<IWidget> TGameScreen::FindWidget(std::string_view path) {
  LoadWindow();
  return root_ ? root_->FindWidget(path) : nullptr;
}

void TGameScreen::ShowWidget(std::string_view path, bool visible) {
  // Goes through FindWidget, which loads a pending window first, as do the two methods below.
  if (Ref<IWidget> widget = FindWidget(path)) widget->SetVisible(visible);
}

void TGameScreen::RestartWidget(std::string_view path) {
  if (Ref<IWidget> widget = FindWidget(path)) widget->Restart();
}

void TGameScreen::SetWidgetText(std::string_view path, const std::string& text) {
  if (Ref<IWidget> widget = FindWidget(path)) widget->SetProperty("text", Variant(text));
}

void TGameScreen::PlaySound(const std::string& name) {
  if (root_) root_->PlaySound(name);
}

void TGameScreen::StopSound(const std::string& name) {
  IEngine* engine = GetEngine();
  // Stopping looks the sound up in the root's own sounds, while FindSound asks the owner.
  Ref<ISoundCollection> sounds = root_ ? root_->GetSounds() : nullptr;
  if (!engine || !sounds) return;
  if (Ref<ISound> sound = sounds->FindSound(Variant(name))) engine->StopSound(sound);
}

// ---------------------------------------------------------------------------------------
// Owner chain

IEngine* TGameScreen::GetEngine() {
  return owner_ ? owner_->GetEngine() : nullptr;
}

IGameScreenOwner* TGameScreen::GetGameScreenOwner() {
  return owner_ ? owner_->GetGameScreenOwner() : nullptr;
}

TPoint TGameScreen::GetMousePos() {
  return owner_ ? owner_->GetMousePos() : TPoint{};
}

void TGameScreen::SetMousePos(const TPoint& point) {
  if (owner_) owner_->SetMousePos(point);
}

Ref<ISound> TGameScreen::FindSound(const std::string& name) {
  return owner_ ? owner_->FindSound(name) : nullptr;
}

// Redraw requests are dropped when there is no engine.
void TGameScreen::AddDirtyRect(const TRect& rect) {
  if (IEngine* engine = GetEngine()) engine->RedrawRect(rect);
}

Ref<IWidget> TGameScreen::CreateWidget(const std::string& factoryName,
                                       const Ref<IParamCollection>& params) {
  // The screen's own CreateWidgetFromFactory returns nothing, so only a root that supports
  // IWidgetOwner can create widgets.
  Ref<IWidgetOwner> root = Supports<IWidgetOwner>(root_);
  return root ? root->CreateWidgetFromFactory(factoryName, params) : nullptr;
}

// ---------------------------------------------------------------------------------------
// TGSCollection

void TGSCollection::Init() {
  TTypedCreationPersistItemCollection::Init();
  elementName_ = "gamescreens";
  itemElementName_ = "gamescreen";
}

Ref<IGameScreenSlave> TGSCollection::GetScreen(const Variant& address) {
  return items_->GetAs<IGameScreenSlave>(address);
}

// Keyed by the screen's name; a name already in the list is refused and the list is left
// unchanged.
bool TGSCollection::AddItem(const Ref<IGameScreenSlave>& screen) {
  if (!screen) return false;
  std::string id = screen->GetName();
  if (items_->Contains(id)) return false;
  items_->Add(screen, id);
  // Reports whether the add really took effect rather than assuming it did.
  return items_->Contains(id);
}

IGameScreenSlave* TGSCollection::ScreenAt(int index) const {
  // No reference is taken, and the index is passed on unchecked.
  return InterfaceCast<IGameScreenSlave>(static_cast<IInterface*>(items_->GetItemByIndex(index)));
}

Ref<IGameScreenSlave> TGSCollection::Last() const {
  int count = items_->GetCount();
  return count > 0 ? Ref<IGameScreenSlave>(ScreenAt(count - 1)) : nullptr;
}

bool TGSCollection::Remove(const std::string& id) {
  if (!items_->Contains(id)) return false;
  items_->Delete(Variant(id));
  return true;
}

void TGSCollection::ItemLoaded(const Ref<IInterface>& item) {
  // A loaded item that is not a screen becomes null and is refused by AddItem, as is a duplicate
  // name.
  AddItem(Supports<IGameScreenSlave>(item));
}
