/*
 * Keeps the packing game's model: cells_ with snap points, groups and occupants, and items_ whose
 * parts are offsets from the item widget's anchor. A press on an item runs BeginDrag, which
 * remembers the cell it came from and frees its cells through Lift. Update and FollowPointer carry
 * the widget with the pointer. A drag release or the next press runs EndDrag, where PlaceItem
 * snaps the item onto cells or refuses it, and ReturnItem may put it back. UpdateCells redraws
 * each cell's feedback after a change, and EndDrag ends with the group and solution tests, raising
 * Win the first time IsSolved holds.
 */
#include "minigames/MiniGamePackage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// A cell taken by another item or of another group is only a last resort.
constexpr int64_t kOccupiedPenalty = 1000;
// Both penalties add to the rounded distance: a free own-group cell 30 away scores 30, a taken one
// 1030, and a taken foreign one 2030.
constexpr int64_t kForeignPenalty = 1000;
// Starting score of PlaceItem's per-part search. Since a cell must score strictly less, one at
// 9999 or above is never chosen.
constexpr int64_t kNoCellScore = 9999;
// BeginDrag only remembers a cell of the item's own that is nearer than this to its first part.
constexpr double kMaxRememberDistance = 1366;

// "dx" "x" "dy"; what does not read counts as 0.
TPackageWidget::TPart ParsePart(const std::string& text) {
  TPackageWidget::TPart part;
  // "3x-2" gives dx 3 and dy -2; "5" has no 'x' and gives dx 5 and dy 0.
  size_t x = text.find('x');
  TryTextToInt(text.substr(0, x), part.dx);
  if (x != std::string::npos) TryTextToInt(text.substr(x + 1), part.dy);
  return part;
}

int64_t Distance(int32_t dx, int32_t dy) {
  // The squares are taken in double so large offsets do not overflow int32. For example, (3, 4)
  // gives 5.
  return int64_t(std::llround(std::sqrt(double(dx) * dx + double(dy) * dy)));
}

}  // namespace

const TPropertyTable& TPackageWidget::Properties() {
  using P = TPackageWidget;
  static const TPropertyTable table(TMiniGameWidget::Properties(),
                                    {
                                        Attr("infelicity", &P::infelicity_).Int(),
                                        Attr("infelicity_x", &P::infelicityX_).Int(&P::infelicity_),
                                        Attr("infelicity_y", &P::infelicityY_).Int(&P::infelicity_),
                                        Attr("shuffle", &P::shuffle_).Bool(),
                                        Attr("switch", &P::switch_).Bool(),
                                        Attr("return", &P::return_).Bool(),
                                        Attr("hide_full_group", &P::hideFullGroup_).Bool(),
                                        Attr("engage_alien", &P::engageAlien_).Bool(true),
                                        Attr("cellcount", &P::cellCount_).Int(),
                                    },
                                    ReadByHand{"infelicity_x", "infelicity_y"});
  return table;
}

void TPackageWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  // The tolerances follow "infelicity" unless given themselves.
  if (ReadXmlStr(node, "infelicity_x").empty()) infelicityX_ = infelicity_;
  if (ReadXmlStr(node, "infelicity_y").empty()) infelicityY_ = infelicity_;
  cells_.clear();
  // A negative cellcount counts as 0, and a cellcount above the children present is cut to those
  // present.
  int32_t count = std::min(std::max(cellCount_, 0), node->GetChildCount("cell"));
  for (int32_t i = 0; i < count; ++i) {
    Ref<IHierStorage> c = node->GetChild("cell", i);
    TCell cell;
    cell.widget = ReadXmlStr(c, "name");
    Ref<IWidget> widget = FindWidget(cell.widget);
    // Without an "x", the snap point comes from the cell widget's anchor rounded half-even (100.5
    // gives 100), or 0 without that widget.
    cell.x = ReadXmlInt(c, "x", widget ? RoundHalfEven(widget->GetAnchorLeft()) : 0);
    cell.y = ReadXmlInt(c, "y", widget ? RoundHalfEven(widget->GetAnchorTop()) : 0);
    cell.group = ReadXmlInt(c, "group", 0);
    cells_.push_back(std::move(cell));
  }
  items_.clear();
  for (int32_t i = 0; i < node->GetChildCount("item"); ++i) {
    Ref<IHierStorage> it = node->GetChild("item", i);
    TItem item;
    item.name = ReadXmlStr(it, "name");
    item.group = ReadXmlInt(it, "group", 0);
    // "0x0;40x0;;" gives two parts; the empty pieces are skipped.
    for (const std::string& part : Split(ReadXmlStr(it, "cells"), ';'))
      if (!part.empty()) item.parts.push_back(ParsePart(part));
    items_.push_back(std::move(item));
  }
  // The drag state is reset before Shuffle, whose PlaceItem calls may begin drags of displaced
  // items only when switch_ is set.
  solvedOnce_ = false;
  dragging_ = false;
  dragged_.clear();
  rememberedCell_ = -1;
  if (shuffle_) Shuffle();
  playing_ = true;
}

