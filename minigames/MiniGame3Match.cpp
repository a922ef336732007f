/*
 * Drives a match-three game on a T3MatchBoard: the XML properties size the board and its targets,
 * and a state machine steps through fill, explode, fall, settle, input and swap. The board calls
 * back through ItemMoved and ItemMade to make the widgets that show each move. Update advances the
 * state only when no cell's last animation is still alive, so each step waits for what the
 * previous one showed. The visible rows are deskY_ to 2 * deskY_ - 1, and screen positions
 * subtract deskY_ rows, so the store above the board sits at negative offsets. Scores and targets
 * change only in Explode, and only once initial_ has been cleared by the first kInput.
 */
#include "minigames/MiniGame3Match.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/CheckedMath.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// Largest side accepted in either direction; CanSettle refuses anything bigger, and its warning
// text repeats the same number.
constexpr int32_t kMaxSide = 64;
// Shuffles tried in one frame before the board waits for the next.
constexpr int kShufflesPerFrame = 4;
// Marks global_target as unset; IsWinReached and Explode then use 0 as the target.
constexpr int32_t kNoGlobalTarget = -999;

// Clamps into int32 range before wrapping the value, so pixel products such as column * pitch_
// cannot wrap around.
Variant Int(int64_t value) {
  return Variant::Integer(SaturateInt32(value));
}

}  // namespace

const TPropertyTable& T3MatchWidget::Properties() {
  using M = T3MatchWidget;
  static const TPropertyTable table(
      TMiniGameWidget::Properties(),
      {
          Attr("minsize", &M::minSize_).Int(3),
          Attr("resdelta", &M::resDelta_).Int(1),
          Attr("step", &M::step_).Int(),
          Attr("deskx", &M::deskX_).Int(),
          Attr("desky", &M::deskY_).Int(),
          Attr("itemcount", &M::kinds_).Int(),
          Attr("targets", &M::targetsText_).Str(),
          Attr("global_target", &M::globalTarget_).Int(kNoGlobalTarget),
      });
  return table;
}

void T3MatchWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  // Selection, phase and score are reset on every load, so reloading starts a fresh game.
  selected_ = false;
  selectedCell_ = secondCell_ = {-1, -1};
  initial_ = true;
  unsettled_ = false;
  targets_.clear();
  score_ = 0;
  // The distance in pixels between neighbouring cells. ItemMade and ItemMoved multiply by it, and
  // CellAtMouse divides by it.
  pitch_ = SaturateInt32(int64_t(resDelta_) + step_);
  // Negative sizes become 0, so CanSettle reports them as unplayable instead of Resize receiving
  // them.
  deskX_ = std::max(deskX_, 0);
  deskY_ = std::max(deskY_, 0);
  itemGroup_ = FindWidget("board/inner");
  itemPrefix_ = itemGroup_ ? "board/inner/item_" : "item_";
  boardReady_ = CanSettle();
  // An unplayable board keeps 0 x 0 cells, so every loop over it does nothing and Update never
  // advances it.
  board_.Resize(boardReady_ ? deskX_ : 0, boardReady_ ? deskY_ : 0);
  // Filling starts at once with initial_ set, so runs made by the fill vanish without scoring.
  if (boardReady_) SetState(kFill);
  // Runs after the first fill, so targets_ is still empty while that fill's explosions run; its
  // warning relies on boardReady_ being set.
  ReadTargets();
  score_ = 0;
  playing_ = true;
}

// Boards that could never settle would fill, explode or shuffle for ever.
bool T3MatchWidget::CanSettle() const {
  if (deskX_ > kMaxSide || deskY_ > kMaxSide) {
    WarnAboutGame("a board of " + std::to_string(deskX_) + " x " + std::to_string(deskY_) +
                  " is more than 64 x 64; it is left empty");
    return false;
  }
  // A run needs MinSize cells in a line and, to be made by a swap, one more cell beside
  // the line or a second line.
  int32_t x = deskX_, y = deskY_, n = minSize_;
  // Example: 3 x 1 with runs of 3 fails, because a full row leaves no cell to swap in; 4 x 1 or 3
  // x 2 passes.
  bool runPossible = (x >= n && (x > n || y >= 2)) || (y >= n && (y > n || x >= 2));
  if (x < 1 || y < 1 || kinds_ < 2 || n < 2 || !runPossible) {
    WarnAboutGame("a board of " + std::to_string(x) + " x " + std::to_string(y) + " with " +
                  std::to_string(kinds_) + " kinds and runs of " + std::to_string(n) +
                  " can never be played; it is left empty");
    return false;
  }
  return true;
}

