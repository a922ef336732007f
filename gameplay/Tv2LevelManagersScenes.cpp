// Levels on one scene (with the voodoo dolls and the amulet) and on two half-scenes.

#include "foundation/CheckedMath.h"
#include "foundation/Random.h"
#include "gameplay/Tv2LevelManagers.h"

namespace {

// Scene parameter that records each activation as an object/location entry.
constexpr const char* kUsedList = "names_activate_sequence";

// Substring test; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The scene named by the task's parameter Name and its definition: the definition
// reference of that name, else the one the player's scene names as its "scenename".
bool LoadLevelScene(IGameManagersOwner* owner, const std::string& name, Ref<ISceneDef>& sceneDef,
                    Ref<IUGDScene>& scene) {
  // Both outputs are cleared first so a failed load leaves no stale scene behind. A false result
  // can still leave sceneDef loaded when the player scene is missing.
  sceneDef = nullptr;
  scene = nullptr;
  if (!owner) return false;
  Ref<IUGDTask> task = owner->GetTask();
  Ref<IUserGameData> progress = owner->GetUserGameData();
  // The task's parameters and the user game data must both exist before any lookup.
  if (!task || !task->GetParams() || !progress) return false;
  const std::string sceneName = task->GetParamValueDef(name, Variant("")).ToString();
  if (Ref<IUGDSceneCollection> scenes = progress->GetScenes())
    scene = scenes->GetItem(Variant(sceneName));
  Ref<ISceneDefRefCollection> refs = owner->GetSceneDefs();
  Ref<ISceneDefRef> ref = refs ? refs->GetItem(Variant(sceneName)) : nullptr;
  // Only when no definition reference has the task's name is the player scene's own scenename
  // parameter tried.
  if (!ref && refs && scene)
    ref = refs->GetItem(Variant(scene->GetParamValueDef("scenename", Variant("")).ToString()));
  if (ref) sceneDef = ref->LoadSceneDef();
  // A loaded definition gets the owner's engine; ReleaseSceneDef undoes this.
  if (sceneDef) sceneDef->SetEngine(owner->GetEngine());
  return sceneDef && scene;
}

// Removes the definition's resources, then releases its engine, then drops the reference; on null
// it only resets.
void ReleaseSceneDef(Ref<ISceneDef>& sceneDef) {
  if (sceneDef) {
    sceneDef->RemoveResources();
    sceneDef->ReleaseEngine();
  }
  sceneDef = nullptr;
}

// Music is looked up by the definition's music name, in the music list of the owner seen as an
// IGameScreenSlave; an owner without that interface has none.
Ref<IMusic> SceneMusic(IGameManagersOwner* owner, const Ref<ISceneDef>& sceneDef) {
  if (!owner || !sceneDef) return nullptr;
  auto* screen = InterfaceCast<IGameScreenSlave>(owner);
  Ref<IMusicCollection> musics = screen ? screen->GetMusics() : nullptr;
  return musics ? musics->FindMusic(Variant(sceneDef->GetSceneMusicName())) : nullptr;
}

// Missing music or a missing engine makes play and stop do nothing.
void PlayMusic(IGameManagersOwner* owner, const Ref<ISceneDef>& sceneDef, bool play) {
  Ref<IMusic> music = SceneMusic(owner, sceneDef);
  IEngine* engine = owner ? owner->GetEngine() : nullptr;
  if (!music || !engine) return;
  if (play)
    engine->PlayMusic(music);
  else
    engine->StopMusic(music);
}

// Random pick from the list; an empty list gives null.
Ref<IWidget> PickOne(const std::vector<Ref<IWidget>>& candidates) {
  return candidates.empty() ? nullptr : candidates[size_t(Random(int(candidates.size())))];
}

}  // namespace

// ---------------------------------------------------------------------------------------
// One scene

Ref<IResourceDefCollection> TSingleSceneLevelManager::LoadScene() {
  // Loads the player scene and definition named by the task's scenename parameter; null unless
  // both exist.
  if (!LoadLevelScene(owner_, "scenename", sceneDef_, scene_)) return nullptr;
  return sceneDef_->GetResourceDefs();
}

// Drops the definition, the scene, the dialog and the saved voodoo catch before the base Done
// runs.
void TSingleSceneLevelManager::Done() {
  ReleaseSceneDef(sceneDef_);
  scene_ = nullptr;
  voodooDialog_ = nullptr;
  savedWidget_ = nullptr;
  savedObject_ = nullptr;
  savedLocation_ = nullptr;
  TAbstractLevelManager::Done();
}