TPackageWidget::TItem* TPackageWidget::FindItem(const std::string& name) {
  for (TItem& item : items_)
    if (item.name == name) return &item;
  return nullptr;
}

const TPackageWidget::TItem* TPackageWidget::FindItem(const std::string& name) const {
  // The const overload reuses the non-const search, so both find the first item with that name.
  return const_cast<TPackageWidget*>(this)->FindItem(name);
}

TPoint TPackageWidget::ChildMouse() {
  // Without an owner the point (0, 0) is used.
  return ToChildSpace(ScreenToLocalPoint(owner_ ? owner_->GetMousePos() : TPoint{}));
}

bool TPackageWidget::LiesOn(IWidget* widget, const TPart& part, const TCell& cell, int32_t& dx,
                            int32_t& dy) const {
  if (!widget) return false;
  // Anchor (100, 50), part (40, 0) and cell (138, 52) with tolerance 5: x = 140, offX = 2, offY =
  // -2, so the part lies on the cell with dx 2 and dy -2.
  int64_t x = int64_t(part.dx) + RoundHalfEven(widget->GetAnchorLeft());
  int64_t y = int64_t(part.dy) + RoundHalfEven(widget->GetAnchorTop());
  int64_t offX = x - cell.x, offY = y - cell.y;
  // The tolerance is inclusive: with 0 only an exact match lies on the cell.
  if (std::llabs(offX) > infelicityX_ || std::llabs(offY) > infelicityY_) return false;
  dx = int32_t(offX);
  dy = int32_t(offY);
  return true;
}

// ---------------------------------------------------------------------------------------
// Clicks and drags

bool TPackageWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (!playing_) return result;
  // A hand that carried the item to its place lets go there; a click in place keeps it
  // carried until the next press.
  if (IsDragRelease(message) && dragging_) {
    FollowPointer();
    EndDrag();
    return result;
  }
  if (message != input::kLeftButtonDown) return result;
  std::string name = hovered_ ? hovered_->GetName() : std::string();
  if (dragging_) {
    // Any press puts down what is carried, where it is: picking up another instead would
    // leave the first lying loose wherever the pointer had taken it. (The carried item
    // lags a frame behind a quick pointer, so the press may find what lies under it.)
    FollowPointer();
    EndDrag();
    // With switch_, EndDrag may have begun carrying a displaced item. dragged_ then names that
    // item and is kept.
    if (!dragging_) dragged_.clear();
    return result;
  }
  if (!hovered_ || !FindItem(name)) {
    // A drag without a name would carry the game itself.
    dragged_.clear();
    return result;
  }
  dragged_ = name;
  // The grab offset is the anchor, rounded half-even, minus the pointer, so the item keeps its
  // place under the hand.
  if (Ref<IWidget> widget = FindWidget(name))
    dragOffset_ = {SaturateInt32(RoundHalfEven(widget->GetAnchorLeft()) - int64_t(mouse_.X)),
                   SaturateInt32(RoundHalfEven(widget->GetAnchorTop()) - int64_t(mouse_.Y))};
  BeginDrag(name);
  return result;
}

