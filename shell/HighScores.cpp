/*
 * Implements the high-score tables: THighScores owns the tables declared by "record_table" items
 * and forwards each call to the table of that name, giving null or false for unknown names. A
 * TRecordTable keeps records in descending score order, cut to maxRecords_, and remembers in
 * lastIndex_ where the latest insert landed. Records are built from the table's record_structure,
 * so they hold only declared values. Adding and loading both pass through InsertRecord, which
 * sorts and trims. Files are read and written through the XML storage and the player-file helpers
 * with kHighScoresShape.
 */
#include "shell/HighScores.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "engine/EngineRoutines.h"
#include "foundation/GameDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/PlayerFiles.h"
#include "foundation/XMLStorage.h"

namespace {

// Shared by all records so each gets a distinct name ("Record1", "Record2", ...) within a run;
// IndexOf and MoveItem find records by that name.
std::atomic<int> recordCounter{0};

// The value's text, or def when params is null or has no such name.
std::string ParamText(const Ref<IParamCollection>& params, const std::string& name,
                      const std::string& def = {}) {
  if (!params) return def;
  Ref<IParam> param = params->FindParam(Variant(name));
  return param ? param->GetValue().ToString() : def;
}

// Def when the value is missing or no integer.
int32_t ParamInt(const Ref<IParamCollection>& params, const std::string& name, int32_t def) {
  Ref<IParam> param = params ? params->FindParam(Variant(name)) : nullptr;
  int32_t value = def;
  // Example: "42" gives 42; "abc" or a missing value gives def.
  return param && TryTextToInt(param->GetValue().ToString(), value) ? value : def;
}

// A preset row belongs to nobody.
bool IsPlayersOwn(const Ref<IRecord>& record, const std::string& player) {
  Ref<IParamCollection> params = record->GetParams();
  // A missing "Const" reads as "no", so only an explicit "yes" marks a preset row; an empty player
  // matches rows with no "Player".
  return ParamText(params, "Player") == player && ParamText(params, "Const", "no") != "yes";
}

// Every "%" doubled: translation at load turns it back into one.
std::string ProtectPercent(const std::string& text) {
  // Example: "100%" is written as "100%%".
  return ReplaceAll(text, "%", "%%");
}

// What highscores.dat holds where the tables read it.
constexpr TPlayerFileElement kHighScoresShape[] = {
    {"highscores", -1, 0},
    {"recordtables", 0, 0},
    {"recordtable", 1, kReadsEach},
    {"records", 2, 0},
    {"record", 3, kReadsEach | kPlayerItem},
    {"params", 4, 0},
    {"param", 5, kReadsEach | kReadsWhole},
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Records

void TRecord::Init() {
  TPersistObject::Init();
  elementName_ = "record";
  // The counter is raised before use, so the first record is "Record1".
  name_ = "Record" + std::to_string(++recordCounter);
  params_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
}

void TRecord::SetParam(const std::string& name, const Variant& value) {
  // Any other construction item, or an empty "param", is ignored.
  std::string text = value.ToString();
  // Construction parameters, not properties: each "param" item declares one field.
  if (name == "param" && !text.empty()) params_->SetValue(text, Variant(std::string()));
}

int32_t TRecord::GetScore() {
  // -1 when "Score" is missing or not an integer, so such a record sorts below every positive
  // score.
  return ParamInt(params_, "Score", -1);
}

void TRecord::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  Ref<IHierStorage> params = node ? node->GetChild("params", 0) : nullptr;
  if (!params) return;
  int count = params->GetChildCount("param");
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> child = params->GetChild("param", i);
    if (!child) continue;
    // File values whose names the structure does not declare are skipped; declared ones missing
    // from the file keep their empty value.
    if (Ref<IParam> param = params_->FindParam(Variant(ReadXmlStr(child, "name"))))
      param->SetValue(Variant(TranslateText(child->GetText().ToString())));
  }
}