void TSingleSceneLevelManager::BuildSceneView() {
  CreateSceneWidgets(sceneDef_, gkObjects, 0);
}

// The background widget is added into gkBackground after the base start.
void TSingleSceneLevelManager::StartLevel() {
  TAbstractLevelManager::StartLevel();
  if (owner_)
    owner_->AddWidgetToGroup(CreateOwnerWidget("background_widget", nullptr), gkBackground, {});
}

void TSingleSceneLevelManager::PlaySceneMusic() {
  PlayMusic(owner_, sceneDef_, true);
}

void TSingleSceneLevelManager::StopSceneMusic() {
  PlayMusic(owner_, sceneDef_, false);
}

// Creates the named widget from the scene definition with params; null without a definition.
Ref<IWidget> TSingleSceneLevelManager::RunSceneAction(const std::string& name,
                                                      const Ref<IParamCollection>& params) {
  return sceneDef_ ? sceneDef_->CreateWidget(name, params) : nullptr;
}

Ref<IWidget> TSingleSceneLevelManager::PlacementHitTest(const Ref<ISceneObjectDef>& object,
                                                        const TPoint& point,
                                                        const std::string& approachName,
                                                        const Ref<IUGDScene>& scene) {
  // A null scene means this level's own scene.
  return TAbstractLevelManager::PlacementHitTest(object, point, approachName,
                                                 scene ? scene : scene_);
}

bool TSingleSceneLevelManager::ObjectClicked(const Ref<IWidget>& widget,
                                             const Ref<ISceneObjectDef>& object,
                                             const Ref<ISceneObjectLocation>& location,
                                             const TPoint& point) {
  if (!owner_) return false;
  // While the amulet is active a click catches a doll or does nothing, and returns false even on a
  // catch. The amulet stops and its button stays disabled until ArmAmuletForNextDoll enables it
  // again.
  if (owner_->IsAmuletActive()) {
    // The amulet catches dolls only.
    if (!object || object->GetObjectType() != otVoodooDoll) return false;
    VoodooFound(widget, object, location);
    ActivateObject(sceneDef_, object, location, 0, widget, point, gkObjects, {}, true);
    owner_->StopAmulet();
    if (Ref<IWidget> amulet =
            Group(gkInterface) ? Group(gkInterface)->FindWidget("button_amulet") : nullptr) {
      amulet->SetMouseStop(false);
      amulet->SetEnabled(false);
    }
    return false;
  }
  // A wanted object starts the find animation and is activated, giving true; anything else counts
  // as a miss.
  if (IsWantedObject(object)) {
    StartFindAnimation(widget, false);
    ActivateObject(sceneDef_, object, location, 0, widget, point, gkObjects, {}, true);
    return true;
  }
  OnMiss(widget);
  return false;
}

bool TSingleSceneLevelManager::ActivateAtLocation(const Ref<IWidget>& widget,
                                                  const Ref<ISceneObjectDef>& object,
                                                  const TPoint& point,
                                                  const Ref<ISceneObjectLocation>& location) {
  if (!owner_ || !object) return false;
  // The answer is what AddToActivateSequence gives for the "object/location" entry, and false with
  // no location. The object is activated either way.
  bool answer = location && AddToActivateSequence(scene_, kUsedList,
                                                  object->GetName() + "/" + location->GetName());
  ActivateObject(sceneDef_, object, location, 0, widget, point, gkObjects, {}, true);
  return answer;
}

void TSingleSceneLevelManager::AfterActivation(const Ref<IWidget>& widget,
                                               const Ref<ISceneObjectDef>& object,
                                               const Ref<ISceneObjectLocation>& location) {
  // Nothing happens unless ObjectFound accepts the find; the base AfterActivation runs after the
  // panel update.
  if (!owner_ || !ObjectFound(scene_, object, location)) return;
  Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
  if (object->GetLocationsAllEnabled() && locations) {
    // The item leaves the panel once the object stands at every one of its places.
    const std::string used = GetActivateSequence(scene_);
    bool everywhere = true;
    // Example: a lamp with places hall and desk leaves the panel only when used reads like
    // ";lamp/hall;lamp/desk;", not after the first place alone. Other objects leave on their first
    // find.
    for (int i = 0; i < locations->Count() && everywhere; ++i)
      everywhere = Contains(
          used, ";" + object->GetName() + "/" + locations->GetItem(Variant(i))->GetName() + ";");
    if (everywhere && panel_) panel_->ObjectFound(object);
  } else if (panel_) {
    panel_->ObjectFound(object);
  }
  TAbstractLevelManager::AfterActivation(widget, object, location);
}

