/*
 * Lets the player drag the listed item widgets around inside the block rectangle. A left press on
 * an item picks it up, Update moves it with the pointer each frame, and a release, a press on an
 * item while carrying, or an edge leaving the block lets it go. Drop first pulls the item back
 * inside the block, then RefuseOnOtherPlace sends it back to its pick-up point when its middle
 * lies on another item's place. LoadFromXml fills items_ and places_ as parallel lists, and
 * dragged_, dragging_, offset_ and picked_ hold the drag state these steps share.
 */
#include "minigames/MiniGameMoveObjects.h"

#include <algorithm>
#include <cmath>

#include "foundation/CheckedMath.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

// "itemcount" caps how many "item" children LoadFromXml reads.
const TPropertyTable& TMoverWidget::Properties() {
  using M = TMoverWidget;
  static const TPropertyTable table(
      TMiniGameWidget::Properties(),
      {
          Attr("itemcount", &M::itemCount_).Int(),
          // Accepted for the data's sake: the items stay where the layout puts them.
          Attr("shuffle", &M::shuffle_).Bool(),
      });
  return table;
}

void TMoverWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  items_.clear();
  places_.clear();
  // Reading stops at the first missing "item" child: with itemcount 5 and three items, three are
  // loaded. items_ and places_ are always pushed together, so they keep the same length.
  for (int32_t i = 0; i < itemCount_; ++i) {
    Ref<IHierStorage> item = node->GetChild("item", i);
    if (!item) break;
    items_.push_back(ReadXmlStr(item, "name"));
    places_.push_back(ReadXmlStr(item, "place"));
  }
  playing_ = true;
  // "null_widget" is the name kept while nothing is carried.
  dragged_ = "null_widget";
  dragging_ = false;
}

void TMoverWidget::ReleaseOwner() {
  items_.clear();
  places_.clear();
  TMiniGameWidget::ReleaseOwner();
}

bool TMoverWidget::IsItem(const std::string& name) const {
  return std::find(items_.begin(), items_.end(), name) != items_.end();
}

void TMoverWidget::MakeItemFeedback(const std::string& factory) {
  Ref<IParamCollection> params = NewParams();
  // Each feedback gets a fresh "id" from NextId, so repeated picks and drops make distinct
  // children.
  params->SetValue("id", Variant(std::to_string(NextId())));
  EnqueueWidget(MakeChild(factory, params));
}

bool TMoverWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (!playing_) return result;
  if (message == input::kLeftButtonDown) {
    std::string name = hovered_ ? hovered_->GetName() : std::string();
    if (!hovered_ || !IsItem(name)) {
      // A press beside the items lets the drag go where it is, without a drop.
      dragged_ = "null_widget";
      dragging_ = false;
    } else if (dragging_) {
      Drop();
    } else {
      PickUp(hovered_);
    }
  } else if (message == input::kLeftButtonUp) {
    // The item lags a frame behind a quick pointer: it goes down where the hand let go.
    if (Ref<IWidget> item = dragging_ ? FindWidget(dragged_) : nullptr) {
      item->SetAnchorLeft(double(mouse_.X) + offset_.X);
      item->SetAnchorTop(double(mouse_.Y) + offset_.Y);
    }
    Drop();
  }
  return result;
}

void TMoverWidget::PickUp(const Ref<IWidget>& item) {
  PlaySound("pick", true, 100, 0);
  dragged_ = item->GetName();
  picked_ = {SaturateInt32(RoundHalfEven(item->GetAnchorLeft())),
             SaturateInt32(RoundHalfEven(item->GetAnchorTop()))};
  // The grab offset keeps the item from jumping to the pointer. With an anchor of 120.5, which
  // rounds half-even to 120, and a pointer at 100, the offset is 20.
  offset_ = {SaturateInt32(RoundHalfEven(item->GetAnchorLeft()) - int64_t(mouse_.X)),
             SaturateInt32(RoundHalfEven(item->GetAnchorTop()) - int64_t(mouse_.Y))};
  dragging_ = true;
  MakeItemFeedback("pick");
}