void T3MatchWidget::ReadTargets() {
  targets_.clear();
  if (targetsText_.empty()) return;
  // Entries are "count" or "count:widget", separated by ';'. An entry's place in the list is the
  // kind it counts, because Explode indexes targets_ by cell.kind.
  for (const std::string& entry : Split(targetsText_, ';')) {
    if (entry.empty()) continue;
    std::vector<std::string> parts = Split(entry, ':');
    TTarget target;
    TryTextToInt(parts[0], target.remaining);
    if (parts.size() > 1) target.widget = parts[1];
    // The target's counter widget starts out showing the count still needed.
    if (Ref<IWidget> widget = FindWidget(target.widget))
      widget->SetProperty("text", Variant::Integer(target.remaining));
    targets_.push_back(std::move(target));
  }
  if (boardReady_ && int32_t(targets_.size()) > kinds_)
    WarnAboutGame(std::to_string(targets_.size()) + " targets for " + std::to_string(kinds_) +
                  " kinds; the targets past the kinds can never be reached");
}

std::string T3MatchWidget::ItemPath(const T3MatchBoard::TCell& cell) const {
  // An item number below 0 yields "delete" rather than a widget path.
  return cell.item < 0 ? std::string("delete") : itemPrefix_ + std::to_string(cell.item);
}

// Busy while any cell's last animation is alive, including boom, move and fall chains.
bool T3MatchWidget::IsQueueBusy() {
  for (int32_t c = 0; c < board_.Columns(); ++c)
    for (int32_t r = 0; r < board_.Height(); ++r) {
      const Ref<IWidget>& anim = board_.At(c, r).anim;
      if (anim && !anim->IsDead()) return true;
    }
  return false;
}

void T3MatchWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  // Each state step waits for the queue, so a swap stays in kSwap until both move animations end.
  if (boardReady_ && !IsQueueBusy()) NextState();
}

// ---------------------------------------------------------------------------------------
// States

bool T3MatchWidget::IsWinReached() const {
  if (!targets_.empty())
    return std::all_of(targets_.begin(), targets_.end(),
                       [](const TTarget& t) { return t.remaining < 1; });
  // With neither targets nor global_target, the threshold is 0, so the first kInput already wins.
  return score_ >= (globalTarget_ == kNoGlobalTarget ? 0 : globalTarget_);
}

void T3MatchWidget::SetState(uint8_t state) {
  state_ = state;
  switch (state) {
    case kBegin:
      MakeFeedback("begin_animation");
      break;
    case kInput:
      // A game skipped while its board settled takes no input.
      playing_ = !won_;
      initial_ = false;
      // Checked on each return to input, so a win made by a cascade ends the game before the next
      // move.
      if (IsWinReached()) SetState(kWon);
      break;
    case kSwap:
      // The selected item leaves its cell: it shows as deselected before it goes, or a
      // swap that makes a run would carry its selection away with it.
      if (selected_) SelectionAnimation("deselect_animation", "deselect_");
      board_.SwapAnimated(selectedCell_.X, selectedCell_.Y, secondCell_.X, secondCell_.Y,
                          T3MatchBoard::TMove::Swap, this);
      break;
    case kSwapBack:
      // Exchanges the same two cells again, which restores the board after a swap that made no
      // run.
      board_.SwapAnimated(selectedCell_.X, selectedCell_.Y, secondCell_.X, secondCell_.Y,
                          T3MatchBoard::TMove::Swap, this);
      Deselect();
      break;
    case kExplode:
      Explode();
      break;
    case kFall:
      // Initial falls stay silent, and so do falls that moved no item.
      if (board_.Fall(this) && !initial_) PlaySound("fall");
      break;
    case kFill:
      board_.Fill(kinds_, this);
      // Fill makes items at once without animating them, so the next state is chosen in this same
      // call instead of on a later Update.
      NextState();
      break;
    case kSettle:
      unsettled_ = false;
      // A board without any possible move is shuffled; unsettled_ records that this frame's
      // shuffles did not get there.
      if (!board_.FindPossibleMove(minSize_)) {
        PlaySound("no_turn");
        unsettled_ = !Reshuffle();
      }
      break;
    case kWon:
      Win();
      break;
    default:
      break;
  }
}