Ref<IWidget> TSingleSceneLevelManager::ChooseWantedHintObject() {
  // Hints need the panel: only objects whose panel item is visible, or has a set state, are tried.
  if (!owner_ || !panel_) return nullptr;
  Ref<IWidget> container = HintContainer();
  if (!container) return nullptr;
  const std::string containerName = container->GetName();
  std::vector<Ref<IWidget>> candidates, doors;
  for (const Ref<ISceneObjectDef>& object : objects_) {
    if (!object) continue;
    // A part of the hidden-parts picture stays unseen in the panel until it is found, yet
    // the panel wants it all along.
    Ref<IWidget> item = panel_->GetItemWidget(object);
    if (!item || !(item->IsVisible() || panel_->GetItemState(object))) continue;
    Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
    for (int i = 0; locations && i < locations->Count(); ++i) {
      Ref<ISceneObjectLocation> location = locations->GetItem(Variant(i));
      Ref<IWidget> widget = owner_->FindSceneObjectWidget(object, location, gkObjects);
      if (!widget || !widget->IsMouseStop() || !widget->GetOwner()) continue;
      // Containment is judged by the owner's name being equal to the container's name.
      if (widget->GetOwner()->GetName() == containerName) {
        candidates.push_back(widget);
      } else if (container == Group(gkObjects) && !location->GetApproachName().empty()) {
        // Wanted inside a close-up not open: the hint shows the thing that opens it.
        if (Ref<IWidget> door = DoorTo(location->GetApproachName())) doors.push_back(door);
      }
    }
  }
  // Widgets inside the container win; doors to closed approaches are used only when there are
  // none.
  return PickOne(candidates.empty() ? doors : candidates);
}

// Returns the first visible, mouse-stopping active area in gkObjects whose location, not its
// object, has an atOpenApproach action naming exactly this approach, or null.
Ref<IWidget> TSingleSceneLevelManager::DoorTo(const std::string& approach) {
  Ref<IWidget> objects = Group(gkObjects);
  Ref<IWidgetCollection> children = objects ? objects->GetChildren() : nullptr;
  for (int i = 0; children && i < children->Count(); ++i) {
    Ref<IWidget> child = children->GetByIndex(i);
    if (!child || !child->IsVisible() || !child->IsMouseStop()) continue;
    Ref<ISceneObjectDef> object;
    Ref<ISceneObjectLocation> location;
    owner_->GetObjectDefs(child, object, location);
    if (!object || object->GetObjectType() != otActiveArea || !location) continue;
    Ref<ISceneObjectActionCollection> actions = location->GetActions();
    for (int k = 0; actions && k < actions->Count(); ++k)
      if (Ref<ISceneObjectAction> action = actions->GetItem(Variant(k)))
        if (action->GetActionType() == atOpenApproach && action->GetActionString() == approach)
          return child;
  }
  return nullptr;
}

void TSingleSceneLevelManager::Update() {
  TAbstractLevelManager::Update();
  // A caught doll's AfterActivation waits here until its dialog is dead or detached; while the
  // dialog is alive, each call returns early.
  if (!voodooPending_) return;
  if (voodooDialog_ && !voodooDialog_->IsDead() && voodooDialog_->GetOwner()) return;
  voodooPending_ = false;
  voodooDialog_ = nullptr;
  // Moved out first: AfterActivation may end the level and clear them.
  Ref<IWidget> widget = std::move(savedWidget_);
  Ref<ISceneObjectDef> object = std::move(savedObject_);
  Ref<ISceneObjectLocation> location = std::move(savedLocation_);
  AfterActivation(widget, object, location);
  // The amulet is rearmed only if finishing the catch did not start another.
  if (owner_ && !voodooPending_) ArmAmuletForNextDoll();
}