void TRecord::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  Ref<IHierStorage> params = node->AddChild("params");
  for (int i = 0; i < params_->Count(); ++i) {
    Ref<IParam> param = params_->FindParam(Variant(i));
    if (!param) continue;
    Ref<IHierStorage> child = params->AddChild("param");
    child->SetAttr("name", Variant(param->GetName()));
    // Percent signs are doubled so the translation applied on load gives the text back unchanged.
    child->SetText(Variant(ProtectPercent(param->GetValue().ToString())));
  }
}

void TRecordCollection::MoveItem(const Ref<IRecord>& record, int position) {
  // Moves by the record's name; a null record is ignored.
  if (record) items_->MoveItem(record->GetName(), Variant(position));
}

// ---------------------------------------------------------------------------------------
// Tables

void TRecordTable::Init() {
  TPersistObject::Init();
  elementName_ = "recordtable";
  records_ = TAbstractObject::Create<TRecordCollection>();
  maxRecords_ = 0;
  lastIndex_ = -1;
}

void TRecordTable::SetParam(const std::string& name, const Variant& value) {
  TPersistObject::SetParam(name, value);
  // Construction parameters, not properties: the game declares its tables with them.
  if (name == "record_structure") {
    recordStructure_ = value.ToString();
  } else if (name == "max_records") {
    int32_t count = 0;
    // Example: "max_records=abc" gives 10; with no max_records at all maxRecords_ stays 0.
    maxRecords_ = TryTextToInt(value.ToString(), count) ? count : 10;
  }
}

Ref<IRecordCollection> TRecordTable::GetRecords() {
  return Ref<IRecordCollection>(records_.get());
}

bool TRecordTable::Qualifies(int32_t score) {
  // Zero and negative scores never qualify.
  if (score <= 0) return false;
  int count = records_->Count();
  // A table that is not yet full takes any positive score.
  if (count < maxRecords_) return true;
  Ref<IRecord> last = count > 0 ? records_->GetItem(Variant(count - 1)) : nullptr;
  Ref<IParam> lastScore = last ? last->GetParams()->FindParam(Variant("Score")) : nullptr;
  // A full table whose last record has no "Score", or a table that may hold nothing, rejects every
  // score.
  if (!lastScore) return false;
  // A last score that is no integer counts as 0.
  return ParamInt(last->GetParams(), "Score", 0) < score;
}

Ref<TRecord> TRecordTable::NewRecord(const Ref<IParamCollection>& params) {
  // The structure text is passed as construction parameters, so each "param" item goes through
  // TRecord::SetParam and declares one empty value.
  Ref<TRecord> record = TAbstractObject::Create<TRecord>(recordStructure_);
  Ref<IParamCollection> values = record->GetParams();
  for (int i = 0; i < values->Count(); ++i) {
    Ref<IParam> value = values->FindParam(Variant(i));
    // Declared values missing from params stay empty; params the structure does not declare are
    // ignored.
    Ref<IParam> given = params && value ? params->FindParam(Variant(value->GetName())) : nullptr;
    if (given) value->SetValue(given->GetValue());
  }
  return record;
}

void TRecordTable::InsertRecord(const Ref<TRecord>& record) {
  records_->AddItem(Ref<IRecord>(record.get()));
  SortByScore();
  // Example: with maxRecords_ 10 and the new record sorted to index 10, it is then deleted and
  // lastIndex_ stays 10, one past the end.
  lastIndex_ = records_->IndexOf(record->GetName());
  // A record sorted below the maximum goes again, leaving the last index past the end.
  while (records_->Count() > std::max(maxRecords_, 0))
    records_->Delete(Variant(records_->Count() - 1));
}

