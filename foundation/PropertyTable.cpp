/*
 * Builds, once per class, a name-sorted index of the rows that read and write each property across
 * the base chain, and a sorted list of every attribute the chain reads. Lookups then binary search
 * these lists. Load and Save run the base table first, then this table's rows in the order they
 * were declared.
 */
#include "foundation/PropertyTable.h"

#include <algorithm>

namespace {

// Counts every Find, including those made through Reader and Writer; LookupCount reads it.
uint64_t lookups = 0;

}  // namespace

void TPropertyRow::Load(TPersistObject& object, const Ref<IHierStorage>& node) const {
  // A custom row runs only its own code and never its access object; a null side does nothing.
  if (custom_) {
    if (customLoad_) customLoad_(object, node);
  } else if (xml_.form != TForm::None) {
    access_->Load(object, xml_, node);
  }
}

void TPropertyRow::Save(TPersistObject& object, const Ref<IHierStorage>& node) const {
  if (custom_) {
    if (customSave_) customSave_(object, node);
  } else if (xml_.form != TForm::None) {
    access_->Save(object, xml_, node);
  }
}

namespace {

void AddAttributes(std::vector<std::string_view>& attributes, const std::vector<TPropertyRow>& rows,
                   const ReadByHand& byHand) {
  for (const TPropertyRow& row : rows)
    if (row.InXml()) attributes.push_back(row.Name());
  attributes.insert(attributes.end(), byHand.names.begin(), byHand.names.end());
  // Sorting and then removing duplicates drops a name given both by a row and by ReadByHand, so
  // ReadsAttribute can binary search the list.
  std::sort(attributes.begin(), attributes.end());
  attributes.erase(std::unique(attributes.begin(), attributes.end()), attributes.end());
}

}  // namespace

TPropertyTable::TPropertyTable(std::initializer_list<TPropertyRow> rows, const ReadByHand& byHand)
    : rows_(rows) {
  // index_ keeps pointers and name views into these copies, so rows_ must not grow after
  // construction.
  for (TPropertyRow& row : rows_) row.table_ = this;
  AddAttributes(attributes_, rows_, byHand);
  for (const TPropertyRow& row : rows_) {
    if (!row.IsProperty()) continue;
    auto at = std::find_if(index_.begin(), index_.end(),
                           [&](const Entry& e) { return e.name == row.Name(); });
    if (at == index_.end()) at = index_.insert(index_.end(), Entry{row.Name()});
    // A later row of the same class replaces an earlier one, as a derived class would.
    if (row.CanRead()) at->reader = &row;
    if (row.CanWrite()) at->writer = &row;
  }
  // Sorted once here, so that Find and the derived constructor's lower_bound can search it.
  std::sort(index_.begin(), index_.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

TPropertyTable::TPropertyTable(const TPropertyTable& base, std::initializer_list<TPropertyRow> rows,
                               const ReadByHand& byHand)
    : TPropertyTable(rows) {
  base_ = &base;
  attributes_ = base.attributes_;
  AddAttributes(attributes_, rows_, byHand);
  // The base's names that this class does not answer itself.
  std::vector<Entry> own = std::move(index_);
  index_ = base.index_;
  for (const Entry& entry : own) {
    auto at = std::lower_bound(index_.begin(), index_.end(), entry.name,
                               [](const Entry& e, std::string_view name) { return e.name < name; });
    if (at == index_.end() || at->name != entry.name) at = index_.insert(at, Entry{entry.name});
    // Only a direction this class answers overrides the base. For example, if the base reads and
    // writes "size" through A and this class has a ReadOnly row B, the entry reads through B and
    // writes through A.
    if (entry.reader) at->reader = entry.reader;
    if (entry.writer) at->writer = entry.writer;
  }
}

const TPropertyTable::Entry* TPropertyTable::Find(std::string_view name) const {
  ++lookups;
  auto at = std::lower_bound(index_.begin(), index_.end(), name,
                             [](const Entry& e, std::string_view n) { return e.name < n; });
  return at != index_.end() && at->name == name ? &*at : nullptr;
}

const TPropertyRow* TPropertyTable::Reader(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->reader : nullptr;
}

const TPropertyRow* TPropertyTable::Writer(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->writer : nullptr;
}

bool TPropertyTable::Declares(const TPropertyRow* row) const {
  // Walks from the row's own table up the base chain; a null row or a row of a base or unrelated
  // table gives false.
  for (const TPropertyTable* table = row ? row->Table() : nullptr; table; table = table->base_)
    if (table == this) return true;
  return false;
}

void TPropertyTable::Load(TPersistObject& object, const Ref<IHierStorage>& node) const {
  // Base first, so attributes are read and written in chain order.
  if (base_) base_->Load(object, node);
  for (const TPropertyRow& row : rows_) row.Load(object, node);
}

void TPropertyTable::Save(TPersistObject& object, const Ref<IHierStorage>& node) const {
  if (base_) base_->Save(object, node);
  for (const TPropertyRow& row : rows_) row.Save(object, node);
}

bool TPropertyTable::ReadsAttribute(std::string_view name) const {
  return std::binary_search(attributes_.begin(), attributes_.end(), name);
}

uint64_t TPropertyTable::LookupCount() {
  return lookups;
}
