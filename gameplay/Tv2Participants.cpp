/*
 * Reads and writes the participant and category lists of the game's data documents. Each record
 * loads and saves its attributes through a static property table that extends the base object's
 * table, and each collection names its root and item elements in Init. A participant's type is
 * kept as two flags that LoadType and SaveType turn into and out of one "type" attribute. A
 * category owns a resource-definition list and an object-definition list, created in Init and
 * loaded from and saved to child elements. Its collection binds each category to an engine or
 * releases it.
 */
#include "gameplay/Tv2Participants.h"

#include "foundation/MultiLanguages.h"
#include "gameplay/Tv2Declarations.h"
#include "gameplay/Tv2SceneDefs.h"

// ---------------------------------------------------------------------------------------
// Participants

void TParticipant::Init() {
  TPersistObject::Init();
  elementName_ = "participant";
}

// Built once: later changes of the language or of the texts leave it as it was.
std::string TParticipant::GetCaption() {
  // The name variable takes caption_, not name_, so the pattern gets the displayed caption
  // together with the age as text.
  if (!captionBuilt_) {
    SetLanguageVariable("participant_name", caption_);
    SetLanguageVariable("participant_age", age_);
    captionCache_ = TranslateText("%participant_caption_pattern%");
    captionBuilt_ = true;
  }
  return captionCache_;
}

// Every attribute is written but the slot, which is only read.
const TPropertyTable& TParticipant::Properties() {
  using P = TParticipant;
  // A function-local static, built on the first call and shared by every participant; "type" has
  // no field of its own and goes through LoadType and SaveType.
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr<P>("name", &P::name_).Str().Always(),
                                        Attr("caption", &P::caption_).Str().Always(),
                                        Attr("age", &P::age_).Str().Always(),
                                        Attr("description", &P::description_).Str().Always(),
                                        Attr("avatar", &P::avatar_).Str().Always(),
                                        Attr("slot", &P::slot_).Str().NotSaved(),
                                        Custom<P>("type", &P::LoadType, &P::SaveType),
                                        Attr("categories", &P::categories_).Str().Always(),
                                        Attr("open_categories", &P::openCategories_).Str().Always(),
                                    });
  return table;
}

void TParticipant::LoadType(const Ref<IHierStorage>& node) {
  std::string type = ReadXmlStr(node, "type");
  // The comparison is exact and case-sensitive: "Client" sets neither flag and draws the warning
  // below. At most one flag can be set, so SaveType's if-else never drops a value.
  client_ = type == "client";
  idealMatch_ = type == "ideal_match";
  // A missing or empty type gives no warning and leaves both flags false.
  if (!type.empty() && !client_ && !idealMatch_)
    WarnAboutNode(node,
                  "type \"" + type +
                      "\" is neither \"client\" nor \"ideal_match\"; the participant is neither");
}

void TParticipant::SaveType(const Ref<IHierStorage>& node) {
  // With neither flag set no "type" is written, so an unknown type read in is gone after a save.
  if (client_)
    WriteXmlStr(node, "type", "client", true);
  else if (idealMatch_)
    WriteXmlStr(node, "type", "ideal_match", true);
}

void TParticipant::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
}

void TParticipant::SaveToXml(const Ref<IHierStorage>& node) {
  Properties().Save(*this, node);
}

void TParticipantCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("participants", "participant");
}

Ref<IParticipantCollection> LoadParticipants(const std::string& path) {
  return LoadDataList<TParticipantCollection, IParticipantCollection>(path);
}

// ---------------------------------------------------------------------------------------
// Categories

void TCategory::Init() {
  TPersistObject::Init();
  elementName_ = "category";
  // Both definition lists exist from Init on, and ReleaseEngine and LoadFromXml use them without a
  // check.
  resourceDefs_ =
      Ref<IResourceDefCollection>(TAbstractObject::Create<TResourceDefCollection>().get());
  objectDefs_ =
      Ref<ISceneObjectDefCollection>(TAbstractObject::Create<TSceneObjectDefCollection>().get());
}

TCategory::~TCategory() {
  // The check skips the release when the list was never created.
  if (resourceDefs_) resourceDefs_->ReleaseTarget();
}

void TCategory::SetEngine(IEngine* engine) {
  // A null engine is ignored here rather than clearing the target; only ReleaseEngine drops it.
  if (engine) resourceDefs_->SetTarget(engine);
}

void TCategory::ReleaseEngine() {
  resourceDefs_->ReleaseTarget();
}

const TPropertyTable& TCategory::Properties() {
  using C = TCategory;
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr<C>("name", &C::name_).Str().Always(),
                                        Attr("caption", &C::caption_).Str().Always(),
                                        Attr("description", &C::description_).Str().Always(),
                                    });
  return table;
}

void TCategory::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
  // Attributes first, then the two child elements, whose names must match the ones SaveToXml
  // writes.
  LoadObjectFromChild(Ref<IInterface>(resourceDefs_.get()), node, "resource_defs");
  LoadObjectFromChild(Ref<IInterface>(objectDefs_.get()), node, "object_defs");
}

void TCategory::SaveToXml(const Ref<IHierStorage>& node) {
  Properties().Save(*this, node);
  SaveChildList(node, Ref<IInterface>(resourceDefs_.get()), "resource_defs");
  SaveChildList(node, Ref<IInterface>(objectDefs_.get()), "object_defs");
}

void TCategoryCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("categories", "category");
}

void TCategoryCollection::SetEngine(IEngine* engine) {
  // Walks the items by position through Variant(i) and skips any that come back null.
  for (int i = 0; i < Count(); ++i)
    if (Ref<ICategory> category = GetItem(Variant(i))) category->SetEngine(engine);
}

void TCategoryCollection::ReleaseEngine() {
  for (int i = 0; i < Count(); ++i)
    if (Ref<ICategory> category = GetItem(Variant(i))) category->ReleaseEngine();
}

void TCategoryCollection::SaveToFile(IEngine* engine) {
  WriteProgramFolderDocument(engine, this, "categories", CategoriesFileName);
}

Ref<ICategoryCollection> LoadCategories(const std::string& path) {
  return LoadDataList<TCategoryCollection, ICategoryCollection>(path);
}