bool TRecordTable::SortByScore() {
  std::vector<std::pair<int32_t, Ref<IRecord>>> rows;
  for (int i = 0; i < records_->Count(); ++i) {
    Ref<IRecord> record = records_->GetItem(Variant(i));
    rows.emplace_back(record->GetScore(), record);
  }
  bool ordered = true;
  // An already non-increasing table is left alone and reported as unchanged.
  for (size_t i = 1; i < rows.size() && ordered; ++i) ordered = rows[i - 1].first >= rows[i].first;
  if (ordered) return false;
  // The best of the unsorted front goes to the end, over and over; between equal scores
  // the first record wins, or else the one nearest the end of the front, which keeps
  // records of one score in their order.
  for (int k = int(rows.size()) - 1; k >= 0; --k) {
    // Example: scores 5, 9, 7 become 5, 7, 9 after moving the 9, then 5, 9, 7 after moving the 7,
    // then 9, 7, 5 after moving the 5.
    int candidate = 0;
    for (int j = k; j >= 1; --j)
      if (rows[j].first > rows[candidate].first) candidate = j;
    auto row = std::move(rows[candidate]);
    rows.erase(rows.begin() + candidate);
    rows.push_back(std::move(row));
  }
  // Rebuilt by clearing and re-adding in the sorted order.
  records_->Clear();
  for (auto& row : rows) records_->AddItem(row.second);
  return true;
}

Ref<IRecord> TRecordTable::AddScoreRecord(const Ref<IParamCollection>& params) {
  int32_t score = ParamInt(params, "Score", -1);
  // Qualifies ensures the new record outranks the one that gets cut, so the returned record stays
  // in the table.
  if (score <= 0 || !Qualifies(score)) return nullptr;
  Ref<TRecord> record = NewRecord(params);
  InsertRecord(record);
  return Ref<IRecord>(record.get());
}

Ref<IRecord> TRecordTable::AddRecord(const Ref<IParamCollection>& params) {
  std::string player = ParamText(params, "Player");
  // One row per player: if the player already owns a row, nothing is added even for a better
  // score.
  for (int i = 0; i < records_->Count(); ++i)
    if (IsPlayersOwn(records_->GetItem(Variant(i)), player)) return nullptr;
  return AddScoreRecord(params);
}

bool TRecordTable::AddRecordMatched(const Ref<IParamCollection>& params) {
  std::string player = ParamText(params, "Player");
  // A missing or non-integer score reads as 0 here and is rejected.
  if (!Qualifies(ParamInt(params, "Score", 0))) return false;
  for (int i = 0; i < records_->Count(); ++i) {
    Ref<IRecord> record = records_->GetItem(Variant(i));
    if (!IsPlayersOwn(record, player)) continue;
    // The player's row takes the new values even when its old score was higher.
    Ref<IParamCollection> values = record->GetParams();
    for (int v = 0; v < values->Count(); ++v) {
      Ref<IParam> value = values->FindParam(Variant(v));
      // Every declared value present in params is overwritten, so the row's score can go down.
      Ref<IParam> given = value ? params->FindParam(Variant(value->GetName())) : nullptr;
      if (given) value->SetValue(given->GetValue());
    }
    bool changed = SortByScore();
    lastIndex_ = records_->IndexOf(record->GetName());
    // The result says whether the order changed, not whether values did; lastIndex_ follows the
    // updated row.
    return changed;
  }
  // Qualifies already passed, so a new row is added and true is returned.
  AddScoreRecord(params);
  return true;
}

void TRecordTable::Clear() {
  // The last index is forgotten along with the records.
  ResetLastIndex();
  records_->Clear();
}

void TRecordTable::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  Ref<IHierStorage> records = node ? node->GetChild("records", 0) : nullptr;
  // A table node without "records" loads nothing.
  int count = records ? records->GetChildCount("record") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> child = records->GetChild("record", i);
    if (!child) continue;
    // Each loaded record is built and inserted just as a new score would be.
    Ref<TRecord> record = TAbstractObject::Create<TRecord>(recordStructure_);
    record->LoadFromStorage(child);
    InsertRecord(record);
  }
  // A loaded table reports no latest insert.
  ResetLastIndex();
}

void TRecordTable::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  Ref<IHierStorage> records = node->AddChild("records");
  // Written in table order, each under its own "record" element.
  for (int i = 0; i < records_->Count(); ++i)
    SaveObjectToChild(records_->GetItem(Variant(i)), records, "record");
}

