/*
 * Base widget for minigames: a visual group whose attributes fill fields for follow widgets, a
 * drag block, and game state. It keeps the mouse position in child coordinates for the games. Win
 * and Skip end a game through a "win" widget. Feedback widgets are chained into a queue, each one
 * named in the previous tail's "next" property, and the tail is remembered by name in lastQueued_.
 * Follow widgets are placed from the pointer by linear factors and offsets, and shown only inside
 * a follow area. LoadFromXml resets the counters and the queue and parses the follow records;
 * ReleaseOwner drops them.
 */
#include "minigames/MiniGame.h"

#include <cmath>
#include <cstdlib>

#include "foundation/CheckedMath.h"
#include "foundation/Exceptions.h"
#include "foundation/Params.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"
#include "shell/GameScreenInterfaces.h"

namespace {

// A Variant counts as a value only when it is neither empty nor null. The queue and the
// numbered-property copy rely on this to detect an end.
bool HasValue(const Variant& v) { return !v.IsEmpty() && !v.IsNull(); }

// A number of a placement; nothing written counts as 0.
double PlacementNumber(std::string_view text) {
  // A non-empty text that is not a number throws. The exception leaves ParseFollowWidgets and
  // LoadFromXml.
  if (text.empty()) return 0;
  double value = 0;
  if (!TryTextToFloat(text, value))
    throw Exception("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

}  // namespace

const TPropertyTable& TMiniGameWidget::Properties() {
  using M = TMiniGameWidget;
  // Defaults for block_width and block_height are taken from the widget's size when the attributes
  // are read.
  static const TPropertyTable table(TVisualGroupWidget::Properties(), {
      Attr("follow_widgets", &M::followText_).Str(),
      Attr("follow_left", &M::followLeft_).Int(),
      Attr("follow_top", &M::followTop_).Int(),
      Attr("follow_width", &M::followWidth_).Int(),
      Attr("follow_height", &M::followHeight_).Int(),
      Attr("follow_mask", &M::followMask_).Str("null_widget"),
      Attr("block_left", &M::blockLeft_).Int(),
      Attr("block_top", &M::blockTop_).Int(),
      Attr("block_width", &M::blockWidth_).Int([](M& m) { return m.GetWidth(); }),
      Attr("block_height", &M::blockHeight_).Int([](M& m) { return m.GetHeight(); }),
      Attr("block_drag", &M::blockDrag_).Bool(),
      // Each read of "id" hands out the next number: templates name their copies by it.
      Prop<M>("id", [](M& m) { return Variant::Integer(m.NextId()); }),
      // Setting "need_skip", whatever the value, is the player's request to skip (the play
      // screen's skip list hands it "0;", which is no Boolean): taken as it comes.
      Prop<M>("need_skip", [](M& m) { return Variant(m.skipOffered_); },
              [](M& m, const Variant&) { m.Skip(); }),
      Prop<M>("win", [](M& m) { return m.won_; }),
  });
  return table;
}

void TMiniGameWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TVisualGroupWidget::LoadFromXml(node);
  // The id counter and the win state restart on every load, so ids handed out after a reload start
  // again from the beginning.
  idCounter_ = 0;
  won_ = false;
  if (!node) return;
  dataFile_ = StorageDataFile(node);
  // The queue starts with "null_widget" as its tail name, so the first feedback widget is chained
  // after whatever FindWidget gives for that name.
  lastQueued_ = "null_widget";
  // The size of the children loaded just now, which the attributes could not see.
  if (ReadXmlStr(node, "block_width").empty()) blockWidth_ = GetWidth();
  if (ReadXmlStr(node, "block_height").empty()) blockHeight_ = GetHeight();
  // The follow records are parsed only after the attributes have filled followText_. A malformed
  // placement throws from here.
  follow_ = ParseFollowWidgets(followText_);
}

void TMiniGameWidget::WarnAboutGame(const std::string& what) const {
  Warn(dataFile_, typeName_ + " \"" + name_ + "\": " + what);
}

void TMiniGameWidget::SetOwner(IWidgetOwner* owner) {
  TVisualGroupWidget::SetOwner(owner);
  // A game solved before it was attached has nothing left to skip.
  skipOffered_ = !won_;
}

void TMiniGameWidget::ReleaseOwner() {
  TVisualGroupWidget::ReleaseOwner();
  // The follow records are rebuilt only by LoadFromXml, so after ReleaseOwner no widgets follow
  // the pointer until the next load.
  hovered_ = nullptr;
  follow_.clear();
}

Ref<IWidget> TMiniGameWidget::WidgetAtPos(const TPoint& point) {
  // Any hit on a child returns the game widget itself rather than the child, and remembers the
  // child in hovered_. The followers move on every probe, including probes from
  // GetHoveredWidgetName.
  hovered_ = TVisualGroupWidget::WidgetAtPos(point);
  if (!follow_.empty()) FollowMouse(point);
  return hovered_ ? Ref<IWidget>(this) : nullptr;
}

bool TMiniGameWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TVisualGroupWidget::HandleMouse(message, point, keys);
  // The position is stored after the base class handles the message. The press point is taken only
  // on a left button down, and IsDragRelease compares against it.
  mouse_ = ToChildSpace(ScreenToLocalPoint(point));
  if (message == input::kLeftButtonDown) pressPoint_ = mouse_;
  return result;
}

