// The high-score grid: columns of a record table painted cell by cell.

#include "widgets/HighScoresGridControl.h"

#include "engine/EngineRoutines.h"
#include "foundation/CheckedMath.h"
#include "foundation/XmlAttributes.h"

namespace {

// Property names written on the shared cell widget before each row is drawn, once per column and
// row in Draw.
const std::string kFillColor = "fillcolor";
const std::string kTextUtf8 = "text_utf8";

}  // namespace

// The table is built once, on the first call, on top of the control's own properties; the
// rowheight entry is handed a tenth of the widget's height (a height of 400 gives 40), and
// font_height is handed the row height.
const TPropertyTable& THighScoresGridControl::Properties() {
  using G = THighScoresGridControl;
  static const TPropertyTable table(
      TControlWidget::Properties(),
      {
          Attr("rowheight", &G::rowHeight_)
              .Int([](G& g) { return g.height_ / 10; })
              .Coordinate()
              .Always(),
          Attr("font_height", &G::fontHeight_).Int(&G::rowHeight_).Coordinate().Always(),
          Attr("color", &G::color_).Hex().Always(),
          Attr("selectedcolor", &G::selectedColor_).Hex().Always(),
          Attr("column_name_with_format_number", &G::formatColumn_).Str(),
          Prop<G>(
              "recordtable", [](G& g) { return Variant(Ref<IInterface>(g.table_.get())); },
              &G::SetRecordTable),
      });
  return table;
}

void THighScoresGridControl::SetRecordTable(const Variant& value) {
  if (value.GetKind() == Variant::Kind::Interface)
    table_ = Supports<IRecordTable>(value.RawInterface());
  else if (value.IsClear())
    table_ = nullptr;
  else
    return;
  // Reached only when the table was replaced or cleared; ignored kinds return before asking for a
  // redraw.
  SetNeedsRedraw(true);
}

void THighScoresGridControl::LoadFromXml(const Ref<IHierStorage>& node) {
  TControlWidget::LoadFromXml(node);
  // Columns are rebuilt on every load, so a node without "columns" leaves the grid with none
  // rather than keeping the old ones.
  columns_.clear();
  Ref<IHierStorage> columns = node ? node->GetChild("columns", 0) : nullptr;
  if (!columns) return;
  int count = columns->GetChildCount("column");
  // Columns keep document order, which is also the order Draw paints them in.
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> column = columns->GetChild("column", i);
    columns_.push_back(TGridColumn{ReadXmlStr(column, "name"), ReadXmlStr(column, "widgetname")});
  }
}

void THighScoresGridControl::SaveToXml(const Ref<IHierStorage>& node) {
  TControlWidget::SaveToXml(node);
  // An empty column list writes no "columns" node, which loads back as an empty list.
  if (columns_.empty() || !node) return;
  Ref<IHierStorage> columns = node->AddChild("columns");
  for (const TGridColumn& c : columns_) {
    Ref<IHierStorage> column = columns->AddChild("column");
    WriteXmlStr(column, "name", c.name, true);
    WriteXmlStr(column, "widgetname", c.widgetName, true);
  }
}

void THighScoresGridControl::Reset() {
  columns_.clear();
  TControlWidget::Reset();
}

// ---------------------------------------------------------------------------------------
// Drawing

std::string THighScoresGridControl::CellText(const Variant& value, bool formatted) const {
  // Example: 1234567 as an ordinal, or the string "1234567", goes through FormatThousands; "abc"
  // fails TryTextToInt and is returned unchanged.
  if (!formatted) return value.ToString();
  if (value.IsOrdinal()) return FormatThousands(value.RawInt());
  int32_t number = 0;
  // Not an integer: drawn as it stands.
  if (value.IsString() && TryTextToInt(value.RawText(), number)) return FormatThousands(number);
  return value.ToString();
}

void THighScoresGridControl::Draw(ISurface* surface, int32_t x, int32_t y) {
  if (!surface || !table_) return;
  Ref<IRecordCollection> records = table_->GetRecords();
  if (!records) return;
  int32_t count = records->Count();
  // The row whose index matches the table's last index gets selectedColor; any other index,
  // including one past the count, selects no row.
  int32_t selected = table_->GetLastIndex();
  for (const TGridColumn& column : columns_) {
    IWidget* cell = Child(column.widgetName);
    if (!cell) continue;
    bool formatted = column.name == formatColumn_;
    // Positions are summed in 64 bits and only saturated to 32 bits when drawing, so large anchors
    // or row offsets cannot wrap.
    int64_t left = int64_t(x) + RoundHalfEven(cell->GetAnchorLeft());
    int64_t top = int64_t(y) + RoundHalfEven(cell->GetAnchorTop());
    for (int32_t i = 0; i < count; ++i) {
      cell->SetProperty(kFillColor, Variant(int(i == selected ? selectedColor_ : color_)));
      Ref<IRecord> record = records->GetItem(Variant(int(i)));
      Ref<IParamCollection> params = record ? record->GetParams() : nullptr;
      Ref<IParam> param = params ? params->FindParam(Variant(column.name)) : nullptr;
      // A record lacking the column's value, or holding an empty one, leaves a gap at its row;
      // later rows keep their own positions.
      if (!param) continue;
      Variant value = param->GetValue();
      if (value.IsClear() || (value.IsString() && value.RawText().empty())) continue;
      // The text widget translates what it is given: the cell goes in as it is.
      cell->SetProperty(kTextUtf8, Variant(LiteralText(CellText(value, formatted))));
      // Row i sits rowheight times i below the child's place: with rowheight 40, row 3 is drawn
      // 120 pixels below the first.
      cell->Draw(surface, SaturateInt32(left), SaturateInt32(top + int64_t(rowHeight_) * i));
    }
  }
}

void THighScoresGridControl::UpdateDirtyRects(bool forceOld, bool forceNew) {
  // The grid draws its cells itself: the group's pass over its children's rectangles is
  // left out, and their marks are cleared instead.
  TVisualWidget::UpdateDirtyRects(forceOld, forceNew);  // NOLINT(bugprone-parent-virtual-call)
  for (IWidget* child : children_->Widgets()) child->SetUpdated(false);
  children_->ClearChanged();
}