// ---------------------------------------------------------------------------------------
// All tables

void THighScores::Init() {
  TPersistObject::Init();
  elementName_ = "highscores";
  tables_ = TAbstractObject::Create<TRecordTableCollection>();
}

void THighScores::SetParam(const std::string& name, const Variant& value) {
  TPersistObject::SetParam(name, value);
  if (name != "record_table") return;
  // The value text is the table's construction text ("name", "max_records", "record_structure").
  Ref<TRecordTable> table = TAbstractObject::Create<TRecordTable>(value.ToString());
  tables_->AddItem(Ref<IRecordTable>(table.get()));
}

Ref<IRecordTableCollection> THighScores::GetTables() {
  return Ref<IRecordTableCollection>(tables_.get());
}

bool THighScores::Qualifies(int32_t score, const std::string& tableName) {
  // An unknown table name gives false.
  Ref<IRecordTable> table = tables_->GetItem(Variant(tableName));
  return table && table->Qualifies(score);
}

Ref<IRecord> THighScores::AddScoreRecord(const Ref<IParamCollection>& params,
                                         const std::string& tableName) {
  Ref<IRecordTable> table = tables_->GetItem(Variant(tableName));
  return table ? table->AddScoreRecord(params) : nullptr;
}

Ref<IRecord> THighScores::AddRecord(const Ref<IParamCollection>& params,
                                    const std::string& tableName) {
  Ref<IRecordTable> table = tables_->GetItem(Variant(tableName));
  return table ? table->AddRecord(params) : nullptr;
}

bool THighScores::AddRecordMatched(const Ref<IParamCollection>& params,
                                   const std::string& tableName) {
  Ref<IRecordTable> table = tables_->GetItem(Variant(tableName));
  return table && table->AddRecordMatched(params);
}

void THighScores::ClearAll() {
  for (int i = 0; i < tables_->Count(); ++i)
    if (Ref<IRecordTable> table = tables_->GetItem(Variant(i))) table->Clear();
}

void THighScores::ResetLastIndexes() {
  for (int i = 0; i < tables_->Count(); ++i)
    if (Ref<IRecordTable> table = tables_->GetItem(Variant(i))) table->ResetLastIndex();
}

void THighScores::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  Ref<IHierStorage> tables = node ? node->GetChild("recordtables", 0) : nullptr;
  int count = tables ? tables->GetChildCount("recordtable") : 0;
  // Tables are matched by their "name" attribute.
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> child = tables->GetChild("recordtable", i);
    if (!child) continue;
    // Only declared tables load; others in the file are dropped.
    if (Ref<IRecordTable> table = tables_->GetItem(Variant(ReadXmlStr(child, "name"))))
      LoadObject(table, child);
  }
}

void THighScores::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  Ref<IHierStorage> tables = node->AddChild("recordtables");
  for (int i = 0; i < tables_->Count(); ++i)
    SaveObjectToChild(tables_->GetItem(Variant(i)), tables, "recordtable");
}

void THighScores::LoadFromFile(IEngine* engine, bool fromProgramFolder) {
  // Counts the records of all tables for LoadPlayerOrDefaultObject.
  auto held = [this] {
    int count = 0;
    for (int i = 0; i < tables_->Count(); ++i)
      count += tables_->GetItem(Variant(i))->GetRecords()->Count();
    return count;
  };
  LoadPlayerOrDefaultObject(engine, *this, HighScoresFileName, FileKeys().highScores, "high scores",
                            kHighScoresShape, held, fromProgramFolder);
}

void THighScores::SaveToFile(IEngine* engine) {
  // If no storage can be created, nothing is written.
  if (Ref<IHierStorageRoot> storage = CreateXmlStorage("highscores")) {
    storage->SaveObject(this);
    SavePlayerDocument(engine, storage, HighScoresFileName, FileKeys().highScores);
  }
}