bool TMiniGameWidget::IsDragRelease(uint32_t message) const {
  // A hand's click wanders a pixel or two.
  constexpr int64_t kClickWobble = 5;
  // Example: a press at (100,100) and a release at (104,103) is a click, since neither axis moves
  // more than 5. A release at (106,100) is a drag. The 64-bit difference avoids overflow at
  // extreme coordinates.
  return message == input::kLeftButtonUp &&
         (std::llabs(int64_t(mouse_.X) - pressPoint_.X) > kClickWobble ||
          std::llabs(int64_t(mouse_.Y) - pressPoint_.Y) > kClickWobble);
}

// ---------------------------------------------------------------------------------------
// The result protocol

void TMiniGameWidget::EndGame() {
  // Playing stops, so FollowMouse does nothing from now on. The skip offer ends, the followers
  // hide, and the pointer is shown again.
  playing_ = false;
  skipOffered_ = false;
  won_ = true;
  HideFollowWidgets();
  SetCursor("default");
}

void TMiniGameWidget::KillChild(const std::string& name) {
  // The child is marked dead and then removed through RemoveDead, so it leaves the children list
  // at once.
  if (Ref<IWidget> child = children_->GetByName(name)) {
    child->SetDead(true);
    children_->RemoveDead();
  }
}

void TMiniGameWidget::Win(const Ref<IParamCollection>& params) {
  EndGame();
  // The game still ends when a "win" child already exists, but no second one is made, so repeated
  // wins or skips show one result.
  if (HasChild("win")) return;
  Ref<IParamCollection> p = params ? params : NewParams();
  if (Ref<IWidget> widget = CreateWidgetFromFactory("win", p)) {
    children_->Add(widget);
    // The result widget joins the feedback queue, so it follows any feedback still playing.
    EnqueueWidget(widget);
  }
}

void TMiniGameWidget::Skip() {
  // A game already solved (one whose data ends it through "need_skip") was not skipped.
  if (won_) return Win();
  Ref<IParamCollection> params = NewParams();
  // The skip result reaches the "win" factory as the parameter "mg_result".
  params->SetValue("mg_result", Variant(std::string("%mg_skipped%")));
  Win(params);
}

// ---------------------------------------------------------------------------------------
// The feedback queue

Ref<IParamCollection> TMiniGameWidget::NewParams() {
  return Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
}