void TPackageWidget::FollowPointer() {
  if (dragged_.empty()) return;
  TPoint mouse = ChildMouse();
  // While the pointer is outside the block, the widget stays where it last was.
  if (IsOutsideBlock(mouse)) return;
  if (Ref<IWidget> widget = FindWidget(dragged_)) {
    widget->SetAnchorLeft(double(int64_t(mouse.X) + dragOffset_.X));
    widget->SetAnchorTop(double(int64_t(mouse.Y) + dragOffset_.Y));
  }
}

void TPackageWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  if (!dragging_) return;
  // Cells follow their widgets.
  for (TCell& cell : cells_)
    if (Ref<IWidget> widget = FindWidget(cell.widget)) {
      // Snap points are re-read from the cell widgets each frame while dragging, so cell widgets
      // that move take their snap points along.
      cell.x = RoundHalfEven(widget->GetAnchorLeft());
      cell.y = RoundHalfEven(widget->GetAnchorTop());
    }
  // The pointer leaving the block ends the drag there, as a drop would.
  if (IsOutsideBlock(ChildMouse())) return EndDrag();
  FollowPointer();
}

void TPackageWidget::BeginDrag(const std::string& name) {
  PlaySound("pick", true, 100);
  dragging_ = true;
  const TItem* item = FindItem(name);
  Ref<IWidget> widget = FindWidget(name);
  rememberedCell_ = -1;
  double nearest = kMaxRememberDistance;
  if (item && !item->parts.empty())
    for (size_t c = 0; c < cells_.size(); ++c) {
      int32_t dx = 0, dy = 0;
      // Only cells still recorded for this item, and on which its first part lies, are candidates;
      // the nearest one wins.
      if (cells_[c].occupant != name || !LiesOn(widget.get(), item->parts[0], cells_[c], dx, dy))
        continue;
      double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
      if (distance < nearest) {
        nearest = distance;
        rememberedCell_ = int32_t(c);
      }
    }
  // fromCell_ is set only when one of its own cells was found; the free-cell fallback below leaves
  // it false.
  fromCell_ = rememberedCell_ >= 0;
  // liftedAt_ is saved before Lift raises the widget to z 5, so ReturnItem can restore the
  // original z.
  if (widget) liftedAt_ = {widget->GetAnchorLeft(), widget->GetAnchorTop(), widget->GetZ()};
  if (rememberedCell_ < 0) rememberedCell_ = FindFreeCell();
  Lift(name, true);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("name", Variant(name));
  MakeFeedback("pick", params);
}

void TPackageWidget::Lift(const std::string& name, bool refresh) {
  for (TCell& cell : cells_)
    if (cell.occupant == name) cell.occupant.clear();
  // z 5 lifts the carried item above placed items, which get z 3.
  if (Ref<IWidget> widget = FindWidget(name)) widget->SetZ(5);
  // "null_widget" names no just-placed item, so the redraw plays no marks and lifts nothing.
  if (refresh) UpdateCells("null_widget");
}

int32_t TPackageWidget::FindFreeCell() const {
  if (!playing_ || cells_.empty()) return -1;
  // The scan runs from the last cell down, so among free cells the highest index wins.
  for (int32_t c = int32_t(cells_.size()) - 1; c >= 0; --c)
    if (cells_[size_t(c)].occupant.empty()) return c;
  return rememberedCell_;
}

