/*
 * The sliding-tile puzzle's load, scramble and click handling. LoadFromXml reads the grid, tiles
 * and holes, then enters kShuffle, which scrambles the board and falls through to kPlay. In play a
 * click goes through ClickTile to Move, which queues feedback and swaps two cells, then sets
 * kCheck. Update waits until the last queued feedback has ended, then either wins or goes back to
 * kPlay and replays any click held meanwhile. items_ is indexed column + dimX_ * row, and each
 * item's home is the index of the cell it belongs in.
 */
#include "minigames/MiniGame15Puzzle.h"

#include <algorithm>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// Random moves Scramble tries; a move skipped for a missing widget still counts against this
// number.
constexpr int32_t kScrambleMoves = 1000;
// Boards past this many cells a side are refused.
constexpr int32_t kLargestSide = 64;

}  // namespace

const TPropertyTable& T15PuzzleWidget::Properties() {
  static const TPropertyTable table(
      TMiniGameWidget::Properties(), {},
      ReadByHand{"dim_x", "dim_y", "all_neibours", "all_holes", "shift_left", "shift_top",
                 "shift_width", "shift_height", "items", "hole_ids"});
  return table;
}

void T15PuzzleWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  // Negative sizes are clamped to 0, which gives an empty board.
  dimX_ = std::max(ReadXmlInt(node, "dim_x", 3), 0);
  dimY_ = std::max(ReadXmlInt(node, "dim_y", 3), 0);
  // A refused board has both sides set to 0, so items_ ends up empty and the board counts as
  // solved.
  if (dimX_ > kLargestSide || dimY_ > kLargestSide) {
    WarnAboutNode(node, "a board of " + std::to_string(dimX_) + " x " + std::to_string(dimY_) +
                            " cells is past " + std::to_string(kLargestSide) + " x " +
                            std::to_string(kLargestSide) + "; it is left empty");
    dimX_ = dimY_ = 0;
  }
  swapMode_ = ReadXmlBool(node, "all_neibours", false);
  allHoles_ = ReadXmlBool(node, "all_holes", false);
  // Cleared so that a reload carries over no half-made swap pick or held click.
  picked_ = {-1, -1};
  pendingClick_.clear();
  ReadItems(node);
  shiftLeft_ = ReadXmlInt(node, "shift_left", 0);
  shiftTop_ = ReadXmlInt(node, "shift_top", 0);
  shiftWidth_ = ReadXmlInt(node, "shift_width", 50);
  shiftHeight_ = ReadXmlInt(node, "shift_height", 50);
  // kShuffle scrambles and then sets kPlay, which sets playing_; the next line takes it back when
  // the game is already won.
  SetState(kShuffle);
  playing_ = !won_;
}

void T15PuzzleWidget::ReadItems(const Ref<IHierStorage>& node) {
  // The grid is always set, so a puzzle without tiles is a solved board, not garbage.
  items_.assign(size_t(dimX_) * size_t(dimY_), TItem{});
  for (size_t i = 0; i < items_.size(); ++i) items_[i].home = int32_t(i);
  std::string names = ReadXmlStr(node, "items");
  if (names.empty()) return;
  std::vector<std::string> entries = Split(names, ';');
  if (entries.size() > items_.size())
    WarnAboutNode(node, std::to_string(entries.size()) + " items for " +
                            std::to_string(items_.size()) + " cells; the rest are left out");
  // Only cells that have an entry get all_holes; an empty entry keeps "null_widget" as its widget
  // name but still takes the flag.
  for (size_t i = 0; i < entries.size() && i < items_.size(); ++i) {
    if (!entries[i].empty()) items_[i].widget = entries[i];
    items_[i].hole = allHoles_;
  }
  std::string holes = ReadXmlStr(node, "hole_ids");
  if (holes.empty()) return;
  for (const std::string& entry : Split(holes, ';')) {
    int32_t cell = -1;
    if (entry.empty()) continue;
    if (!TryTextToInt(entry, cell)) {
      WarnAboutNode(node, "hole \"" + entry + "\" is no cell number; left out");
      continue;
    }
    // Cell numbers outside the board are dropped without a warning, and a repeated number does
    // nothing more.
    if (cell >= 0 && size_t(cell) < items_.size()) items_[size_t(cell)].hole = true;
  }
}

TPoint T15PuzzleWidget::CellPoint(int32_t x, int32_t y) const {
  // The product is taken in 64 bits and saturated, e.g. shift_width 50, column 2, shift_left 10
  // gives x = 110.
  return {SaturateInt32(int64_t(shiftWidth_) * x + shiftLeft_),
          SaturateInt32(int64_t(shiftHeight_) * y + shiftTop_)};
}