bool T3MatchWidget::Reshuffle() {
  for (int tries = 0; tries < kShufflesPerFrame; ++tries) {
    board_.Shuffle(this);
    // A shuffle that leaves a ready run is tried again, so the player never starts from a board
    // that would explode by itself.
    if (board_.FindPossibleMove(minSize_) && !board_.FindMatches(minSize_)) return true;
  }
  return false;
}

void T3MatchWidget::NextState() {
  switch (state_) {
    case kBegin:
      SetState(kInput);
      break;
    case kSwap:
      // Only a swap that makes a run stands; any other swap is undone by kSwapBack.
      SetState(board_.FindMatches(minSize_) ? kExplode : kSwapBack);
      break;
    case kSwapBack:
      SetState(kInput);
      break;
    case kExplode:
      // Runs after the boom animations end, so the items vanish only once their explosion has
      // played.
      RemoveMarkedItems();
      SetState(kFall);
      break;
    case kFall:
      SetState(kFill);
      break;
    case kFill:
      SetState(board_.FindMatches(minSize_) ? kExplode : kSettle);
      break;
    case kSettle:
      // Still no move, or a run, after this frame's shuffles: more next frame, unless the
      // game was skipped meanwhile and needs no board any more.
      if (unsettled_) {
        if (!won_) unsettled_ = !Reshuffle();
        break;
      }
      // The first settle goes through kBegin and its begin animation; later settles go straight
      // back to input.
      SetState(initial_ ? kBegin : kInput);
      break;
    default:
      break;
  }
}

void T3MatchWidget::RemoveMarkedItems() {
  for (int32_t c = 0; c < board_.Columns(); ++c)
    for (int32_t r = 0; r < board_.Height(); ++r) {
      if (!board_.IsMarked(c, r)) continue;
      T3MatchBoard::TCell& cell = board_.At(c, r);
      // The item widget is killed and the cell emptied, so Fall can pull the records above down
      // into it.
      if (cell.item >= 0)
        if (Ref<IWidget> item = FindWidget(ItemPath(cell))) item->SetDead(true);
      cell.item = -1;
      cell.kind = -1;
    }
}