Ref<IWidget> TMiniGameWidget::MakeChild(const std::string& factory,
                                        const Ref<IParamCollection>& params) {
  Ref<IWidget> widget = CreateWidgetFromFactory(factory, params ? params : NewParams());
  if (widget) children_->Add(widget);
  return widget;
}

void TMiniGameWidget::Announce(const std::string& factory, int32_t round, int32_t rounds) {
  Ref<IParamCollection> params = NewParams();
  // An announcement gets a fresh id and its round numbers. It is unpaused at once and never joins
  // the queue.
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("round", Variant::Integer(round));
  params->SetValue("rounds", Variant::Integer(rounds));
  if (Ref<IWidget> widget = MakeChild(factory, params)) widget->SetPaused(false);
}

Ref<IWidget> TMiniGameWidget::MakeFeedback(const std::string& factory,
                                           Ref<IParamCollection> params) {
  if (!params) params = NewParams();
  // Each feedback widget gets a fresh id. When the factory makes nothing, EnqueueWidget returns
  // and the queue tail stays as it was.
  params->SetValue("id", Variant::Integer(NextId()));
  Ref<IWidget> widget = MakeChild(factory, params);
  EnqueueWidget(widget);
  return widget;
}

// Aliases are "\name=value" pieces, and spaces are removed first. Example: "\next =
// panel.next\x=1" becomes "\next=panel.next\x=1". The key "\next=" is found, the text up to the
// next "\" is "next=panel.next", and splitting on "=" gives "panel.next". A missing key, or a
// widget that is not a TAbstractWidget, gives "".
std::string TMiniGameWidget::GetAlias(IWidget* widget, std::string_view name) {
  if (!widget) return {};
  auto* abstract = InterfaceCast<TAbstractWidget>(widget);
  if (!abstract) return {};
  std::string aliases = abstract->GetAliases();
  std::erase(aliases, ' ');
  std::string key = "\\" + std::string(name) + "=";
  size_t at = aliases.find(key);
  if (at == std::string::npos) return {};
  std::string_view rest = std::string_view(aliases).substr(at + 1);
  rest = rest.substr(0, rest.find('\\'));
  std::vector<std::string> pieces = Split(rest, '=');
  return pieces.size() > 1 ? pieces[1] : std::string();
}

Ref<IWidget> TMiniGameWidget::InnerOf(IWidget* tail, bool& hasAlias) {
  // An alias forwarding "next" to an inner widget ends in a separator and "next".
  std::string alias = GetAlias(tail, "next");
  // The last five characters, the separator and "next", are dropped, so "panel.next" leaves
  // "panel". A value of five characters or fewer counts as no alias.
  alias = alias.size() > 5 ? alias.substr(0, alias.size() - 5) : std::string();
  hasAlias = !alias.empty();
  return hasAlias ? tail->FindWidget(alias) : nullptr;
}

void TMiniGameWidget::ChainAfter(IWidget* tail, const Ref<IWidget>& widget) {
  bool hasAlias = false;
  Ref<IWidget> inner = tail ? InnerOf(tail, hasAlias) : nullptr;
  // With no tail, a dead tail, or a dead inner widget, nothing ahead of the new widget is still
  // running, so it is unpaused at once.
  if (!tail || tail->IsDead() || (inner && inner->IsDead())) {
    widget->SetPaused(false);
    return;
  }
  // A tail with no "next" value cannot take a follower, so the new widget starts at once instead.
  Variant next = tail->GetProperty("next");
  if (!HasValue(next)) {
    widget->SetPaused(false);
    return;
  }
  // The new widget's name is appended to the tail's "next" list after a ";". The widget's paused
  // state is left unchanged here.
  tail->SetProperty("next", Variant(next.ToString() + ";" + widget->GetName()));
}

void TMiniGameWidget::EnqueueWidget(const Ref<IWidget>& widget) {
  if (!widget) return;
  Ref<IWidget> tail = FindWidget(lastQueued_);
  ChainAfter(tail.get(), widget);
  // The tail name moves to the new widget even when it was started at once, so the next feedback
  // chains after it.
  lastQueued_ = widget->GetName();
}

