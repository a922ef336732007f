/*
 * Builds scene definitions from their documents and writes them back. A scene's Init creates its
 * five child lists. LoadFromXml fills the scalar attributes through a static property table and
 * each list from its child element, then runs the checks. SetEngine binds the resource list to the
 * engine and runs the picture checks, which depend on it. A scene-list entry holds a name and a
 * file name, and LoadSceneDef creates, loads and names a fresh scene from that file. The list of
 * entries is loaded and saved as one document.
 */
#include "gameplay/Tv2SceneDefs.h"

#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2Declarations.h"
#include "shell/WidgetFactories.h"

// ---------------------------------------------------------------------------------------
// TSceneDef

void TSceneDef::Init() {
  TPersistObject::Init();
  elementName_ = "scene_def";
  // The concrete collection is created first and held through its interface; every child list
  // exists from Init on, so the other methods use them unchecked.
  Ref<TResourceDefCollection> resources = TAbstractObject::Create<TResourceDefCollection>();
  resourceDefs_ = Ref<IResourceDefCollection>(resources.get());
  factories_ =
      Ref<IWidgetFactoryCollection>(TAbstractObject::Create<TWidgetFactoryCollection>().get());
  approaches_ =
      Ref<ISceneApproachCollection>(TAbstractObject::Create<TSceneApproachCollection>().get());
  actions_ = Ref<ISceneObjectActionCollection>(
      TAbstractObject::Create<TSceneObjectActionCollection>().get());
  objectDefs_ =
      Ref<ISceneObjectDefCollection>(TAbstractObject::Create<TSceneObjectDefCollection>().get());
}

TSceneDef::~TSceneDef() {
  // The definitions point back at their collection, never at an engine that has gone.
  if (resourceDefs_) resourceDefs_->ReleaseTarget();
}

void TSceneDef::SetEngine(IEngine* engine) {
  // A null engine is passed on as it is, unlike TCategory::SetEngine. The target and engine_ are
  // set before the picture checks that follow.
  resourceDefs_->SetTarget(engine);
  engine_ = engine;
  WarnAboutMissingPictures();
  WarnAboutMissingPictureFiles();
}

void TSceneDef::ReleaseEngine() {
  resourceDefs_->ReleaseTarget();
  // With engine_ cleared, RemoveResources does nothing until SetEngine is called again.
  engine_ = nullptr;
}

void TSceneDef::LoadResources() {
  resourceDefs_->LoadResources();
}

// Through the definitions: a list without a group of its own removes the resources it
// loaded, where the engine would read the empty group as every resource of the game.
void TSceneDef::RemoveResources() {
  if (engine_) resourceDefs_->RemoveResources();
}

void TSceneDef::SaveToFile(const std::string& fileName) {
  // engine_ is null when no engine has been set, and it is passed on unchanged.
  WriteProgramFolderDocument(engine_, this, "scene_def", fileName);
}

Ref<IWidget> TSceneDef::CreateWidget(const std::string& factoryName,
                                     const Ref<IParamCollection>& params) {
  // Factories are looked up by name; an unknown name gives a null widget, not an error.
  Ref<IWidgetFactory> factory = factories_->GetItem(Variant(factoryName));
  return factory ? factory->CreateWidget(params) : nullptr;
}

// The scene's own name is not read: its list entry names it. Its music is never written.
const TPropertyTable& TSceneDef::Properties() {
  using S = TSceneDef;
  // The defaults here, 256 and "default_music", match the field initialisers, so a scene whose
  // element lacks these attributes keeps the values it was built with.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr("identical_part_shift", &S::identicalPartShift_).Int(256),
          Attr("scene_show_factories", &S::sceneShowFactories_).Str(),
          Attr("identical_show_factories", &S::identicalShowFactories_).Str(),
          Attr("scene_music_name", &S::sceneMusicName_).Str("default_music").NotSaved(),
      });
  return table;
}

void TSceneDef::LoadFromXml(const Ref<IHierStorage>& node) {
  // A null node leaves the scene as it is, dataFile_ included.
  if (!node) return;
  dataFile_ = StorageDataFile(node);
  Properties().Load(*this, node);
  LoadObjectFromChild(Ref<IInterface>(resourceDefs_.get()), node, "resource_defs");
  LoadObjectFromChild(Ref<IInterface>(factories_.get()), node, "widgetfactories");
  LoadObjectFromChild(Ref<IInterface>(approaches_.get()), node, "scene_approaches");
  LoadObjectFromChild(Ref<IInterface>(actions_.get()), node, "actions");
  LoadObjectFromChild(Ref<IInterface>(objectDefs_.get()), node, "object_defs");
  // Runs only after all five lists are read, since approaches are checked against the factories
  // loaded just before.
  WarnAboutMistakes();
}

void TSceneDef::SaveToXml(const Ref<IHierStorage>& node) {
  if (!node) return;
  Properties().Save(*this, node);
  SaveChildList(node, Ref<IInterface>(resourceDefs_.get()), "resource_defs");
  SaveChildList(node, Ref<IInterface>(factories_.get()), "widgetfactories");
  SaveChildList(node, Ref<IInterface>(approaches_.get()), "scene_approaches");
  // Only the actions list passes its item element name, "action", explicitly.
  SaveChildList(node, Ref<IInterface>(actions_.get()), "actions", "action");
  SaveChildList(node, Ref<IInterface>(objectDefs_.get()), "object_defs");
}

// ---------------------------------------------------------------------------------------
// TSceneDefRef

void TSceneDefRef::Init() {
  TPersistObject::Init();
  elementName_ = "scene_def";
}

Ref<ISceneDef> TSceneDefRef::LoadSceneDef() {
  // A new scene is created on every call; if the document cannot be loaded, it comes back with
  // only its name set.
  Ref<TSceneDef> scene = TAbstractObject::Create<TSceneDef>();
  if (Ref<IHierStorageRoot> storage = LoadDataDocument(fileName_)) {
    LoadDataGuarded(fileName_, [&] { storage->LoadObject(scene.get()); });
  }
  // The name comes from this entry because the scene's LoadFromXml does not read one.
  scene->SetName(name_);
  return Ref<ISceneDef>(scene.get());
}

const TPropertyTable& TSceneDefRef::Properties() {
  using R = TSceneDefRef;
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr<R>("name", &R::name_).Str().Always(),
                                        Attr("filename", &R::fileName_).Str().Always(),
                                    });
  return table;
}

void TSceneDefRef::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
}

void TSceneDefRef::SaveToXml(const Ref<IHierStorage>& node) {
  Properties().Save(*this, node);
}

// ---------------------------------------------------------------------------------------
// TSceneDefRefCollection

void TSceneDefRefCollection::Init() {
  TNamedRecordCollection::Init();
  // The root element is "scene_defs" and each entry is "scene_def", matching the scene-list file.
  NameElements("scene_defs", "scene_def");
}

void TSceneDefRefCollection::SaveToFile(IEngine* engine) {
  WriteProgramFolderDocument(engine, this, "scene_defs", ScenesFileName);
}

Ref<ISceneDefRefCollection> LoadSceneDefRefs(const std::string& path) {
  return LoadDataList<TSceneDefRefCollection, ISceneDefRefCollection>(path);
}
