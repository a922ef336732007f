// Panel managers of fixed-size columns: the hidden names, one caption per line.

#include <string>

#include "foundation/CheckedMath.h"
#include "foundation/MultiLanguages.h"
#include "foundation/Params.h"
#include "gameplay/Tv2PanelManagers.h"

namespace {

// Passed negated as "currenttime", so a column move starts this many time units late.
constexpr int32_t kColumnMoveDelay = 200;
// The longer delay of the move that brings the last line up into a freed place, so that move
// starts after the column moves.
constexpr int32_t kRiseMoveDelay = 320;

// The language's text of the key, empty when it has none (or there is no key).
std::string CounterWord(const std::string& key, const std::string& rest) {
  // Gives an empty word when there is no language table or no key rest. Callers then fall back to
  // the next lookup and finally to the caption.
  TMultiLanguages* language = MultiLanguages();
  return language && !rest.empty() ? language->GetString(key) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TFixedSizeColumnsPanelManager

void TFixedSizeColumnsPanelManager::Bind(IGameManagersOwner* owner, int32_t capacity) {
  // The base Bind runs first, so columnX_ takes the left_ it leaves. The zeroed layout values stay
  // zero until a kind such as the hidden names reads them from the panel.
  TAnimHideDiscoveredPanelManeger::Bind(owner, capacity);
  owner_ = owner;
  itemsInColumn_ = itemsPerColumn_ = rowHeight_ = columnWidth_ = 0;
  columnX_ = left_;
}

void TFixedSizeColumnsPanelManager::Unbind() {
  // Cleared before the base Unbind, so ComeIntoView no longer reaches the owner once unbound.
  owner_ = nullptr;
  TAnimHideDiscoveredPanelManeger::Unbind();
}

bool TFixedSizeColumnsPanelManager::ColumnInView(int32_t left) const {
  // Widened to 64 bits so a large left cannot overflow. With columns 150 wide, a left of 10 and
  // extent 461, a column at 310 ends at 460 and is in view. One at 460 ends at 610 and is not.
  return int64_t(left) + columnWidth_ <= extent_;
}

void TFixedSizeColumnsPanelManager::ComeIntoView(int32_t index) {
  TPanelItem& item = items_[size_t(index)];
  // A line that is already shown, or has no widget, is left alone.
  if (item.shown || !item.widget) return;
  item.shown = true;
  item.widget->SetVisible(true);
  if (owner_ && item.object) owner_->EnableSceneObject(item.object, false);
}

bool TFixedSizeColumnsPanelManager::InTopRow(const Ref<IWidget>& widget) const {
  // Lines of the top row stand at top_ exactly (row 0). Rounding absorbs fractional tops left by
  // moves.
  return RoundHalfEven(widget->GetTop()) == top_;
}

void TFixedSizeColumnsPanelManager::AddItem(const Ref<ISceneObjectDef>& object) {
  if (!object) return;
  // The current column is full, so a new one starts a column and a gap to the right, and
  // nextPosition_ becomes its right edge. With itemsPerColumn_ still 0, every item would open a
  // new column.
  if (itemsInColumn_ >= itemsPerColumn_) {
    columnX_ = SaturateInt32(int64_t(columnX_) + columnWidth_ + interval_);
    nextPosition_ = SaturateInt32(int64_t(columnX_) + columnWidth_);
    itemsInColumn_ = 0;
  }
  // The row gives the height. With rows 30 high and top_ 100, the third line of a column
  // (itemsInColumn_ 2) stands at 160.
  Ref<IWidget> widget =
      AddObject(object, columnX_, SaturateInt32(int64_t(itemsInColumn_) * rowHeight_ + top_));
  // A failed widget leaves the column count and the records untouched.
  if (!widget) return;
  ++itemsInColumn_;
  // Must run before indexing count_, so that the record just after the items exists. That record
  // receives the widget, and the base AddItem turns it into the new item.
  KeepSpareRecord();
  items_[size_t(count_)].widget = widget;
  TAnimHideDiscoveredPanelManeger::AddItem(object);
}

void TFixedSizeColumnsPanelManager::HideItem(int32_t index) {
  if (index < 0 || index >= count_) return;
  const TPanelItem& item = items_[size_t(index)];
  // Checked before the column count is touched, so a busy or widgetless item leaves the layout
  // counters consistent.
  if (!item.widget || item.busy) return;
  // When the last column empties, nextPosition_ steps back one column and gap. The column before
  // is full, so the count starts again from itemsPerColumn_.
  if (--itemsInColumn_ <= 0) {
    nextPosition_ = SaturateInt32(int64_t(nextPosition_) - columnWidth_ - interval_);
    itemsInColumn_ = itemsPerColumn_;
  }
  TAnimHideDiscoveredPanelManeger::HideItem(index);
}

void TFixedSizeColumnsPanelManager::ShiftItem(int32_t index, int32_t& position) {
  const Ref<IWidget> widget = items_[size_t(index)].widget;
  bool intoView = false;
  // Only an item whose predecessor's slot has lost its widget moves. Index must be at least 1.
  if (widget && !items_[size_t(index) - 1].widget && panel_) {
    int32_t left = RoundHalfEven(widget->GetLeft());
    int32_t top = RoundHalfEven(widget->GetTop());
    bool topRow = InTopRow(widget);
    Ref<IParamCollection> params = MoveParams(widget);
    params->SetValue("endposx", Variant(left));
    params->SetValue("endposy", Variant(SaturateInt32(int64_t(top) - rowHeight_)));
    params->SetValue("startposx", Variant(left));
    params->SetValue("startposy", Variant(top));
    // A top-row line does not change its source place going up; its copy below does.
    params->SetValue("change_source_place", Variant(topRow ? "no" : "yes"));
    params->SetValue("currenttime", Variant(-kColumnMoveDelay));
    CreatePanelWidget(moveFactory_, params);
    if (topRow) {
      // The item leaves upwards while a copy rises into the previous column's last row.
      Ref<IParamCollection> rise = MoveParams(widget);
      // Columns stand a column and their gap apart: the copy lands in the line of the
      // column before, where its names stand.
      int32_t x = SaturateInt32(int64_t(left) - columnWidth_ - interval_);
      rise->SetValue("name", Variant(widget->GetName() + "_dupl"));
      rise->SetValue("endposx", Variant(x));
      rise->SetValue("startposx", Variant(x));
      rise->SetValue("endposy",
                     Variant(SaturateInt32(top + int64_t(itemsPerColumn_ - 1) * rowHeight_)));
      rise->SetValue("startposy",
                     Variant(SaturateInt32(top + int64_t(itemsPerColumn_) * rowHeight_)));
      rise->SetValue("change_source_place", Variant("yes"));
      // The copy rises while the item leaves: both start after the same delay.
      rise->SetValue("currenttime", Variant(-kColumnMoveDelay));
      CreatePanelWidget(moveFactory_, rise);
      // A line from beyond the extent was never seen: it takes its new place at once
      // rather than rising from where nobody saw it.
      intoView = !items_[size_t(index)].shown && ColumnInView(x);
      if (intoView) {
        widget->SetAnchorLeft(x);
        widget->SetAnchorTop(top + double(itemsPerColumn_ - 1) * rowHeight_);
      }
    }
  }
  TAnimHideDiscoveredPanelManeger::ShiftItem(index, position);
  if (intoView) ComeIntoView(index - 1);
}

bool TFixedSizeColumnsPanelManager::ShiftItemStep(int32_t index, int32_t& position) {
  // Nothing to do when the index is out of range or the slot before it still holds a widget.
  if (index <= 0 || index >= count_ || items_[size_t(index) - 1].widget) return false;
  const Ref<IWidget>& widget = items_[size_t(index)].widget;
  // A line below the top row just moves up one row within its column. True tells the caller this
  // step moved only that item.
  if (widget && !InTopRow(widget)) {
    ShiftItem(index, position);
    return true;
  }
  TPanelItem& last = items_[size_t(count_) - 1];
  // A last line never shown (beyond the extent) jumps straight into the freed place instead of the
  // whole tail shifting.
  if (!last.shown && last.widget) {
    const bool intoView = ColumnInView(position);
    const int32_t below = SaturateInt32(int64_t(itemsPerColumn_) * rowHeight_ + top_);
    if (intoView) {
      // It rises from below the freed line as the lines of a column do, seen on its way.
      last.widget->SetAnchorLeft(position);
      last.widget->SetAnchorTop(below);
      last.widget->SetVisible(true);
    }
    Ref<IParamCollection> params = MoveParams(last.widget);
    params->SetValue("endposx", Variant(position));
    params->SetValue("startposx", Variant(position));
    params->SetValue("endposy",
                     Variant(SaturateInt32(int64_t(itemsPerColumn_ - 1) * rowHeight_ + top_)));
    params->SetValue("startposy", Variant(below));
    params->SetValue("change_source_place", Variant("yes"));
    params->SetValue("currenttime", Variant(-kRiseMoveDelay));
    CreatePanelWidget(moveFactory_, params);
    // The last record moves into the freed slot and its old place is cleared. This keeps a cleared
    // record after the items; the two slots differ because index < count_.
    items_[size_t(index) - 1] = last;
    last = TPanelItem{};
    if (intoView) ComeIntoView(index - 1);
  } else {
    // Otherwise every line from index on closes up one place.
    for (int32_t j = index; j < count_; ++j) ShiftItem(j, position);
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// THiddenNamesPanelManager

void THiddenNamesPanelManager::Bind(IGameManagersOwner* owner, int32_t capacity) {
  TFixedSizeColumnsPanelManager::Bind(owner, capacity);
  int32_t columns = 0, addType = 0;
  // Read in order. A missing key leaves that key's field and every later one at the values the
  // base Bind left, and the factory names stay unset.
  bool read = ReadLayoutKeys({{"names_col_interval", &interval_},
                              {"names_row_height", &rowHeight_},
                              {"names_col_width", &columnWidth_},
                              {"names_max_in_column", &itemsPerColumn_},
                              {"names_left_shift", &left_}});
  if (!read) return;
  // Taken again because the base Bind copied left_ before names_left_shift was read.
  columnX_ = left_;
  if (!ReadLayoutKeys({{"names_top_shift", &top_}, {"names_max_columns_num", &columns}})) return;
  // Three columns of 150 with left_ 10 give 461. Columns must also fit their gaps: with an
  // interval of 20, only columns at 10 and 180 pass ColumnInView.
  extent_ = SaturateInt32(int64_t(columns) * columnWidth_ + left_ + 1);
  if (!ReadLayoutKey("names_items_add_type", addType)) return;
  addType_ = uint8_t(addType);
  createFactory_ = "panel_item_name_create";
  moveFactory_ = "panel_item_name_move";
  hideFactory_ = "panel_item_hide";
}

int32_t THiddenNamesPanelManager::IndexOf(const Ref<ISceneObjectDef>& object) {
  int32_t i = TFixedSizeColumnsPanelManager::IndexOf(object);
  // An object without its own line falls back to a line of the same caption. With none, the result
  // is count_.
  if (i < count_ || !object) return i;
  // Objects of one displayed caption share one line.
  std::string caption = object->GetCaption();
  for (int32_t j = 0; j < count_; ++j) {
    const Ref<ISceneObjectDef>& listed = items_[size_t(j)].object;
    if (listed && listed->GetCaption() == caption) return j;
  }
  return count_;
}

Ref<IWidget> THiddenNamesPanelManager::AddObject(const Ref<ISceneObjectDef>& object, int32_t left,
                                                 int32_t top) {
  if (!object || !panel_) return nullptr;
  Ref<IWidget> widget = panel_->CreateItemWidget(
      object->GetName(), object->GetCaption(), createFactory_, left, top, columnWidth_, rowHeight_);
  if (widget) {
    // Starts in the unfound look; MarkItemFound later swaps in the found_item_ values.
    widget->SetProperty("resourcename", widget->GetProperty("item_font"));
    widget->SetProperty("fillcolor", widget->GetProperty("item_color"));
  }
  return widget;
}

void THiddenNamesPanelManager::AddItem(const Ref<ISceneObjectDef>& object) {
  if (!object) return;
  int32_t i = IndexOf(object);
  // A repeated caption only raises that line's count and rewrites its text; no widget is added.
  if (i < count_) {
    ++items_[size_t(i)].count;
    UpdateItemCounter(i);
    return;
  }
  TFixedSizeColumnsPanelManager::AddItem(object);
}

void THiddenNamesPanelManager::UpdateItemCounter(int32_t index) {
  if (index < 0 || index >= count_) return;
  const TPanelItem& item = items_[size_t(index)];
  if (!item.widget || !item.object) return;
  const int32_t n = item.count;
  // Above 20, the last digit picks the word form: 23 uses "3_", 21 uses the singular form, and 15
  // keeps 15.
  const int32_t m = n <= 20 ? n : ModSafe(n, 10);
  const std::string caption = item.object->GetCaption();
  std::string text;
  if (m == 1) {
    text = n == 1 ? caption : std::to_string(n) + " " + caption;
  } else {
    // "%ball%" counted 3 times reads "3_ball", else "n_ball", else the caption: lookups
    // that may well be missing, so they ask the table quietly.
    std::string key = item.object->GetCaptionText();
    // The first character of the caption key is always dropped; a trailing '%' is dropped only
    // when present.
    std::string rest = key.empty() ? std::string() : key.substr(1);
    if (!rest.empty() && rest.back() == '%') rest.pop_back();
    std::string word = CounterWord(std::to_string(m) + "_" + rest, rest);
    if (word.empty()) word = CounterWord("n_" + rest, rest);
    if (word.empty()) word = caption;
    text = std::to_string(n) + " " + word;
  }
  item.widget->SetProperty("text_utf8", Variant(text));
  // After the text changes, the line replays the hide animation and takes back the unfound font
  // and colour.
  PlayHideAnimation(item.widget);
  item.widget->SetProperty("resourcename", item.widget->GetProperty("item_font"));
  item.widget->SetProperty("fillcolor", item.widget->GetProperty("item_color"));
}

void THiddenNamesPanelManager::MarkItemFound(const Ref<ISceneObjectDef>& object) {
  const Ref<IWidget>& widget = ItemOf(object).widget;
  if (!widget) return;
  widget->SetProperty("resourcename", widget->GetProperty("found_item_font"));
  widget->SetProperty("fillcolor", widget->GetProperty("found_item_color"));
}

void THiddenNamesPanelManager::SwapItems(const Ref<ISceneObjectDef>& first,
                                         const Ref<ISceneObjectDef>& second) {
  TFixedSizeColumnsPanelManager::SwapItems(first, second);
  // The base swap exchanges the records. The widgets then trade anchors, so each line stays where
  // the other stood.
  Ref<IWidget> a = GetItemWidget(first), b = GetItemWidget(second);
  if (!a || !b) return;
  double left = a->GetAnchorLeft(), top = a->GetAnchorTop();
  a->SetAnchorLeft(b->GetAnchorLeft());
  a->SetAnchorTop(b->GetAnchorTop());
  b->SetAnchorLeft(left);
  b->SetAnchorTop(top);
}

void THiddenNamesPanelManager::AnimateItem(const Ref<ISceneObjectDef>& object,
                                           const Ref<IParamCollection>& params) {
  TFixedSizeColumnsPanelManager::AnimateItem(object, params);
  const Ref<IWidget>& widget = ItemOf(object).widget;
  if (!params || !widget) return;
  // The end point moves by half the line's size: with endposx 200 and a width of 150, it becomes
  // 275.
  params->SetValue("endposx",
                   Variant(params->GetValue("endposx").ToDouble() + widget->GetWidth() / 2.0));
  params->SetValue("endposy",
                   Variant(params->GetValue("endposy").ToDouble() + widget->GetHeight() / 2.0));
}
