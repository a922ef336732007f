/*
 * Runs a word-search game. LoadFromXml builds a rows x columns grid from the data, a left press on
 * a cell starts a selection, and Update stretches it each frame into a straight line from the
 * first cell to the hovered one. The release reads that line as a word. A line is read by the
 * cells' ids, forwards and backwards, and counts when either reading is a listed word not yet
 * found. Indices in selection_ and current_ are positions in grid_, which is laid out row by row,
 * and the game is won once every listed word is found.
 */
#include "minigames/MiniGameFindWords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/CheckedMath.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> letters;
  for (size_t i = 0; i < text.size();) {
    size_t end = i + 1;
    while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) ++end;
    letters.push_back(text.substr(i, end - i));
    i = end;
  }
  return letters;
}

int Sign(int32_t v) {
  // Gives -1, 0 or 1 for the step direction along an axis.
  return (v > 0) - (v < 0);
}

}  // namespace

const TPropertyTable& TFindWordsWidget::Properties() {
  using F = TFindWordsWidget;
  static const TPropertyTable table(TMiniGameWidget::Properties(),
                                    {
                                        Attr("row_count", &F::rowCount_).Int(),
                                        Attr("column_count", &F::columnCount_).Int(),
                                        Attr("list", &F::listText_).Str(),
                                        Attr("area_left", &F::areaLeft_).Int(),
                                        Attr("area_top", &F::areaTop_).Int(),
                                        Attr("area_width", &F::areaWidth_).Int(),
                                        Attr("area_height", &F::areaHeight_).Int(),
                                    });
  return table;
}

std::string TFindWordsWidget::FirstCharacter(const std::string& text) {
  if (text.empty()) return text;
  // Four bytes are enough for one UTF-8 character. The empty check comes first because Characters
  // of an empty text has no entry 0.
  return Characters(text.substr(0, std::min<size_t>(text.size(), 4)))[0];
}

void TFindWordsWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  grid_.clear();
  found_.clear();
  selection_.clear();
  words_ = Split(listText_, ';');
  // A trailing ";" is no word.
  std::erase(words_, std::string());
  if (words_.empty()) WarnAboutGame("no word in \"list\": only its skip ends the game");
  // Negative counts act as 0.
  int32_t rows = std::max(rowCount_, 0), columns = std::max(columnCount_, 0);
  if (rows > kMaxSide || columns > kMaxSide) {
    WarnAboutNode(node, "a word search grid of " + std::to_string(rows) + " x " +
                            std::to_string(columns) + " cells is refused (at most " +
                            std::to_string(kMaxSide) + " a side)");
    rows = columns = 0;
  }
  // Default cells: id equal to position, no widget, empty symbol; the data below overrides them.
  for (int32_t k = 0; k < rows * columns; ++k) {
    TCell cell;
    cell.id = k;
    cell.row = k / columns;
    cell.column = k % columns;
    grid_.push_back(cell);
  }
  if (Ref<IHierStorage> cells = node->GetChild("cells", 0)) {
    // Cells fill the grid in row order; those past it have no place.
    int32_t count = std::min<int32_t>(cells->GetChildCount("cell"), rows * columns);
    for (int32_t k = 0; k < count; ++k) {
      Ref<IHierStorage> c = cells->GetChild("cell", k);
      TCell& cell = grid_[size_t(k)];
      // A missing id keeps the position, and a missing symbol reads as a space.
      cell.id = ReadXmlInt(c, "id", k);
      cell.widget = ReadXmlStr(c, "name");
      cell.symbol = FirstCharacter(ReadXmlStr(c, "symbol", " "));
      // Cell positions come from the widget's anchor when it exists and stay at their defaults
      // otherwise.
      if (Ref<IWidget> widget = FindWidget(cell.widget)) {
        cell.x = RoundHalfEven(widget->GetAnchorLeft());
        cell.y = RoundHalfEven(widget->GetAnchorTop());
      }
    }
  }
  // Only warnings; the grid loads either way.
  WarnAboutSharedIds(node);
  WarnAboutAbsentWords(node);
  current_ = -1;
  playing_ = true;
  selecting_ = false;
}