bool TPackageWidget::PlaceItem(const std::string& name) {
  TItem* item = FindItem(name);
  Ref<IWidget> widget = FindWidget(name);
  if (!item || !widget) return false;
  // Occupants under the parts; one that differs from the one counted just before counts
  // again.
  int32_t occupants = 0;
  std::string counted;
  for (const TPart& part : item->parts)
    for (const TCell& cell : cells_) {
      int32_t dx = 0, dy = 0;
      if (cell.occupant.empty() || !LiesOn(widget.get(), part, cell, dx, dy)) continue;
      if (cell.occupant != counted) ++occupants;
      counted = cell.occupant;
    }
  // The choice is made first and written only when the drop is valid: a refused drop
  // leaves every item on the cells it had.
  bool mayTake = switch_ ? occupants < 2 : occupants == 0;
  std::vector<int32_t> chosen;
  int32_t snapX = 0, snapY = 0;
  std::string displaced;
  for (const TPart& part : item->parts) {
    if (!mayTake) break;
    int64_t best = kNoCellScore;
    int32_t bestCell = -1, bestDx = 0, bestDy = 0;
    for (size_t c = 0; c < cells_.size(); ++c) {
      int32_t dx = 0, dy = 0;
      if (!LiesOn(widget.get(), part, cells_[c], dx, dy)) continue;
      // Cells already chosen by earlier parts count as taken, so the penalty pushes each part
      // toward a cell of its own.
      bool taken = !cells_[c].occupant.empty() ||
                   std::find(chosen.begin(), chosen.end(), int32_t(c)) != chosen.end();
      int64_t score =
          Distance(dx, dy) + (taken ? kOccupiedPenalty : 0) +
          (std::abs(int64_t(cells_[c].group)) != std::abs(int64_t(item->group)) ? kForeignPenalty
                                                                                : 0);
      if (score < best) {
        best = score;
        bestCell = int32_t(c);
        bestDx = dx;
        bestDy = dy;
      }
    }
    if (bestCell < 0) {
      // A part over no cell empties the choice, which refuses the whole drop.
      chosen.clear();
      break;
    }
    // When several chosen cells are taken, the occupant of the last one is the one displaced.
    if (!cells_[size_t(bestCell)].occupant.empty()) displaced = cells_[size_t(bestCell)].occupant;
    chosen.push_back(bestCell);
    // The widget is moved by the last part's offset, so that part lands exactly on its cell. With
    // dx 2 and dy -2, it moves by -2 and +2.
    snapX = -bestDx;
    snapY = -bestDy;
  }
  std::vector<int32_t> distinct = chosen;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // The drop is refused when two parts chose the same cell, for example both scoring best on cell
  // 4.
  if (chosen.empty() || distinct.size() != item->parts.size()) {
    Lift(name, true);
    return false;
  }
  for (int32_t c : chosen) cells_[size_t(c)].occupant = name;
  widget->SetZ(3);
  widget->SetAnchorLeft(widget->GetAnchorLeft() + snapX);
  widget->SetAnchorTop(widget->GetAnchorTop() + snapY);
  UpdateCells(name);
  // The displaced item is picked up in turn with its own grab offset, so dragging_ stays true and
  // the player carries it next.
  if (switch_ && !displaced.empty()) {
    dragged_ = displaced;
    if (Ref<IWidget> other = FindWidget(displaced))
      dragOffset_ = {SaturateInt32(RoundHalfEven(other->GetAnchorLeft()) - int64_t(mouse_.X)),
                     SaturateInt32(RoundHalfEven(other->GetAnchorTop()) - int64_t(mouse_.Y))};
    BeginDrag(displaced);
  } else {
    dragging_ = false;
  }
  return true;
}

void TPackageWidget::EndDrag() {
  std::string name = dragged_;
  if (!PlaceItem(name)) {
    // With "return" the item goes back before the refusal is answered, so the feedback shows where
    // it went.
    if (return_) ReturnItem(name);
    dragging_ = false;
    PlaySound("unpick", true, 100);
    Ref<IWidget> widget = FindWidget(name);
    // The refusal is answered where the item now lies, so the player sees what went back.
    Ref<IParamCollection> params = NewParams();
    params->SetValue("name", Variant(name));
    if (widget) {
      params->SetValue("x", Variant::Integer(RoundHalfEven(widget->GetAnchorLeft())));
      params->SetValue("y", Variant::Integer(RoundHalfEven(widget->GetAnchorTop())));
      params->SetValue("width", Variant::Integer(RoundHalfEven(widget->GetWidth())));
      params->SetValue("height", Variant::Integer(RoundHalfEven(widget->GetHeight())));
    }
    // "refused" is tried first, then "no_cell". Only when neither is made is the item pushed
    // inside the block.
    if (!MakeFeedback("refused", params) && !MakeFeedback("no_cell", params) && widget)
      PushInsideBlock(widget.get());
  }
  if (hideFullGroup_) {
    // Full-group visibility changes only show after the cells are redrawn, so the redraw follows
    // the check.
    CheckFullGroups();
    UpdateCells("null_widget");
  }
  // Solved once: set before Win, which drops a dragged item through here again.
  if (!solvedOnce_ && IsSolved()) {
    solvedOnce_ = true;
    Win();
  }
}