// This is the same chaining as EnqueueWidget, but against a tail the caller holds, which is
// advanced in place. lastQueued_ is not touched.
void TMiniGameWidget::AppendNext(const Ref<IWidget>& widget, Ref<IWidget>& tail) {
  if (!widget) return;
  ChainAfter(tail.get(), widget);
  tail = widget;
}

// Busy means the last queued widget is still alive. When that widget forwards "next" through an
// alias, the inner widget decides instead; an alias whose inner widget is not found counts as
// idle.
bool TMiniGameWidget::IsQueueBusy() {
  Ref<IWidget> tail = FindWidget(lastQueued_);
  if (!tail) return false;
  bool hasAlias = false;
  Ref<IWidget> inner = InnerOf(tail.get(), hasAlias);
  if (!hasAlias) return !tail->IsDead();
  return inner && !inner->IsDead();
}

void TMiniGameWidget::CopyNumberedParams(const Ref<IParamCollection>& params, IWidget* widget,
                                         std::string_view prefix) {
  params->SetValue("id", Variant::Integer(NextId()));
  CopyNumbered(params, widget, prefix);
}

void TMiniGameWidget::CopyNumbered(const Ref<IParamCollection>& params, IWidget* widget,
                                   std::string_view prefix) {
  if (!widget) return;
  // Copies prefix1, prefix2, and so on, stopping at the first one with no value. With "item1" and
  // "item2" set and "item3" empty, two values are copied, and a gap hides everything after it.
  for (int n = 1;; ++n) {
    std::string name = std::string(prefix) + std::to_string(n);
    Variant value = widget->GetProperty(name);
    if (!HasValue(value)) break;
    params->SetValue(name, value);
  }
}

// ---------------------------------------------------------------------------------------
// Helpers for the games

std::vector<std::string> TMiniGameWidget::Split(std::string_view text, char separator) {
  // There is always at least one piece. Empty text gives [""], "a;;b" gives ["a", "", "b"], and a
  // trailing separator adds a final "".
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
}

bool TMiniGameWidget::IsOutsideBlock(const TPoint& point) const {
  // Without block_drag, no point is outside. The edges count as inside, so x equal to left plus
  // width is still in. The 64-bit sums avoid overflow.
  if (!blockDrag_) return false;
  int64_t right = int64_t(blockLeft_) + blockWidth_;
  int64_t bottom = int64_t(blockTop_) + blockHeight_;
  return point.X < blockLeft_ || point.X > right || point.Y < blockTop_ || point.Y > bottom;
}

std::string TMiniGameWidget::GetHoveredWidgetName() {
  // With no owner, the origin is used. WidgetAtPos then refreshes hovered_ and moves the followers
  // as a side effect.
  TPoint mouse = owner_ ? owner_->GetMousePos() : TPoint{};
  WidgetAtPos(ScreenToLocalPoint(mouse));
  return hovered_ ? hovered_->GetName() : std::string("null_widget");
}

// ---------------------------------------------------------------------------------------
// Follow widgets

std::vector<TMiniGameWidget::TFollowRecord> TMiniGameWidget::ParseFollowWidgets(
    std::string_view text) {
  std::vector<TFollowRecord> records;
  if (text.empty()) return records;
  // Example: "hand:2_10x1_-5" gives the name "hand", kx 2, bx 10, ky 1, by -5. "hand" alone, or
  // text without an "x", leaves the missing parts at 0. Empty entries, such as the one after a
  // trailing ";", are skipped.
  for (const std::string& entry : Split(text, ';')) {
    size_t colon = entry.find(':');
    TFollowRecord record;
    record.name = entry.substr(0, colon);
    if (record.name.empty()) continue;
    if (colon != std::string::npos) {
      // [kx][_bx][x[ky][_by]]: what is not written is 0.
      std::string_view rest = std::string_view(entry).substr(colon + 1);
      size_t x = rest.find('x');
      std::string_view first = rest.substr(0, x);
      std::string_view second = x == std::string_view::npos ? std::string_view() : rest.substr(x + 1);
      auto factorOffset = [](std::string_view part, double& k, double& b) {
        size_t bar = part.find('_');
        k = PlacementNumber(part.substr(0, bar));
        b = bar == std::string_view::npos ? 0 : PlacementNumber(part.substr(bar + 1));
      };
      factorOffset(first, record.kx, record.bx);
      factorOffset(second, record.ky, record.by);
    }
    records.push_back(std::move(record));
  }
  return records;
}