bool TFindWordsWidget::GridHolds(const std::string& word) const {
  // The grid is row-major, so the last cell gives its size.
  int32_t rows = grid_.empty() ? 0 : grid_.back().row + 1;
  int32_t columns = grid_.empty() ? 0 : grid_.back().column + 1;
  int32_t n = int32_t(Characters(word).size());
  std::vector<int32_t> run;
  for (const TCell& start : grid_)
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        // The zero direction is kept only for one-letter words, which fit in any single cell.
        if (!dr && !dc && n > 1) continue;
        int32_t endRow = start.row + dr * (n - 1), endColumn = start.column + dc * (n - 1);
        // Only the run's end needs a bounds check, since its start is a cell of the grid.
        if (endRow < 0 || endRow >= rows || endColumn < 0 || endColumn >= columns) continue;
        run.clear();
        for (int32_t i = 0; i < n; ++i)
          run.push_back((start.row + dr * i) * columns + start.column + dc * i);
        auto [ascending, descending] = ReadRun(run);
        if (ascending == word || descending == word) return true;
      }
  return false;
}

void TFindWordsWidget::WarnAboutSharedIds(const Ref<IHierStorage>& node) const {
  std::vector<int32_t> ids;
  for (const TCell& cell : grid_) ids.push_back(cell.id);
  std::sort(ids.begin(), ids.end());
  // After sorting, equal ids sit next to each other, so the first adjacent pair is a shared id.
  auto shared = std::adjacent_find(ids.begin(), ids.end());
  if (shared != ids.end())
    WarnAboutNode(node, "two cells have the id " + std::to_string(*shared) +
                            ": a run holding both reads them in the order dragged");
}

void TFindWordsWidget::WarnAboutAbsentWords(const Ref<IHierStorage>& node) const {
  for (const std::string& word : words_)
    if (!GridHolds(word))
      WarnAboutNode(node, "the word \"" + word + "\" is nowhere in the grid");
}

int32_t TFindWordsWidget::CellNamed(const std::string& name) const {
  // Cells without a widget name are never matched by an empty hovered name.
  if (name.empty()) return -1;
  for (size_t i = 0; i < grid_.size(); ++i)
    if (grid_[i].widget == name) return int32_t(i);
  return -1;
}

int32_t TFindWordsWidget::HoveredCell() const {
  return hovered_ ? CellNamed(hovered_->GetName()) : -1;
}

std::vector<std::string> TFindWordsWidget::SelectionNames() const {
  std::vector<std::string> names;
  for (int32_t cell : selection_) names.push_back(grid_[size_t(cell)].widget);
  return names;
}

void TFindWordsWidget::AnswerMiss() {
  // The letters let go show they read no word, all at once and for a while, then fall back
  // as a deselection leaves them; without a factory for that they are simply let go.
  for (int32_t cell : selection_) {
    // Each cell starts its own chain, so all the cells play their miss at once, each one followed
    // by its way back.
    Ref<IWidget> tail;
    AppendNext(MakeChild("wrong_animation", CellParams(cell)), tail);
    Ref<IWidget> back = MakeChild("wrong_end_animation", CellParams(cell));
    // Falls back to the plain deselect when the data has no "wrong_end_animation".
    AppendNext(back ? back : MakeChild("deselect_animation", CellParams(cell)), tail);
  }
}

Ref<IParamCollection> TFindWordsWidget::CellParams(int32_t cell) {
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant(std::to_string(NextId())));
  params->SetValue("name", Variant(grid_[size_t(cell)].widget));
  return params;
}

void TFindWordsWidget::CellFeedback(const char* factory, int32_t cell) {
  EnqueueWidget(MakeChild(factory, CellParams(cell)));
}

bool TFindWordsWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (!playing_) return result;
  // Only presses that start over a cell begin a selection; see Begin.
  if (message == input::kLeftButtonDown) Begin();
  if (message == input::kLeftButtonUp) End();
  return result;
}

void TFindWordsWidget::Begin() {
  int32_t cell = HoveredCell();
  if (cell < 0) return;
  selecting_ = true;
  selection_.assign(1, cell);
  current_ = cell;
  CellFeedback("select_animation", cell);
}

void TFindWordsWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  if (!selecting_ || selection_.empty()) return;
  int32_t hovered = HoveredCell();
  // Leaving the grid shrinks the selection to its anchor; the dragged cells are deselected, and
  // the anchor stays selected.
  if (hovered < 0) {
    for (size_t i = 1; i < selection_.size(); ++i)
      CellFeedback("deselect_animation", selection_[i]);
    selection_.resize(1);
    current_ = selection_[0];
    return;
  }
  // Reselecting happens only when the hovered cell changes, not on every frame.
  if (hovered == current_) return;
  // The old line is deselected in full before the new one is built and selected, so cells in both
  // play deselect then select.
  for (int32_t cell : selection_) CellFeedback("deselect_animation", cell);
  BuildRun(selection_[0], hovered);
  for (int32_t cell : selection_) CellFeedback("select_animation", cell);
  current_ = hovered;
}

void TFindWordsWidget::BuildRun(int32_t a, int32_t b) {
  const TCell& from = grid_[size_t(a)];
  const TCell& to = grid_[size_t(b)];
  int32_t dr = to.row - from.row, dc = to.column - from.column;
  selection_.assign(1, a);
  bool straight = dr == 0 || dc == 0 || std::abs(dr) == std::abs(dc);
  // Example: from row 0, column 0 to row 2, column 1 is not straight, so only the anchor stays
  // selected.
  if (!straight) return;
  int32_t steps = std::max(std::abs(dr), std::abs(dc));
  int32_t columns = grid_.back().column + 1;
  for (int32_t i = 1; i <= steps; ++i)
    selection_.push_back((from.row + Sign(dr) * i) * columns + from.column + Sign(dc) * i);
}

bool TFindWordsWidget::IsOpen(const std::string& word) const {
  // Listed and not yet found, so a word counts only once.
  return std::find(words_.begin(), words_.end(), word) != words_.end() &&
         std::find(found_.begin(), found_.end(), word) == found_.end();
}

std::pair<std::string, std::string> TFindWordsWidget::ReadRun(
    const std::vector<int32_t>& cells) const {
  // By the cells' ids, not by their places: data may number a grid in any order. Equal ids
  // keep the run's order.
  std::vector<const TCell*> sorted;
  sorted.reserve(cells.size());
  for (int32_t cell : cells) sorted.push_back(&grid_[size_t(cell)]);
  // Example: ids 5, 2, 9 read as the symbols of ids 2, 5, 9; descending is that text reversed.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TCell* a, const TCell* b) { return a->id < b->id; });
  std::string ascending, descending;
  for (const TCell* cell : sorted) ascending += cell->symbol;
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) descending += (*it)->symbol;
  return {ascending, descending};
}

std::string TFindWordsWidget::ReadSelection() const {
  auto [ascending, descending] = ReadRun(selection_);
  // The ascending reading wins when both are open.
  if (IsOpen(ascending)) return ascending;
  if (IsOpen(descending)) return descending;
  return {};
}

void TFindWordsWidget::End() {
  if (!selecting_) return;
  selecting_ = false;
  current_ = -1;
  // A release outside the grid only deselects, with no miss shown.
  bool overCell = HoveredCell() >= 0;
  std::string word = overCell ? ReadSelection() : std::string();
  if (word.empty() && overCell)
    AnswerMiss();
  else
    for (int32_t cell : selection_) CellFeedback("deselect_animation", cell);
  selection_.clear();
  // Without a word, found_ and the win check are left alone.
  if (word.empty()) return;
  found_.push_back(word);
  Ref<IParamCollection> params = NewParams();
  params->SetValue("id", Variant(std::to_string(NextId())));
  params->SetValue("word", Variant(word));
  EnqueueWidget(MakeChild("correct_animation", params));
  Ref<IParamCollection> select = NewParams();
  select->SetValue("id", Variant(std::to_string(NextId())));
  // This select_animation is given no cell name.
  EnqueueWidget(MakeChild("select_animation", select));
  // Won only when every word in the list is in found_.
  for (const std::string& w : words_)
    if (std::find(found_.begin(), found_.end(), w) == found_.end()) return;
  Win();
}