void T3MatchWidget::Explode() {
  selected_ = false;
  selectedCell_ = {-1, -1};
  // turn counts only this explosion's hits per target; total keeps counting across turns.
  for (TTarget& target : targets_) target.turn = 0;
  int32_t scoreBefore = score_;
  for (int32_t c = 0; c < board_.Columns(); ++c)
    for (int32_t r = 0; r < board_.Height(); ++r) {
      T3MatchBoard::TCell& cell = board_.At(c, r);
      // Only marked cells that still hold an item get a boom, whose widget becomes the cell's last
      // animation for IsQueueBusy to wait on.
      if (!board_.IsMarked(c, r) || cell.item < 0) continue;
      Ref<IParamCollection> params = NewParams();
      params->SetValue("name", Variant("boom_" + std::to_string(NextId())));
      params->SetValue("link", Variant(ItemPath(cell)));
      if (Ref<IWidget> boom = MakeChild(initial_ ? "boom_animation_i" : "boom_animation", params)) {
        boom->SetPaused(false);
        cell.anim = boom;
      }
      if (initial_) continue;
      score_ = SaturateInt32(int64_t(score_) + 1);
      // Example: a cell of kind 1 counts towards targets_[1]. Kinds past the target list, and
      // targets already reached, are not counted.
      if (cell.kind >= 0 && size_t(cell.kind) < targets_.size()) {
        TTarget& target = targets_[size_t(cell.kind)];
        if (target.remaining > 0) {
          ++target.turn;
          target.total = SaturateInt32(int64_t(target.total) + 1);
        }
      }
    }
  bool success = false;
  for (TTarget& target : targets_) {
    // Plays for every target each turn, named by its hit count; a target with no hits plays
    // "combo_0".
    PlaySound("combo_" + std::to_string(target.turn));
    // Reached this turn: a target reached before no longer counts.
    if (target.remaining > 0 && target.remaining - target.turn < 1) success = true;
    // Example: remaining 2 and turn 3 gives success and remaining 0. A target already at 0 stays
    // at 0 and adds no success.
    target.remaining = std::max(target.remaining - target.turn, 0);
    Ref<IParamCollection> params = NewParams();
    params->SetValue("id", Variant::Integer(NextId()));
    params->SetValue("score", Variant::Integer(target.total));
    params->SetValue("score_need", Variant::Integer(target.remaining));
    params->SetValue("score_name", Variant(target.widget));
    MakeChild("scoring", params);
  }
  int32_t globalTarget = globalTarget_ == kNoGlobalTarget ? 0 : globalTarget_;
  // The turn that reaches the target counts down too: the counter ends at 0, not at what
  // was left before the winning swap.
  if (score_ > scoreBefore && scoreBefore < globalTarget) {
    Ref<IParamCollection> params = NewParams();
    params->SetValue("score", Variant::Integer(score_));
    params->SetValue("score_need", Variant::Integer(globalTarget));
    // Example: target 10, score 8 before and 11 after; the feedback fires, and reverce_score is
    // max(10 - 11, 0) = 0.
    params->SetValue("reverce_score", Int(std::max<int64_t>(int64_t(globalTarget) - score_, 0)));
    MakeFeedback("scoring", params);
  }
  // Outside the initial phase, removal waits for NextState after the booms end; the initial fill
  // removes and falls at once without waiting.
  if (!initial_) {
    if (success) PlaySound("success");
    PlaySound("boom");
    return;
  }
  RemoveMarkedItems();
  SetState(kFall);
}

// ---------------------------------------------------------------------------------------
// The player

bool T3MatchWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  // CellAtMouse divides by pitch_, so a pitch of 0 or less takes no input at all.
  if (state_ != kInput || !playing_ || pitch_ <= 0) return result;
  if (message == input::kLeftButtonDown && hovered_) {
    TPoint cell;
    if (CellAtMouse(cell)) ClickCell(cell.X, cell.Y);
  } else if (selected_ && IsDragRelease(message)) {
    // A release with a selection becomes a swap towards the drag's direction.
    DropDrag();
  }
  return result;
}

bool T3MatchWidget::CellAtMouse(TPoint& cell) {
  // The items stand at the board's anchor: a group's "left" and "top" follow what it
  // holds, the store above the board included.
  Ref<IWidget> board = FindWidget("board");
  int64_t x = int64_t(mouse_.X) - (board ? RoundHalfEven(board->GetAnchorLeft()) : 0);
  int64_t y = int64_t(mouse_.Y) - (board ? RoundHalfEven(board->GetAnchorTop()) : 0);
  // Left of or above the board is no cell, not column or row 0.
  if (x < 0 || y < 0) return false;
  // Board rows start below the store, hence + deskY_. Example: pitch 50, deskY_ 8, y 120 gives row
  // 2 + 8 = 10. Points right of or below the board still produce cells, and ClickCell's IsVisible
  // rejects them.
  cell = {SaturateInt32(x / pitch_), SaturateInt32(y / pitch_ + deskY_)};
  return true;
}

void T3MatchWidget::DropDrag() {
  // A gem dragged towards a neighbour swaps with it, as two clicks do. A hand's drag
  // seldom ends inside the very next cell: it may stop short of it or run past it, so
  // the drag's main direction names the neighbour.
  int64_t dx = int64_t(mouse_.X) - int64_t(pressPoint_.X);
  int64_t dy = int64_t(mouse_.Y) - int64_t(pressPoint_.Y);
  // Example: with pitch 60, a drag under 20 pixels on both axes counts as no drag.
  if (std::llabs(dx) < pitch_ / 3 && std::llabs(dy) < pitch_ / 3) return;
  TPoint to = selectedCell_;
  // Ties go horizontal; a neighbour off the board is rejected by ClickCell.
  if (std::llabs(dx) >= std::llabs(dy))
    to.X += dx > 0 ? 1 : -1;
  else
    to.Y += dy > 0 ? 1 : -1;
  ClickCell(to.X, to.Y);
}