void TSingleSceneLevelManager::ArmAmuletForNextDoll() {
  // A catch disables the amulet; a scene may hide several dolls, and one left uncaught
  // would keep the level from ever ending.
  for (const Ref<ISceneObjectDef>& doll : objects_) {
    // Only dolls are scanned. The first location widget still alive and attached gets the amulet,
    // and the button is re-enabled; with none left the amulet stays off.
    if (!doll || doll->GetObjectType() != otVoodooDoll) continue;
    Ref<ISceneObjectLocationCollection> locations = doll->GetLocations();
    for (int i = 0; locations && i < locations->Count(); ++i) {
      Ref<IWidget> widget =
          owner_->FindSceneObjectWidget(doll, locations->GetItem(Variant(i)), gkObjects);
      if (!widget || widget->IsDead() || !widget->GetOwner()) continue;
      owner_->EnableAmulet(widget);
      Ref<IWidget> ui = Group(gkInterface);
      if (Ref<IWidget> amulet = ui ? ui->FindWidget("button_amulet") : nullptr) {
        amulet->SetMouseStop(true);
        amulet->SetEnabled(true);
      }
      return;
    }
  }
}

void TSingleSceneLevelManager::VoodooFound(const Ref<IWidget>& widget,
                                           const Ref<ISceneObjectDef>& object,
                                           const Ref<ISceneObjectLocation>& location) {
  if (!owner_ || !object) return;
  // The catch is recorded in user data, and the triplet is saved for Update to finish later.
  if (Ref<IUserGameData> progress = owner_->GetUserGameData())
    progress->AddFindedVoodoo(object->GetName());
  savedWidget_ = widget;
  savedObject_ = object;
  savedLocation_ = location;
  owner_->DisableAmulet();
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("doll_name", Variant(object->GetName()));
  // The dialog gets the doll's name as doll_name and, when made, joins the animation group.
  // voodooPending_ is set even if no dialog was made, so the next Update finishes the catch at
  // once.
  voodooDialog_ = CreateOwnerWidget("voodoo_dialog", params);
  voodooPending_ = true;
  if (voodooDialog_)
    if (Ref<IWidget> animations = Group(gkAnimation); animations && animations->GetChildren())
      animations->GetChildren()->Add(voodooDialog_);
  // The amulet sign is paused and hidden, and both diary effects go into gkInterface through
  // ReplaceInGroup.
  if (Ref<IWidget> ui = Group(gkInterface))
    if (Ref<IWidget> sign = ui->FindWidget("button_amulet/sign")) {
      sign->SetPaused(true);
      sign->SetVisible(false);
    }
  ReplaceInGroup(CreateOwnerWidget("blink_diary", params), gkInterface);
  ReplaceInGroup(CreateOwnerWidget("diary_shine", params), gkInterface);
  // The caught widget is marked dead, so ArmAmuletForNextDoll skips it.
  if (widget) widget->SetDead(true);
  // The player sees the doll go at the catch: "Left" drops now, not after the dialog.
  owner_->UpdateObjectsLeftCount();
}

int32_t TSingleSceneLevelManager::LeftToFindCount() {
  const int32_t left = TAbstractLevelManager::LeftToFindCount();
  // Example: objects_ holding just two dolls, one of them caught, with a base count of 2 gives 1.
  if (!voodooPending_ || !savedObject_) return left;
  // Dolls count only once nothing else is left; the caught one waits for its dialog.
  for (const Ref<ISceneObjectDef>& object : objects_)
    if (object && object->GetObjectType() != otVoodooDoll) return left;
  for (const Ref<ISceneObjectDef>& object : objects_)
    if (object.get() == savedObject_.get()) return left - 1;
  return left;
}

// ---------------------------------------------------------------------------------------
// Two half-scenes

Ref<IResourceDefCollection> TDoubleSceneLevelManager::LoadScene() {
  // Both halves must load, scenename for the left and scenename2 for the right. The returned
  // collection is the left one with the right's resources merged in.
  if (!LoadLevelScene(owner_, "scenename", leftDef_, leftScene_) ||
      !LoadLevelScene(owner_, "scenename2", rightDef_, rightScene_))
    return nullptr;
  Ref<IResourceDefCollection> left = leftDef_->GetResourceDefs();
  Ref<IResourceDefCollection> right = rightDef_->GetResourceDefs();
  // With either collection missing the left one is returned as it is, possibly null.
  if (!left || !right) return left;
  // Both halves name their background alike; the right one is kept under its own name.
  if (Ref<IResourceDef> background = right->Find(Variant("img_SceneBackground"))) {
    right->Delete(Variant("img_SceneBackground"));
    background->SetName("img_SceneBackground_right");
    right->Add(background);
  }
  // Right-side resources are added only when the left has none of that name, so the renamed
  // background joins and the left keeps its own.
  for (int i = 0; i < right->Count(); ++i) {
    Ref<IResourceDef> definition = right->Find(Variant(i));
    if (definition && !left->Find(Variant(definition->GetName()))) left->Add(definition);
  }
  return left;
}

