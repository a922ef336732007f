/*
 * Keeps per-level records grouped into named tables. TLevelRecords holds the tables declared by
 * "level_record_table" items; each table keys its records by the level number as text, and each
 * record stores free-form name and value pairs. TLevelRecords::GetRecord finds the table, creates
 * the level's record on first use and merges the given values into it. Everything is saved under a
 * "highscores" root through the player-file helpers with kLevelRecordsShape, in its own file and
 * with its own key.
 */
#include "shell/LevelRecords.h"

#include "foundation/GameDeclarations.h"
#include "foundation/PlayerFiles.h"
#include "foundation/XMLStorage.h"

void TLevelRecord::Init() {
  TPersistObject::Init();
  elementName_ = "levelrecord";
  params_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
}

void TLevelRecord::SetIntValue(const std::string& name, int32_t value) {
  // Integers are stored as decimal text; GetIntValue parses them back.
  params_->SetValue(name, Variant(std::to_string(value)));
}

void TLevelRecord::SetValue(const std::string& name, const std::string& text) {
  params_->SetValue(name, Variant(text));
}

int32_t TLevelRecord::GetIntValue(const std::string& name, int32_t def, bool create) {
  if (Ref<IParam> param = params_->FindParam(Variant(name))) {
    int32_t value = 0;
    // A value that is present but not an integer gives def, and the stored text is left as it was.
    return TryTextToInt(param->GetValue().ToString(), value) ? value : def;
  }
  // With create, the default is written so it is saved with the record.
  if (create) SetIntValue(name, def);
  return def;
}

std::string TLevelRecord::GetValue(const std::string& name, const std::string& def, bool create) {
  if (Ref<IParam> param = params_->FindParam(Variant(name))) return param->GetValue().ToString();
  if (create) SetValue(name, def);
  return def;
}

int32_t TLevelRecord::GetLevelNumber() {
  int32_t level = 0;
  // Example: a record named "12" gives 12; a name that is not a number gives -1.
  return TryTextToInt(name_, level) ? level : -1;
}

void TLevelRecord::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  LoadObjectFromChild(params_, node, "params");
}

void TLevelRecord::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  SaveObjectToChild(params_, node, "params");
}

// ---------------------------------------------------------------------------------------

void TLevelRecordCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "levelrecords";
  itemElementName_ = "levelrecord";
  // Records read from a file are created as TLevelRecord.
  SetItemClass(ClassOf<TLevelRecord>());
}

void TLevelRecordTable::Init() {
  TPersistObject::Init();
  elementName_ = "levelrecordtable";
  records_ = TAbstractObject::Create<TLevelRecordCollection>();
}

Ref<ILevelRecord> TLevelRecordTable::GetRecord(int32_t level) {
  // Level 5 is looked up under the name "5".
  return records_->GetItem(Variant(std::to_string(level)));
}

Ref<ILevelRecord> TLevelRecordTable::GetOrCreateRecord(int32_t level,
                                                       const Ref<IParamCollection>& params) {
  Ref<ILevelRecord> record = GetRecord(level);
  if (!record) {
    Ref<TLevelRecord> made = TAbstractObject::Create<TLevelRecord>();
    // The name is the level number as text, which GetRecord and GetLevelNumber both rely on.
    made->SetName(std::to_string(level));
    record = Ref<ILevelRecord>(made.get());
    records_->AddItem(record);
  }
  if (params) {
    for (int i = 0; i < params->Count(); ++i) {
      Ref<IParam> param = params->FindParam(Variant(i));
      // Unnamed params are skipped; named ones overwrite values of the same name, and other values
      // stay.
      if (param && !param->GetName().empty())
        record->GetParams()->SetValue(param->GetName(), param->GetValue());
    }
  }
  return record;
}

void TLevelRecordTable::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  LoadObjectFromChild(records_, node, "levelrecords");
}

void TLevelRecordTable::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  SaveObjectToChild(records_, node, "levelrecords");
}

void TLevelRecordTableCollection::Init() {
  TPersistItemCollection::Init();
  elementName_ = "levelrecordtables";
  itemElementName_ = "levelrecordtable";
}

void TLevelRecordTableCollection::LoadItem(const Ref<IHierStorage>& child) {
  // Only tables declared before loading take data; tables whose names are not found are skipped.
  if (Ref<ILevelRecordTable> table = GetItem(Variant(ReadXmlStr(child, "name"))))
    LoadObject(table, child);
}

// ---------------------------------------------------------------------------------------

void TLevelRecords::Init() {
  TPersistObject::Init();
  // The root element is "highscores", the same as the high-score file and the first entry of
  // kLevelRecordsShape.
  elementName_ = "highscores";
  tables_ = TAbstractObject::Create<TLevelRecordTableCollection>();
}

void TLevelRecords::SetParam(const std::string& name, const Variant& value) {
  TPersistObject::SetParam(name, value);
  if (name != "level_record_table") return;
  Ref<TLevelRecordTable> table = TAbstractObject::Create<TLevelRecordTable>(value.ToString());
  tables_->AddItem(Ref<ILevelRecordTable>(table.get()));
}

Ref<ILevelRecordTableCollection> TLevelRecords::GetTables() {
  return Ref<ILevelRecordTableCollection>(tables_.get());
}

Ref<ILevelRecord> TLevelRecords::GetRecord(const Ref<IParamCollection>& params,
                                           const std::string& tableName, int32_t level) {
  Ref<ILevelRecordTable> table = tables_->GetItem(Variant(tableName));
  return table ? table->GetOrCreateRecord(level, params) : nullptr;
}

void TLevelRecords::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  LoadObjectFromChild(tables_, node, "levelrecordtables");
}

void TLevelRecords::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  SaveObjectToChild(tables_, node, "levelrecordtables");
}

namespace {

// What records.dat holds where the tables read it.
constexpr TPlayerFileElement kLevelRecordsShape[] = {
    {"highscores", -1, 0},
    {"levelrecordtables", 0, 0},
    {"levelrecordtable", 1, kReadsEach},
    {"levelrecords", 2, 0},
    {"levelrecord", 3, kReadsEach | kPlayerItem},
    {"params", 4, 0},
    {"param", 5, kReadsEach | kReadsWhole},
};

}  // namespace

void TLevelRecords::LoadFromFile(IEngine* engine) {
  auto held = [this] {
    int count = 0;
    for (int i = 0; i < tables_->Count(); ++i)
      if (auto* table = dynamic_cast<TLevelRecordTable*>(tables_->GetItem(Variant(i)).get()))
        count += table->GetRecords()->Count();
    return count;
  };
  LoadPlayerOrDefaultObject(engine, *this, LevelRecordsFileName, FileKeys().levelRecords,
                            "level records", kLevelRecordsShape, held);
}

void TLevelRecords::SaveToFile(IEngine* engine) {
  // If no storage can be created, nothing is written.
  if (Ref<IHierStorageRoot> storage = CreateXmlStorage("highscores")) {
    storage->SaveObject(this);
    SavePlayerDocument(engine, storage, LevelRecordsFileName, FileKeys().levelRecords);
  }
}