void TPackageWidget::PushInsideBlock(IWidget* widget) {
  double left = widget->GetAnchorLeft(), top = widget->GetAnchorTop();
  // Block from 0, width 100, widget width 30: the rightmost anchor is 70, so an anchor of 90
  // becomes 70.
  double right = double(blockLeft_) + blockWidth_ - widget->GetWidth();
  double bottom = double(blockTop_) + blockHeight_ - widget->GetHeight();
  // The min comes before the max, so a widget wider than the block ends flush with the block's
  // left edge.
  left = std::max(std::min(left, right), double(blockLeft_));
  top = std::max(std::min(top, bottom), double(blockTop_));
  widget->SetAnchorLeft(left);
  widget->SetAnchorTop(top);
}

void TPackageWidget::MoveOnto(const TItem& item, const TCell& cell) {
  Ref<IWidget> widget = FindWidget(item.name);
  if (!widget) return;
  TPart first = item.parts.empty() ? TPart{} : item.parts[0];
  // Cell (138, 52) with first part (40, 0) puts the anchor at (98, 52). Without parts the anchor
  // goes to the cell itself.
  widget->SetAnchorLeft(double(int64_t(cell.x) - first.dx));
  widget->SetAnchorTop(double(int64_t(cell.y) - first.dy));
}

void TPackageWidget::ReturnItem(const std::string& name) {
  const TItem* item = FindItem(name);
  if (!item) return;
  if (!fromCell_ && !switch_) {
    // Taken from beside the box, it goes back there: a free cell of the box might not fit
    // it, and would put it where the player never did.
    if (Ref<IWidget> widget = FindWidget(name)) {
      widget->SetAnchorLeft(liftedAt_.x);
      widget->SetAnchorTop(liftedAt_.y);
      widget->SetZ(liftedAt_.z);
    }
    return;
  }
  // The remembered cell is used when it is in range, else a free cell. With -1 the item stays
  // where it was dropped.
  int32_t cell = rememberedCell_ >= 0 && rememberedCell_ < int32_t(cells_.size()) ? rememberedCell_
                                                                                  : FindFreeCell();
  if (cell < 0) return;
  // The item's first part goes back onto the cell.
  MoveOnto(*item, cells_[size_t(cell)]);
  // If PlaceItem refuses here, the widget keeps the position MoveOnto gave it.
  PlaceItem(name);
}

void TPackageWidget::Win(const Ref<IParamCollection>& params) {
  // The carried item is dropped first, so its placement is settled before the base class ends the
  // game.
  if (dragging_) EndDrag();
  TMiniGameWidget::Win(params);
}

// ---------------------------------------------------------------------------------------
// Cells and groups