void T3MatchWidget::ClickCell(int32_t column, int32_t row) {
  // Store cells and cells outside the board ignore clicks.
  if (!board_.IsVisible(column, row)) return;
  if (!selected_) {
    Select(column, row);
    return;
  }
  int32_t dc = std::abs(column - selectedCell_.X), dr = std::abs(row - selectedCell_.Y);
  // Manhattan distance 1 means an orthogonal neighbour, so diagonal cells only move the selection.
  if (dc + dr == 1) {
    secondCell_ = {column, row};
    SetState(kSwap);
  } else if (dc + dr == 0) {
    Deselect();
  } else {
    Select(column, row);
  }
}

void T3MatchWidget::SelectionAnimation(const char* factory, const char* prefix) {
  T3MatchBoard::TCell& cell = board_.At(selectedCell_.X, selectedCell_.Y);
  if (cell.item < 0) return;
  std::string path = ItemPath(cell);
  std::string name = prefix + path;
  // Skips making a second animation with the same name for the same item.
  if (HasChild(name)) return;
  Ref<IWidget> item = FindWidget(path);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name", Variant(name));
  params->SetValue("link", Variant(path));
  params->SetValue("x", Variant(item ? item->GetAnchorLeft() : 0.0));
  params->SetValue("y", Variant(item ? item->GetAnchorTop() : 0.0));
  MakeChild(factory, params);
}

void T3MatchWidget::Select(int32_t column, int32_t row) {
  // The previous item first plays its deselect animation, so only one item shows as selected.
  if (selected_) Deselect();
  selected_ = true;
  selectedCell_ = {column, row};
  PlaySound("select");
  SelectionAnimation("select_animation", "select_");
}

void T3MatchWidget::Deselect() {
  if (selected_) SelectionAnimation("deselect_animation", "deselect_");
  PlaySound("deselect");
  selected_ = false;
  selectedCell_ = {-1, -1};
}

// ---------------------------------------------------------------------------------------
// What the board shows

void T3MatchWidget::ItemMoved(int32_t column, int32_t row, T3MatchBoard::TCell& cell,
                              T3MatchBoard::TMove move) {
  if (cell.item < 0) return;
  // Swaps and shuffles move items; every other move is a fall, using the instant variant during
  // the initial fill.
  const char* factory = move == T3MatchBoard::TMove::Swap      ? "move_animation"
                        : move == T3MatchBoard::TMove::Shuffle ? "move_animation_i"
                        : initial_                             ? "fall_animation_i"
                                                               : "fall_animation";
  const char* prefix = move == T3MatchBoard::TMove::Fall ? "fall_" : "move_";
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name", Variant(prefix + std::to_string(NextId())));
  params->SetValue("link", Variant(ItemPath(cell)));
  params->SetValue("valX", Int(int64_t(column) * pitch_));
  // Pixel offsets from the visible top. Example: row 3 with deskY_ 8 and pitch 50 gives valY -250,
  // in the store above the board.
  params->SetValue("valY", Int((int64_t(row) - deskY_) * pitch_));
  // After the cell's running animation, else at once; either way the cell's last one now.
  if (Ref<IWidget> widget = MakeChild(factory, params)) AppendNext(widget, cell.anim);
}

void T3MatchWidget::ItemMade(int32_t column, int32_t row, T3MatchBoard::TCell& cell) {
  int32_t n = NextId();
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name", Variant("item_" + std::to_string(n)));
  params->SetValue("left", Int(int64_t(column) * pitch_));
  params->SetValue("top", Int((int64_t(row) - deskY_) * pitch_));
  // Each kind shifts the item's resource by resDelta_.
  params->SetValue("resD", Int(int64_t(cell.kind) * resDelta_));
  Ref<IWidget> item = CreateWidgetFromFactory("desk_item", params);
  cell.item = -1;
  if (!item) return;
  Ref<IWidgetCollection> children = itemGroup_ ? itemGroup_->GetChildren() : nullptr;
  // cell.item is set only once the widget has joined its group; otherwise it stays -1 and ItemPath
  // gives "delete".
  if (children ? children->Add(item) : children_->Add(item)) cell.item = n;
}