// Both definitions are released, and the background's Z, raised by SwitchApproach, goes back to 0
// before the base Done runs.
void TDoubleSceneLevelManager::Done() {
  ReleaseSceneDef(leftDef_);
  ReleaseSceneDef(rightDef_);
  leftScene_ = nullptr;
  rightScene_ = nullptr;
  if (Ref<IWidget> background = Group(gkBackground)) background->SetZ(0);
  TAbstractLevelManager::Done();
}

void TDoubleSceneLevelManager::BuildSceneView() {
  // Each half is built into its own group with its definition's shift.
  if (leftDef_) CreateSceneWidgets(leftDef_, gkLeftPart, leftDef_->GetIdenticalPartShift());
  if (rightDef_) CreateSceneWidgets(rightDef_, gkRightPart, rightDef_->GetIdenticalPartShift());
}

void TDoubleSceneLevelManager::StartLevel() {
  TAbstractLevelManager::StartLevel();
  Ref<IUGDTask> task = owner_ ? owner_->GetTask() : nullptr;
  if (!task || !leftDef_ || !rightDef_) return;
  // A shift comes from scene1_shiftleft or scene2_shiftleft, defaulting to and falling back on the
  // definition's own shift. The result is written back to the definition.
  auto shiftOf = [&](const char* name, const Ref<ISceneDef>& sceneDef) {
    return task->GetParamValueDef(name, Variant(sceneDef->GetIdenticalPartShift()))
        .ToInt(sceneDef->GetIdenticalPartShift());
  };
  const int32_t leftShift = shiftOf("scene1_shiftleft", leftDef_);
  const int32_t rightShift = shiftOf("scene2_shiftleft", rightDef_);
  leftDef_->SetIdenticalPartShift(leftShift);
  rightDef_->SetIdenticalPartShift(rightShift);
  Ref<IParamCollection> params = NewParamCollection();
  auto background = [&](const char* approachParam, const char* factory, const char* part,
                        int32_t shift) {
    // A background part is made only when its approach parameter isn't "none". Its resourceleft is
    // the shift plus 171, saturated to int32 (shift 40 gives 211), and the named part widget gets
    // the shift as shiftleft. Both calls share params, so the second overwrites resourceleft.
    if (task->GetParamValueDef(approachParam, Variant("none")).ToString() == "none") return;
    params->SetValue("resourceleft", Variant(SaturateInt32(int64_t(shift) + 171)));
    owner_->AddWidgetToGroup(CreateOwnerWidget(factory, params), gkBackground, {});
    if (Ref<IWidget> widget = owner_->FindWidget(part))
      widget->SetProperty("shiftleft", Variant(shift));
  };
  background("scene1_app", "left_background_part_widget", "left_part", leftShift);
  background("scene2_app", "right_background_part_widget", "right_part", rightShift);
}

// Music follows the left definition alone.
void TDoubleSceneLevelManager::PlaySceneMusic() {
  PlayMusic(owner_, leftDef_, true);
}

void TDoubleSceneLevelManager::StopSceneMusic() {
  PlayMusic(owner_, leftDef_, false);
}

int32_t TDoubleSceneLevelManager::RemainingCount() {
  // remaining_ counts pair entries, two per pair, so it is halved: 6 entries show as 3.
  return RoundHalfEven(remaining_ / 2.0);
}

int32_t TDoubleSceneLevelManager::TotalCount() {
  return RoundHalfEven(total_ / 2.0);
}

// The twin is looked up by name under the left or right part's objects_group, then in the open
// approach.
Ref<IWidget> TDoubleSceneLevelManager::Twin(const Ref<IWidget>& widget, bool left) {
  if (!owner_ || !widget) return nullptr;
  const std::string name = widget->GetName();
  Ref<IWidget> twin =
      owner_->FindWidget(std::string(left ? "left_part" : "right_part") + "/objects_group/" + name);
  if (twin) return twin;
  Ref<IWidget> approach = owner_->GetOpenApproach();
  return approach ? approach->FindWidget(name) : nullptr;
}

bool TDoubleSceneLevelManager::IsLeftTwin(const Ref<IWidget>& widget) {
  // Left means the widget is the very one found by name under the left part.
  return owner_ && widget &&
         owner_->FindWidget("left_part/objects_group/" + widget->GetName()).get() == widget.get();
}