void TMiniGameWidget::SetCursor(const char* name) {
  IEventHandler* handler = GetEventHandler();
  IGameScreenOwner* screens = handler ? handler->GetGameScreenOwner() : nullptr;
  Ref<ICursorCollection> cursors = screens ? screens->GetCursors() : nullptr;
  // With no cursor collection, or no current cursor, the pointer is left as it is.
  if (!cursors || !cursors->GetCurrentCursor()) return;
  // A game's cursors need not name one "default": their own default stands for it, or the
  // pointer hidden over a follow area would stay hidden once the game is left.
  if (!cursors->SetCursor(name) && std::string_view(name) == "default")
    cursors->SetCursor(cursors->GetDefaultCursorName());
}

void TMiniGameWidget::HideFollowWidgets() {
  for (const TFollowRecord& record : follow_)
    if (Ref<IWidget> widget = FindWidget(record.name)) widget->SetVisible(false);
}

bool TMiniGameWidget::InFollowArea(const TPoint& ownerPoint) {
  // A widget found under the mask name decides by its own hit test, in child space. Otherwise the
  // follow rectangle, in owner coordinates, decides: its left and top edges are inside, its right
  // and bottom edges outside.
  if (Ref<IWidget> mask = FindWidget(followMask_))
    return mask->ContainsPoint(ToChildSpace(ownerPoint), false);
  int64_t x = ownerPoint.X, y = ownerPoint.Y;
  return followLeft_ <= x && x < int64_t(followLeft_) + followWidth_ && followTop_ <= y &&
         y < int64_t(followTop_) + followHeight_;
}

void TMiniGameWidget::FollowMouse(const TPoint& point) {
  // Followers move only while the game is playing. EndGame stops this.
  if (!playing_) return;
  if (!InFollowArea(point)) {
    SetCursor("default");
    HideFollowWidgets();
    return;
  }
  SetCursor("none");
  TPoint child = ToChildSpace(point);
  // dx and dy take a follower's child-space position back to owner space, where InFollowArea
  // measures.
  int64_t dx = int64_t(point.X) - child.X, dy = int64_t(point.Y) - child.Y;
  bool shown = false;
  for (const TFollowRecord& record : follow_) {
    Ref<IWidget> widget = FindWidget(record.name);
    if (!widget) continue;
    // Example: pointer at child (40,30) with kx=1, bx=-8, ky=1, by=-8 puts the anchor at (32,22).
    double left = child.X * record.kx + record.bx;
    double top = child.Y * record.ky + record.by;
    widget->SetAnchorLeft(left);
    widget->SetAnchorTop(top);
    TPoint p{RoundHalfEven(left), RoundHalfEven(top)};
    // Each follower is shown only if its own rounded position, moved back to owner space and
    // clamped to 32 bits, lies in the follow area.
    if (InFollowArea(TPoint{SaturateInt32(p.X + dx), SaturateInt32(p.Y + dy)})) {
      widget->SetVisible(true);
      shown = true;
    } else {
      widget->SetVisible(false);
      // A hidden follower brings the default pointer back only if no earlier follower in the list
      // was shown.
      if (!shown) SetCursor("default");
    }
  }
}