void T15PuzzleWidget::Neighbours(TPoint cell, std::vector<TPoint>& out) const {
  out.clear();
  // On a 2 x 2 board, cell (0,0) gets (0,1), (1,0), (1,1).
  if (swapMode_) {
    for (int32_t x = 0; x < dimX_; ++x)
      for (int32_t y = 0; y < dimY_; ++y)
        if (x != cell.X || y != cell.Y) out.push_back({x, y});
    return;
  }
  // ClickTile slides into the first hole it finds in this order.
  if (cell.X > 0) out.push_back({cell.X - 1, cell.Y});
  if (cell.X + 1 < dimX_) out.push_back({cell.X + 1, cell.Y});
  if (cell.Y > 0) out.push_back({cell.X, cell.Y - 1});
  if (cell.Y + 1 < dimY_) out.push_back({cell.X, cell.Y + 1});
}

void T15PuzzleWidget::Holes(std::vector<TPoint>& out) const {
  out.clear();
  for (int32_t x = 0; x < dimX_; ++x)
    for (int32_t y = 0; y < dimY_; ++y)
      if (At(x, y).hole) out.push_back({x, y});
}

bool T15PuzzleWidget::IsNeighbourOfHole(TPoint cell) const {
  std::vector<TPoint> neighbours;
  Neighbours(cell, neighbours);
  return std::any_of(neighbours.begin(), neighbours.end(),
                     [&](TPoint n) { return At(n.X, n.Y).hole; });
}

bool T15PuzzleWidget::IsSolved() const {
  // Holes are checked like tiles, so a hole left away from its home cell keeps the board unsolved.
  for (int32_t y = 0; y < dimY_; ++y)
    for (int32_t x = 0; x < dimX_; ++x)
      if (size_t(At(x, y).home) != Index(x, y)) return false;
  return true;
}

bool T15PuzzleWidget::IsQueueBusy() {
  // Only the widget queued last is looked at; it is busy while it exists and is not dead.
  Ref<IWidget> tail = FindWidget(lastQueued_);
  return tail && !tail->IsDead();
}

bool T15PuzzleWidget::Move(TPoint a, TPoint b, const char* factory) {
  TItem& first = items_[Index(a.X, a.Y)];
  TItem& second = items_[Index(b.X, b.Y)];
  // When either name has no widget, nothing is queued or swapped and false is returned.
  if (!FindWidget(first.widget) || !FindWidget(second.widget)) return false;
  // The first cell's widget is sent to the second cell's point (x1, y1), and the second cell's
  // widget to the first cell's point (x2, y2).
  TPoint to = CellPoint(b.X, b.Y), from = CellPoint(a.X, a.Y);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name1", Variant(first.widget));
  params->SetValue("name2", Variant(second.widget));
  params->SetValue("x1", Variant::Integer(to.X));
  params->SetValue("y1", Variant::Integer(to.Y));
  params->SetValue("x2", Variant::Integer(from.X));
  params->SetValue("y2", Variant::Integer(from.Y));
  MakeFeedback(factory, params);
  // A move of a cell onto itself still queues its feedback but leaves the board as it was.
  if (&first != &second) std::swap(first, second);
  return true;
}

void T15PuzzleWidget::Scramble() {
  // The random moves are made on the board alone; the tiles are then dealt to where the
  // moves left them by one swap per misplaced cell, so a scramble of many moves costs a
  // handful of feedback widgets, not one per move.
  std::vector<TItem> solved = items_;
  // Both vectors are indexed by home cell: present tells whether a tile's widget exists, and moved
  // whether the scramble swapped that tile.
  std::vector<bool> moved(items_.size(), false), present(items_.size(), false);
  for (const TItem& item : items_) present[size_t(item.home)] = bool(FindWidget(item.widget));
  std::vector<TPoint> holes, movable, neighbours, targets;
  for (int32_t n = 0; n < kScrambleMoves; ++n) {
    // Sliding moves cannot part two holes again, so holes move only with tiles; any two
    // cells swap in swap mode.
    Holes(holes);
    movable.clear();
    for (TPoint hole : holes) {
      if (swapMode_) {
        // In swap mode every hole can move once the board has two cells.
        if (items_.size() > 1) movable.push_back(hole);
        continue;
      }
      Neighbours(hole, neighbours);
      if (std::any_of(neighbours.begin(), neighbours.end(),
                      [&](TPoint c) { return !At(c.X, c.Y).hole; }))
        movable.push_back(hole);
    }
    if (movable.empty()) break;  // no hole can move: the board stays as it is
    TPoint hole = movable[size_t(Random(int32_t(movable.size())))];
    Neighbours(hole, neighbours);
    targets.clear();
    for (TPoint c : neighbours)
      if (swapMode_ || !At(c.X, c.Y).hole) targets.push_back(c);
    // targets cannot be empty: in slide mode the hole was only kept because it has a neighbour
    // that is not a hole, and in swap mode the board has more than one cell.
    TPoint target = targets[size_t(Random(int32_t(targets.size())))];
    const size_t a = Index(hole.X, hole.Y), b = Index(target.X, target.Y);
    // A move needs both widgets, as in play.
    if (!present[size_t(items_[a].home)] || !present[size_t(items_[b].home)]) continue;
    moved[size_t(items_[a].home)] = moved[size_t(items_[b].home)] = true;
    std::swap(items_[a], items_[b]);
  }
  DealScrambled(std::move(solved), moved);
}