void TPackageWidget::UpdateCells(const std::string& placed) {
  // mark becomes 1 once the placed item is found on a cell of its own group, and -1 on a red cell;
  // a later green cell never overwrites -1. It carries over to later cells, where each occupied
  // cell plays its sound.
  int mark = 0;
  bool lifted = false;
  for (TCell& cell : cells_) {
    const char* factory = "no_cell";
    const TItem* occupant = cell.occupant.empty() ? nullptr : FindItem(cell.occupant);
    bool ofPlaced = !cell.occupant.empty() && cell.occupant == placed;
    // Groups must be equal here, sign included, while PlaceItem and IsSolved compare absolute
    // values.
    if (occupant && occupant->group == cell.group) {
      factory = "green_cell";
      if (ofPlaced && mark != -1) mark = 1;
    } else if (occupant && engageAlien_) {
      factory = "red_cell";
      if (ofPlaced) mark = -1;
    } else if (occupant) {
      PlaySound("unpick", true, 100);
      lifted = true;
      mark = 0;
    }
    Ref<IParamCollection> params = NewParams();
    params->SetValue("id", Variant(std::to_string(NextId())));
    params->SetValue("x", Variant::Integer(cell.x));
    params->SetValue("y", Variant::Integer(cell.y));
    params->SetValue("widget_name", Variant(cell.widget));
    params->SetValue("visible", Variant(cell.visible));
    if (!cell.occupant.empty()) params->SetValue("name", Variant(cell.occupant));
    if (Ref<IWidget> widget = MakeChild(factory, params)) AppendNext(widget, cell.tail);
    if (!cell.occupant.empty()) {
      if (mark == 1) PlaySound("correct", true, 100);
      if (mark == -1) PlaySound("wrong", true, 100);
    }
  }
  // A foreign cell refused the item just placed: it leaves its cells, which show so.
  if (lifted && placed != "null_widget") {
    Lift(placed, false);
    // The second pass names "null_widget", so it cannot lift again and the recursion stops after
    // one level.
    UpdateCells("null_widget");
  }
}

void TPackageWidget::CheckFullGroups() {
  for (size_t first = 0; first < items_.size(); ++first) {
    int32_t group = items_[first].group;
    bool seen = false;
    // A group is handled only at its first item, so each group is tested once.
    for (size_t i = 0; i < first && !seen; ++i) seen = items_[i].group == group;
    if (seen) continue;
    bool full = true;
    for (size_t i = first; i < items_.size() && full; ++i) {
      if (items_[i].group != group) continue;
      Ref<IWidget> widget = FindWidget(items_[i].name);
      for (const TPart& part : items_[i].parts) {
        bool onOccupied = false;
        for (const TCell& cell : cells_) {
          int32_t dx = 0, dy = 0;
          // Any occupant counts, not only the part's own item: a part lying on another item's cell
          // still fills it.
          onOccupied |= !cell.occupant.empty() && LiesOn(widget.get(), part, cell, dx, dy);
        }
        if (!onOccupied) full = false;
      }
    }
    for (TCell& cell : cells_) {
      const TItem* occupant = cell.occupant.empty() ? nullptr : FindItem(cell.occupant);
      // Only cells occupied by the group's own items are hidden or shown again.
      if (occupant && occupant->group == group) cell.visible = !full;
    }
    // "full_group" is made on every call while the group is full, not just when it first fills.
    if (full) {
      Ref<IParamCollection> params = NewParams();
      params->SetValue("group_id", Variant::Integer(group));
      MakeFeedback("full_group", params);
    }
  }
}

bool TPackageWidget::IsSolved() const {
  for (const TItem& item : items_) {
    bool placed = false;
    for (const TCell& cell : cells_)
      placed |= cell.occupant == item.name &&
                std::abs(int64_t(cell.group)) == std::abs(int64_t(item.group));
    if (!placed) return false;
  }
  // With no items the game counts as solved.
  return true;
}

void TPackageWidget::Shuffle() {
  for (const TItem& item : items_) {
    // Free cells are recounted for each item, since PlaceItem fills cells as items land.
    int32_t free = int32_t(std::count_if(cells_.begin(), cells_.end(),
                                         [](const TCell& c) { return c.occupant.empty(); }));
    // No free cell left: the remaining items stay where they are.
    if (free == 0) return;
    int32_t n = Random(free);
    size_t count = cells_.size();
    // The scan starts at cell 1 and wraps, so cell 0 comes last. With three free cells and n = 1,
    // cell 1 is skipped and cell 2 is taken.
    for (size_t step = 0; step < count; ++step) {
      TCell& cell = cells_[(1 + step) % count];
      if (!cell.occupant.empty() || n-- > 0) continue;
      MoveOnto(item, cell);
      // If PlaceItem refuses, the item stays where MoveOnto put it without occupying the cell.
      PlaceItem(item.name);
      break;
    }
  }
}