void TMoverWidget::Drop() {
  // Without a drag, Drop does nothing, so the release after a press beside the items makes no
  // sound or feedback.
  if (!dragging_) return;
  PlaySound("unpick", true, 100, 0);
  if (Ref<IWidget> item = FindWidget(dragged_)) {
    double left = item->GetLeft(), top = item->GetTop();
    double right = left + item->GetWidth(), bottom = top + item->GetHeight();
    double dx = 0, dy = 0;
    // Block from 0, width 100, item left 90, width 30: its right edge is 120, so dx = -20 and it
    // ends at 70.
    if (right > double(blockLeft_) + blockWidth_) dx = double(blockLeft_) + blockWidth_ - right;
    // This is tested after the right edge, so an item wider than the block ends flush with the
    // block's left edge.
    if (left + dx < blockLeft_) dx = blockLeft_ - left;
    if (bottom > double(blockTop_) + blockHeight_) dy = double(blockTop_) + blockHeight_ - bottom;
    if (top + dy < blockTop_) dy = blockTop_ - top;
    item->SetAnchorLeft(item->GetAnchorLeft() + dx);
    item->SetAnchorTop(item->GetAnchorTop() + dy);
    // This runs after the clamp, so the "x" and "y" of "wrong" report the clamped spot.
    RefuseOnOtherPlace(item);
  }
  dragged_ = "null_widget";
  dragging_ = false;
  MakeItemFeedback("unpick");
}

void TMoverWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  if (!dragging_) return;
  Ref<IWidget> item = FindWidget(dragged_);
  if (!item) return;
  item->SetAnchorLeft(double(mouse_.X) + offset_.X);
  item->SetAnchorTop(double(mouse_.Y) + offset_.Y);
  int64_t left = RoundHalfEven(item->GetLeft()), top = RoundHalfEven(item->GetTop());
  TPoint topLeft{SaturateInt32(left), SaturateInt32(top)};
  TPoint bottomRight{SaturateInt32(left + item->GetWidth()),
                     SaturateInt32(top + item->GetHeight())};
  // A corner crossing the block's edge ends the drag, and Drop pulls the item back in, so a
  // dragged item never stays outside.
  if (IsOutsideBlock(topLeft) || IsOutsideBlock(bottomRight)) Drop();
}

void TMoverWidget::RefuseOnOtherPlace(const Ref<IWidget>& item) {
  // The middle of the item, for example left 10 and width 31 gives cx = 25.5.
  const double cx = item->GetLeft() + item->GetWidth() / 2.0;
  const double cy = item->GetTop() + item->GetHeight() / 2.0;
  for (size_t i = 0; i < items_.size() && i < places_.size(); ++i) {
    // The loop stops at the shorter list. It skips the dropped item's own place and items that
    // name no place.
    if (items_[i] == item->GetName() || places_[i].empty()) continue;
    Ref<IWidget> place = FindWidget(places_[i]);
    // The place rectangle is half-open: a middle exactly on its right or bottom edge is outside.
    if (!place || cx < place->GetLeft() || cx >= place->GetLeft() + place->GetWidth() ||
        cy < place->GetTop() || cy >= place->GetTop() + place->GetHeight())
      continue;
    Ref<IParamCollection> params = NewParams();
    params->SetValue("id", Variant(std::to_string(NextId())));
    params->SetValue("elem", Variant(item->GetName()));
    params->SetValue("x", Variant::Integer(RoundHalfEven(item->GetLeft())));
    params->SetValue("y", Variant::Integer(RoundHalfEven(item->GetTop())));
    // picked_ is the anchor rounded at pick-up, so the item may come back up to half a unit from
    // its exact old spot.
    item->SetAnchorLeft(picked_.X);
    item->SetAnchorTop(picked_.Y);
    EnqueueWidget(MakeChild("wrong", params));
    // Only the first matching place answers, so one drop makes at most one "wrong".
    return;
  }
}