void T15PuzzleWidget::DealScrambled(std::vector<TItem> from, const std::vector<bool>& moved) {
  // dealt keeps the scrambled board and items_ goes back to solved; cells are then filled in row
  // order from later cells, since every cell before the current one already holds its final item.
  std::vector<TItem> dealt = std::move(items_);
  items_ = std::move(from);
  for (int32_t y = 0; y < dimY_; ++y)
    for (int32_t x = 0; x < dimX_; ++x) {
      const size_t cell = Index(x, y);
      const int32_t wanted = dealt[cell].home;
      // A tile that never moved is still at home in both boards, and no earlier swap takes it, so
      // it needs no feedback.
      if (!moved[size_t(wanted)]) continue;
      // Every tile that moved is put on its cell's point, even one the moves brought home.
      size_t there = cell;
      while (items_[there].home != wanted) ++there;
      Move({int32_t(there % size_t(dimX_)), int32_t(there / size_t(dimX_))}, {x, y}, "shuffle");
    }
}

// kShuffle goes straight on to kPlay; kCheck only records the state until Update has checked the
// board.
void T15PuzzleWidget::SetState(TState state) {
  state_ = state;
  switch (state) {
    case kPlay:
      playing_ = true;
      break;
    case kCheck:
      break;
    case kShuffle:
      Scramble();
      SetState(kPlay);
      break;
    case kWon:
      Win();
      break;
  }
}

void T15PuzzleWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  // The board is judged only after the move's feedback has finished playing.
  if (won_ || state_ != kCheck || IsQueueBusy()) return;
  SetState(IsSolved() ? kWon : kPlay);
  // A click held back during the check is played once the state is kPlay again.
  if (state_ != kPlay || pendingClick_.empty()) return;
  std::string name;
  name.swap(pendingClick_);
  ClickTile(name);
}

bool T15PuzzleWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  // Only a left-button press over a child counts; the child's name picks the tile.
  if (message == input::kLeftButtonDown && hovered_) ClickTile(GetHoveredWidgetName());
  return result;
}

// Made as a child rather than queued, and unpaused at once, so it plays beside the queue without
// keeping IsQueueBusy true.
void T15PuzzleWidget::TileFeedback(const char* factory, const std::string& name, TPoint cell) {
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant::Integer(NextId()));
  params->SetValue("name", Variant(name));
  TPoint at = CellPoint(cell.X, cell.Y);
  params->SetValue("x", Variant::Integer(at.X));
  params->SetValue("y", Variant::Integer(at.Y));
  if (Ref<IWidget> widget = MakeChild(factory, params)) widget->SetPaused(false);
}

void T15PuzzleWidget::ClickTile(const std::string& name) {
  // Only the latest click made during a check is kept.
  if (playing_ && state_ == kCheck) {
    pendingClick_ = name;
    return;
  }
  if (!playing_ || state_ != kPlay) return;
  TPoint cell{-1, -1};
  // When two cells carry the same name, the one found last in column order is used.
  for (int32_t x = 0; x < dimX_; ++x)
    for (int32_t y = 0; y < dimY_; ++y)
      if (At(x, y).widget == name) cell = {x, y};
  if (cell.X < 0) return;
  if (!IsNeighbourOfHole(cell)) {
    // A tile that cannot move still answers, so the click is not taken for lost.
    TileFeedback("blocked", name, cell);
    return;
  }
  if (!swapMode_) {
    std::vector<TPoint> neighbours;
    Neighbours(cell, neighbours);
    for (TPoint n : neighbours)
      if (At(n.X, n.Y).hole) {
        Move(cell, n, "move");
        break;
      }
    SetState(kCheck);
    return;
  }
  // Swap mode needs two clicks: the first picks a tile, and the second swaps the picked tile with
  // the one clicked. Clicking the same tile twice is a move of a cell onto itself, so nothing is
  // swapped.
  if (picked_.X < 0) {
    picked_ = cell;
    TileFeedback("pick", name, cell);
    return;
  }
  Move(picked_, cell, "move");
  TileFeedback("unpick", name, cell);
  picked_ = {-1, -1};
  SetState(kCheck);
}