bool TDoubleSceneLevelManager::ObjectClicked(const Ref<IWidget>& widget,
                                             const Ref<ISceneObjectDef>& object,
                                             const Ref<ISceneObjectLocation>&,
                                             const TPoint& point) {
  // A click on anything not wanted is a miss.
  if (!widget || !owner_ || !IsWantedObject(object)) {
    OnMiss(widget);
    return false;
  }
  Ref<IWidget> left = Twin(widget, true);
  Ref<IWidget> right = Twin(widget, false);
  Ref<ISceneObjectDef> leftObject, rightObject;
  Ref<ISceneObjectLocation> leftLocation, rightLocation;
  if (left) owner_->GetObjectDefs(left, leftObject, leftLocation);
  if (right) owner_->GetObjectDefs(right, rightObject, rightLocation);
  // Both twins are activated, each with its own definition and group, and the fall animation gets
  // the pair. The click counts as a hit even if a twin is missing.
  if (left && right && leftObject && rightObject) {
    ActivateObject(leftDef_, leftObject, leftLocation, 0, left, point, gkLeftPart, {}, true);
    ActivateObject(rightDef_, rightObject, rightLocation, 0, right, point, gkRightPart, {}, true);
    if (fall_) fall_->AddPair(left, right, nullptr, nullptr);
  }
  return true;
}

bool TDoubleSceneLevelManager::ActivateAtLocation(const Ref<IWidget>& widget,
                                                  const Ref<ISceneObjectDef>& object, const TPoint&,
                                                  const Ref<ISceneObjectLocation>& location) {
  // Only records the "object/location" entry: in the left scene for a left twin, otherwise in the
  // right.
  if (!owner_ || !object || !location) return false;
  return AddToActivateSequence(IsLeftTwin(widget) ? leftScene_ : rightScene_, kUsedList,
                               object->GetName() + "/" + location->GetName());
}

void TDoubleSceneLevelManager::AfterActivation(const Ref<IWidget>& widget,
                                               const Ref<ISceneObjectDef>& object,
                                               const Ref<ISceneObjectLocation>& location) {
  if (!owner_ || !widget) return;
  // A left twin marks the find in the left scene and in the panel once; a right twin marks it only
  // in the right scene. A widget matching neither lookup does nothing.
  if (IsLeftTwin(widget)) {
    ObjectFound(leftScene_, object, location);
    // The pair counts once in the panel.
    if (panel_) panel_->ObjectFound(object);
    TAbstractLevelManager::AfterActivation(widget, object, location);
  } else if (Twin(widget, false).get() == widget.get()) {
    ObjectFound(rightScene_, object, location);
    TAbstractLevelManager::AfterActivation(widget, object, location);
  }
}

void TDoubleSceneLevelManager::ObjectPlaced(const Ref<IWidget>& widget,
                                            const Ref<ISceneObjectDef>& object,
                                            const Ref<ISceneObjectLocation>& location) {
  AfterActivation(widget, object, location);
}

Ref<IWidget> TDoubleSceneLevelManager::PlacementHitTest(const Ref<ISceneObjectDef>& object,
                                                        const TPoint& point,
                                                        const std::string& approachName,
                                                        const Ref<IUGDScene>& scene) {
  // With no scene given, the left scene is tried first, then the right.
  if (scene) return TAbstractLevelManager::PlacementHitTest(object, point, approachName, scene);
  Ref<IWidget> widget =
      TAbstractLevelManager::PlacementHitTest(object, point, approachName, leftScene_);
  return widget ? widget
                : TAbstractLevelManager::PlacementHitTest(object, point, approachName, rightScene_);
}

Ref<IWidget> TDoubleSceneLevelManager::ChooseWantedHintObject() {
  if (!owner_) return nullptr;
  std::vector<Ref<IWidget>> candidates;
  // Candidates are visible, mouse-stopping otIdentical widgets in the open approach and both
  // halves; missing containers are skipped.
  for (const Ref<IWidget>& container :
       {owner_->GetOpenApproach(), Group(gkLeftPart), Group(gkRightPart)}) {
    Ref<IWidgetCollection> children = container ? container->GetChildren() : nullptr;
    for (int i = 0; children && i < children->Count(); ++i) {
      Ref<IWidget> child = children->GetByIndex(i);
      if (!child->IsVisible() || !child->IsMouseStop()) continue;
      Ref<ISceneObjectDef> object = owner_->GetWidgetObjectDef(child);
      if (object && object->GetObjectType() == otIdentical) candidates.push_back(child);
    }
  }
  return PickOne(candidates);
}
