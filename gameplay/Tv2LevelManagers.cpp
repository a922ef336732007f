/*
 * Holds the rules that every level kind shares: the panel and fall managers, the level's objects,
 * the used list, building a level, hit tests, scoring and hints. Init binds the owner, the panel
 * and a fall manager. SetModeAndScenarios must come before ReadLevelObjects, because mode_ decides
 * which listed objects count. ReadLevelObjects fills objects_ from the scene's name lists and
 * replays past activations. A click then goes through PlacementHitTest and ActivateObject, then
 * ObjectFound, StartFindAnimation and AfterActivation. Found objects leave null slots in objects_.
 * Every activation is written into the player's scene parameter kUsedList, so the level can be
 * rebuilt later.
 */
#include "gameplay/Tv2LevelManagers.h"

#include <cmath>
#include <cstdlib>

#include "foundation/CheckedMath.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/Random.h"
#include "foundation/Routines.h"
#include "gameplay/Tv2GameplayScreen.h"
#include "gameplay/Tv2PlayLayout.h"
#include "shell/GameScreen.h"
#include "shell/WidgetFactories.h"

namespace {

// Name of the player's scene parameter that holds the used list. Every read of it here defaults to
// ";", except ReadLevelObjects, which defaults to "".
constexpr const char* kUsedList = "names_activate_sequence";

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A null container gives null, so chained lookups such as Child(Group(...), ...) need no checks in
// between.
Ref<IWidget> Child(const Ref<IWidget>& container, std::string_view path) {
  return container ? container->FindWidget(path) : nullptr;
}

// Whether the object or its location carries an action that hints can point at.
bool HasHintAction(const Ref<ISceneObjectActionsOwner>& owner) {
  if (!owner) return false;
  Ref<ISceneObjectActionCollection> actions = owner->GetActions();
  // A null action collection counts as having no actions. Each action is looked up by its index
  // wrapped in a Variant.
  for (int i = 0; actions && i < actions->Count(); ++i) {
    uint8_t type = actions->GetItem(Variant(i))->GetActionType();
    if (type == atHintText || type == atOpenApproach) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Life

void TAbstractLevelManager::Init(IGameManagersOwner* owner) {
  // The owner can be null; every later method checks owner_ before using it.
  owner_ = owner;
  panel_ = nullptr;
  if (owner_)
    if (Ref<IItemListPanelWidget> panel = owner_->GetPanelManager())
      panel_ = panel->GetPanelManager();
  // Twenty empty slots to begin with. remaining_ indexes the next free slot, and AddLevelObject
  // grows the vector when it nears the end.
  objects_.assign(20, nullptr);
  remaining_ = 0;
  total_ = 0;
  // The fall manager is made by its registered class name. If creation fails, fall_ stays null and
  // Update and StartFindAnimation do nothing with it.
  fall_ = Supports<IFallObjManager>(CreateNamedObject("AbstractFallObjManager", "FallManager"));
  if (fall_) fall_->Bind(owner);
}

void TAbstractLevelManager::Done() {
  // The fall manager is cleared before it is released. The panel is unbound last, after the object
  // slots are gone.
  if (fall_) fall_->Clear();
  fall_ = nullptr;
  objects_.clear();
  if (panel_) panel_->Unbind();
  panel_ = nullptr;
  owner_ = nullptr;
}

void TAbstractLevelManager::Update() {
  if (owner_ && fall_) fall_->Update();
}

void TAbstractLevelManager::StartLevel() {
  // AllObjectsFound stays false until this is set, even while objects_ is all null during
  // building.
  running_ = true;
}

void TAbstractLevelManager::SetModeAndScenarios(uint8_t mode, const std::string& findScenario,
                                                const std::string& scoreScenario) {
  mode_ = mode;
  findScenario_ = findScenario;
  scoreScenario_ = scoreScenario;
}

bool TAbstractLevelManager::AllObjectsFound() {
  // An empty objects_ vector also counts as all found once the level runs.
  if (!running_) return false;
  for (const Ref<ISceneObjectDef>& object : objects_)
    if (object) return false;
  return true;
}

Ref<IWidget> TAbstractLevelManager::Group(uint8_t kind) {
  return owner_ ? owner_->GetWidgetGroup(kind) : nullptr;
}

void TAbstractLevelManager::ReplaceInGroup(const Ref<IWidget>& widget, uint8_t kind) {
  if (owner_ && widget) owner_->AddWidgetToGroup(widget, kind, {});
}

Ref<IWidget> TAbstractLevelManager::HintContainer() {
  if (!owner_) return nullptr;
  Ref<IWidget> container = owner_->GetOpenApproach();
  // Hints look inside the open close-up when there is one; otherwise they look in the main objects
  // group.
  return container ? container : Group(gkObjects);
}

Ref<IWidget> TAbstractLevelManager::CreateOwnerWidget(const std::string& factoryName,
                                                      const Ref<IParamCollection>& params) {
  // The screen makes it through its root widget, which holds the window's factories.
  auto* screen = InterfaceCast<TGameScreen>(owner_);
  // Null when the owner is not a TGameScreen.
  return screen ? screen->CreateWidget(factoryName, params) : nullptr;
}

TLevelKind TAbstractLevelManager::TaskKind() {
  // With no owner, LevelKindOf is given a null task.
  return LevelKindOf(owner_ ? owner_->GetTask().get() : nullptr);
}

// ---------------------------------------------------------------------------------------
// The used list

void TAbstractLevelManager::ResetActivateSequence(const Ref<IUGDScene>& scene) {
  // Sets the list to ";" alone, the empty used list; entries are put in front of it.
  if (scene) scene->SetParamValue(kUsedList, Variant(";"));
}

std::string TAbstractLevelManager::GetActivateSequence(const Ref<IUGDScene>& scene) {
  return scene ? scene->GetParamValueDef(kUsedList, Variant(";")).ToString() : ";";
}

bool TAbstractLevelManager::AddToActivateSequence(const Ref<IUGDScene>& scene,
                                                  const std::string& listName,
                                                  const std::string& entry) {
  if (!scene) return false;
  // Trace: from ";", adding "key/loc1" gives ";key/loc1;"; then adding "box/loc2" gives
  // ";box/loc2;key/loc1;". The newest entry comes first, and every entry sits between semicolons.
  std::string list = scene->GetParamValueDef(listName, Variant(";")).ToString();
  // The match includes both semicolons, so "key/loc1" does not match ";key/loc10;". A duplicate
  // leaves the list as it is and returns false.
  if (Contains(list, ";" + entry + ";")) return false;
  scene->SetParamValue(listName, Variant(";" + entry + list));
  return true;
}

// ---------------------------------------------------------------------------------------
// Objects of the level

void TAbstractLevelManager::AddLevelObject(const Ref<ISceneObjectDef>& object) {
  // The vector grows before the last slot is used. For example, with remaining_ 19 and size 20 it
  // is resized to 22, which keeps one null slot past the new object.
  if (remaining_ + 1 >= int32_t(objects_.size())) objects_.resize(size_t(remaining_) + 3);
  objects_[size_t(remaining_)] = object;
  ++remaining_;
  ++total_;
}

bool TAbstractLevelManager::IsWantedObject(const Ref<ISceneObjectDef>& object) {
  if (!object) return false;
  uint8_t type = object->GetObjectType();
  // Only objects of the level's mode or disposable ones qualify. Of those, an object is wanted
  // when the panel reports a state for it, or when it starts disabled.
  if (type != mode_ && type != otDisposable) return false;
  return (panel_ && panel_->GetItemState(object)) || object->GetDisabledOnStart();
}

bool TAbstractLevelManager::ObjectFound(const Ref<IUGDScene>& scene,
                                        const Ref<ISceneObjectDef>& object,
                                        const Ref<ISceneObjectLocation>& location) {
  if (!object || !owner_) return false;
  // The panel is told even when the object is not among objects_. In that case the method returns
  // true and changes no count.
  if (panel_) panel_->MarkItemFound(object);
  bool answer = true;
  // Slots are compared by pointer, and only the first matching slot is cleared.
  for (Ref<ISceneObjectDef>& slot : objects_) {
    if (slot.get() != object.get()) continue;
    // Without a scene or a location, the find is not recorded and the answer stays true. With
    // both, false means that place was already in the used list.
    if (scene && location)
      answer =
          AddToActivateSequence(scene, kUsedList, object->GetName() + "/" + location->GetName());
    slot = nullptr;
    --remaining_;
    // Runs after the decrement, so it sees the count with this find removed.
    CheckAmuletSign();
    owner_->UpdateObjectsLeftCount();
    break;
  }
  return answer;
}

int32_t TAbstractLevelManager::LeftToFindCount() {
  // Counts the objects still to find, leaving out voodoo dolls. When only dolls remain, for
  // example two dolls and nothing else, others is 0 and remaining_ (here 2) is returned.
  int32_t others = 0;
  for (const Ref<ISceneObjectDef>& object : objects_)
    if (object && object->GetObjectType() != otVoodooDoll) ++others;
  return others > 0 ? others : remaining_;
}

void TAbstractLevelManager::CheckAmuletSign() {
  // Acts only when exactly one object is left. Just the first non-null slot is checked, and if it
  // is a doll the amulet sign restarts and shows.
  if (remaining_ != 1) return;
  for (const Ref<ISceneObjectDef>& object : objects_) {
    if (!object) continue;
    if (object->GetObjectType() == otVoodooDoll)
      if (Ref<IWidget> sign = Child(Group(gkInterface), "button_amulet/sign")) {
        sign->Restart();
        sign->SetVisible(true);
      }
    return;
  }
}

void TAbstractLevelManager::AfterActivation(const Ref<IWidget>& widget,
                                            const Ref<ISceneObjectDef>& object,
                                            const Ref<ISceneObjectLocation>&) {
  if (!owner_) return;
  if (widget && object) widget->SetMouseStop(false);
  // In this base class the level is won here only when the player's data reports debug mode 1.
  if (!AllObjectsFound()) return;
  Ref<IUserGameData> progress = owner_->GetUserGameData();
  if (progress && progress->GetDebugMode() == 1) owner_->LevelWon();
}

// ---------------------------------------------------------------------------------------
// Building the level

void TAbstractLevelManager::ReadLevelObjects(const Ref<IUGDScene>& scene,
                                             const Ref<ISceneDef>& sceneDef, uint8_t groupKind) {
  if (!scene || !owner_) return;
  // A level left half-played goes on with what the player found: the finds stay found and
  // score no second time, and the level leaves as many to find as the map said.
  Ref<IUGDTask> task = owner_->GetTask();
  // The level counts as resumed only when the task has a name and the scene's unfinished-task
  // parameter equals that name. An empty task name never counts as resumed.
  const bool resumed =
      task && !task->GetName().empty() &&
      scene->GetParamValueDef(kUnfinishedTaskParam, Variant("")).ToString() == task->GetName();
  // The reset comes before SetCurrentScene, so a fresh level builds and replays against an empty
  // list.
  if (!resumed) ResetActivateSequence(scene);
  // If the owner refuses the scene, nothing is built, though the used list may already have been
  // reset.
  if (!owner_->SetCurrentScene(scene)) return;
  if (!sceneDef) return;

  Ref<ISceneApproachCollection> approaches = sceneDef->GetSceneApproaches();
  for (int i = 0; approaches && i < approaches->Count(); ++i) {
    Ref<IParamCollection> params = NewParamCollection();
    approaches->GetItem(Variant(i))->FillWidgetParams(params);
    owner_->AddWidgetToGroup(CreateOwnerWidget("widget_sceneapproach", params), gkApproaches, {});
  }

  // Read once, after the reset. Every list below and the replay see this snapshot, not the entries
  // that the replayed activations add.
  const std::string usedList = scene->GetParamValueDef(kUsedList, Variant("")).ToString();
  auto list = [&](const char* name) {
    return scene->GetParamValueDef(name, Variant("")).ToString();
  };
  // A complete object goes into the panel before its parts: they are placed on it.
  const bool parts = mode_ == otHiddenPart;
  for (const char* name :
       {"ho_names", "io_names", parts ? "co_names" : "hp_names", parts ? "hp_names" : "co_names",
        "do_names", "ip_names", "aa_names", "vd_names"})
    AddListedLevelObjects(sceneDef.get(), list(name), usedList, groupKind, false);
  // The no-game list is read last. Its objects are turned into inactive props before they are
  // placed.
  AddListedLevelObjects(sceneDef.get(), list("ng_names"), usedList, groupKind, true);

  // Runs after all listed objects have widgets and before the scene's start actions, which may
  // look those widgets up.
  BuildSceneView();

  TActionContext start;
  start.sceneDef = sceneDef.get();
  // The objects group uses no shift. Any other group, a half of a two-part scene, is moved by the
  // scene's identical-part shift.
  start.shift = groupKind == gkObjects ? 0 : sceneDef->GetIdenticalPartShift();
  start.groupKind = groupKind;
  start.usedList = usedList;
  Ref<ISceneObjectActionCollection> actions = sceneDef->GetActions();
  for (int i = 0; actions && i < actions->Count(); ++i)
    ExecuteAction(actions->GetItem(Variant(i)).get(), start);

  Ref<ISceneObjectDefCollection> objects = sceneDef->GetObjectDefs();
  // The leading ";" gives an empty first entry. Like any entry whose object or locations are
  // unknown, it is skipped.
  for (const std::string& entry : SplitString(usedList, ';')) {
    std::string_view objectName, locationName;
    SplitWidgetPath(entry, objectName, locationName);
    Ref<ISceneObjectDef> object = objects->GetItem(Variant(std::string(objectName)));
    if (!object || !object->GetLocations()) continue;
    Ref<ISceneObjectLocation> location =
        object->GetLocations()->GetItem(Variant(std::string(locationName)));
    Ref<IWidget> widget = owner_->FindVisibleObjectWidget(object, groupKind, location);
    // Replayed with activating false, so no score or flying text is made. The location's, object's
    // and scene's actions still run, with the old used list.
    ActivateObject(sceneDef, object, location, start.shift, widget, TPoint{0, 0}, groupKind,
                   usedList, false);
  }
}

// What each object type of a list becomes:
//   0, 1, 2  unless used: a widget; of the level's type: a level object in the panel;
//            shown unless disabled on start
//   3        (hidden-parts levels) a hidden widget, and the object into the panel
//   4        hidden widgets at every location; a level object unless used (anywhere,
//            or here when all locations count); in the panel unless disabled on start
//   5, 6     scenery, shown unless disabled on start (always for the no-game list)
//   7        (modes 0 and 4) unless caught already: a faint doll that the amulet can catch
void TAbstractLevelManager::AddListedLevelObjects(ISceneDef* sceneDef, const std::string& list,
                                                  const std::string& usedList, uint8_t groupKind,
                                                  bool noGame) {
  // Each entry is "object/location". Entries whose object or locations are missing are skipped
  // before any widget is made.
  Ref<ISceneObjectDefCollection> objects = sceneDef->GetObjectDefs();
  for (const std::string& entry : SplitString(list, ';')) {
    std::string_view objectName, locationName;
    SplitWidgetPath(entry, objectName, locationName);
    Ref<ISceneObjectDef> object = objects->GetItem(Variant(std::string(objectName)));
    if (!object) continue;
    Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
    if (!locations) continue;
    if (noGame) object->SetObjectType(otInactiveProp);
    // Exact match of this entry in the used list, using the same semicolon framing as
    // AddToActivateSequence.
    const bool used = Contains(usedList, ";" + entry + ";");
    Ref<ISceneObjectLocation> location = locations->GetItem(Variant(std::string(locationName)));
    // Creates the object's widget at one location in the given group. A null widget is passed on,
    // and the callers check for it.
    auto create = [&](const Ref<ISceneObjectLocation>& at) {
      Ref<IWidget> widget = owner_->CreateSceneObjectWidget(object, at, 0, groupKind);
      // A widget the generator made on the scene's first play holds the generator's own
      // reading of the scene: it gets this level's, which the panel and the finds know.
      if (widget && owner_->GetWidgetObjectDef(widget).get() != object.get()) {
        widget->SetExtraParam(TTv2GameplayScreen::kObjectDefParam,
                              Variant(Ref<IInterface>(object.get())));
        widget->SetExtraParam(TTv2GameplayScreen::kLocationParam,
                              Variant(Ref<IInterface>(at.get())));
      }
      return widget;
    };
    // Read after the no-game change above, so no-game objects fall into the prop case.
    const bool disabled = object->GetDisabledOnStart();
    const uint8_t type = object->GetObjectType();
    switch (type) {
      case otHiddenObject:
      case otIdentical:
      case otHiddenPart: {
        if (used) break;
        Ref<IWidget> widget = create(location);
        // Objects of other finding types still get a visible widget, but do not enter the level or
        // the panel.
        if (type == mode_) {
          AddLevelObject(object);
          AddToPanel(widget, object, location);
        }
        if (widget && !disabled) widget->SetVisible(true);
        break;
      }
      case otComplete: {
        // Complete objects appear only on hidden-parts levels. There they are hidden and take no
        // clicks, but they are listed in the panel for the parts to land on.
        if (mode_ != otHiddenPart) break;
        if (Ref<IWidget> widget = create(location)) {
          widget->SetVisible(false);
          widget->SetMouseStop(false);
        }
        // Added to the panel even when no widget was created.
        if (panel_) panel_->AddItem(object);
        break;
      }
      case otDisposable: {
        auto prepare = [&](const Ref<IWidget>& widget) {
          widget->SetVisible(false);
          widget->SetMouseStop(!disabled);
          widget->SetPaused(disabled);
        };
        Ref<IWidget> widget = create(location);
        if (!widget) break;
        prepare(widget);
        // When all locations count, only this exact place blocks the object. Otherwise any used
        // place of the object blocks it, for example ";vase/" matching ";vase/shelf;".
        const bool taken = object->GetLocationsAllEnabled()
                               ? used
                               : Contains(usedList, ";" + object->GetName() + "/");
        if (taken) break;
        AddLevelObject(object);
        if (!disabled) AddToPanel(widget, object, location);
        // Every location gets a hidden widget, whether or not it is listed. A disabled object gets
        // paused widgets that take no clicks.
        for (int i = 0; i < locations->Count(); ++i)
          if (Ref<IWidget> other = create(locations->GetItem(Variant(i)))) prepare(other);
        break;
      }
      case otInactiveProp:
      case otActiveArea: {
        if (Ref<IWidget> widget = create(location)) {
          // No-game props are shown even when disabled on start. Only active areas take clicks.
          if (!disabled || noGame) widget->SetVisible(true);
          widget->SetMouseStop(type == otActiveArea);
        }
        break;
      }
      case otVoodooDoll: {
        // Dolls exist only on levels of mode 0 or mode 4. They are added to objects_ but never to
        // the panel.
        if (mode_ != otHiddenObject && mode_ != otDisposable) break;
        // A doll caught before the level was left is the player's already: the amulet
        // does not point at it again.
        if (used) break;
        Ref<IWidget> widget = create(location);
        AddLevelObject(object);
        if (widget) {
          widget->SetMouseStop(true);
          widget->SetVisible(true);
          // Shown faint, at transparency level 2, and handed to the owner's amulet.
          widget->SetTransparentLevel(2);
          owner_->EnableAmulet(widget);
        }
        if (Ref<IWidget> amulet = Child(Group(gkInterface), "button_amulet"))
          amulet->SetMouseStop(true);
        break;
      }
      default:
        break;
    }
  }
}

void TAbstractLevelManager::AddToPanel(const Ref<IWidget>& widget,
                                       const Ref<ISceneObjectDef>& object,
                                       const Ref<ISceneObjectLocation>& location) {
  // Without a panel nothing happens. The widget's click state follows the panel's state for the
  // object, and the panel then fits the item to the location.
  if (!panel_) return;
  panel_->AddItem(object);
  if (widget) widget->SetMouseStop(panel_->GetItemState(object));
  panel_->FitItem(location);
}

void TAbstractLevelManager::CreateSceneWidgets(const Ref<ISceneDef>& sceneDef, uint8_t groupKind,
                                               int32_t shift) {
  if (!sceneDef || !owner_) return;
  Ref<IParamCollection> params = NewParamCollection();
  Ref<IUserGameData> progress = owner_->GetUserGameData();
  // The play mode is passed to every factory as "play_mode", and is 0 without user data.
  params->SetValue("play_mode", Variant(int32_t(progress ? progress->GetPlayMode() : 0)));
  // Find-identical levels show no approaches.
  if (TaskKind() != TLevelKind::FindIdentical) {
    Ref<ISceneApproachCollection> approaches = sceneDef->GetSceneApproaches();
    for (int i = 0; approaches && i < approaches->Count(); ++i) {
      Ref<ISceneApproach> approach = approaches->GetItem(Variant(i));
      for (const std::string& name : SplitString(approach->GetApproachShowFactories(), ';'))
        owner_->AddWidgetToGroup(sceneDef->CreateWidget(name, params), gkApproaches,
                                 approach->GetName());
    }
  }
  // Any nonzero shift picks the identical-half factories; zero picks the main scene's factories.
  const std::string factories =
      shift != 0 ? sceneDef->GetIdenticalShowFactories() : sceneDef->GetSceneShowFactories();
  for (const std::string& name : SplitString(factories, ';')) {
    Ref<IWidget> widget = sceneDef->CreateWidget(name, params);
    if (!widget) continue;
    // Each widget is moved left by the shift, so a shift of 400 turns anchor 500 into 100.
    widget->SetAnchorLeft(widget->GetAnchorLeft() - shift);
    owner_->AddWidgetToGroup(widget, groupKind, {});
  }
}

void TAbstractLevelManager::ShuffleLevelObjects() {
  if (!panel_) return;
  // Only slots whose panel item exists and is visible take part. positions holds their indexes in
  // objects_.
  std::vector<int32_t> positions;
  bool anyFirst = false;
  for (size_t i = 0; i < objects_.size(); ++i) {
    const Ref<ISceneObjectDef>& object = objects_[i];
    if (!object) continue;
    Ref<IWidget> item = panel_->GetItemWidget(object);
    if (!item || !item->IsVisible()) continue;
    positions.push_back(int32_t(i));
    anyFirst = anyFirst || object->GetFirstGeneration();
  }
  // Without an object placed first the generator's order stands.
  if (!anyFirst) return;
  // Each such slot is swapped with a slot drawn by Random from the same positions, and the panel
  // items are swapped with them.
  for (int32_t j : positions) SwapLevelObjects(j, positions[size_t(Random(int(positions.size())))]);
}

void TAbstractLevelManager::SwapLevelObjects(int32_t i, int32_t j) {
  // Out-of-range indexes do nothing. The panel is given the two objects after they have traded
  // slots.
  if (i < 0 || j < 0 || size_t(i) >= objects_.size() || size_t(j) >= objects_.size()) return;
  std::swap(objects_[size_t(i)], objects_[size_t(j)]);
  if (panel_) panel_->SwapItems(objects_[size_t(i)], objects_[size_t(j)]);
}

// ---------------------------------------------------------------------------------------
// Clicks

Ref<IWidget> TAbstractLevelManager::PlacementHitTest(const Ref<ISceneObjectDef>& object,
                                                     const TPoint& point,
                                                     const std::string& approachName,
                                                     const Ref<IUGDScene>& scene) {
  if (!object || !owner_) return nullptr;
  Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
  if (!locations) return nullptr;
  // Half the object's size in whole pixels, as its places are laid out.
  const int32_t halfW = object->GetWidth() / 2;
  const int32_t halfH = object->GetHeight() / 2;
  const std::string used = GetActivateSequence(scene);
  for (int i = 0; i < locations->Count(); ++i) {
    Ref<ISceneObjectLocation> location = locations->GetItem(Variant(i));
    if (location->GetApproachName() != approachName) continue;
    const double x = point.X, y = point.Y;
    const double left = location->GetAnchorLeft(), top = location->GetAnchorTop();
    // The 10 pixels widen the box on every side. Example: width 41 gives halfW 20; with zoom -1.5,
    // spanX is 40, so x must lie strictly between left-40 and left+40.
    const double spanX = std::fabs(location->GetZoomX()) * halfW + 10;
    const double spanY = std::fabs(location->GetZoomY()) * halfH + 10;
    if (!(x > left - spanX && x < left + spanX && y > top - spanY && y < top + spanY)) continue;
    // Places already in the used list are skipped only when a scene is given; without one, used
    // places can still be hit.
    if (scene && Contains(used, ";" + object->GetName() + "/" + location->GetName() + ";"))
      continue;
    Ref<IWidget> widget = owner_->FindSceneObjectWidget(object, location, gkObjects);
    // The first matching location whose widget takes clicks wins. Any other widget is passed over
    // and the search goes on.
    if (widget && widget->IsMouseStop()) return widget;
  }
  return nullptr;
}

int32_t TAbstractLevelManager::FindScore(int32_t timeSinceLastFind) {
  // Two finds in the same millisecond count as 1 ms apart.
  const double ms = timeSinceLastFind < 1 ? 1.0 : double(timeSinceLastFind);
  // Sooner finds score more. At 1 ms the score is sqrt(5e7) ≈ 7071.07, which rounds to 7071. At
  // 1000 ms it is sqrt(50000) ≈ 223.6, which rounds to 224.
  return RoundHalfEven(std::sqrt(50000000.0 / ms));
}

void TAbstractLevelManager::ActivateObject(const Ref<ISceneDef>& sceneDef,
                                           const Ref<ISceneObjectDef>& object,
                                           const Ref<ISceneObjectLocation>& location, int32_t shift,
                                           const Ref<IWidget>& widget, const TPoint& point,
                                           uint8_t groupKind, const std::string& usedList,
                                           bool activating) {
  if (!object || !owner_) return;
  Ref<IParamCollection> params = NewParamCollection();
  if (location) {
    // Location anchors with the half-scene shift added, saturated to int32 range. Without a
    // location, the widget's own anchor, truncated, is used instead.
    params->SetValue("anchor_left",
                     Variant(SaturateInt32(int64_t(location->GetAnchorLeft()) + shift)));
    params->SetValue("anchor_top", Variant(location->GetAnchorTop()));
    if (widget) params->SetValue("name", Variant(object->GetName() + "_" + location->GetName()));
  } else if (widget) {
    params->SetValue("anchor_left",
                     Variant(SaturateInt32(int64_t(TruncSat(widget->GetAnchorLeft())) + shift)));
    params->SetValue("anchor_top", Variant(TruncSat(widget->GetAnchorTop())));
    params->SetValue("name", Variant(object->GetName()));
  }

  if (activating) {
    // y is raised to at least 30. A negative coordinate on either axis means no real press, so the
    // fixed unpressed point is used for both.
    int32_t x = point.X, y = std::max(point.Y, 30);
    if (point.X < 0 || point.Y < 0) {
      x = kUnpressedFindPoint.X;
      y = kUnpressedFindPoint.Y;
    }
    params->SetValue("x", Variant(x));
    params->SetValue("y", Variant(y));
    const uint8_t type = object->GetObjectType();
    // Only finds of the level's mode or dolls score, and never in the right-hand part of a
    // two-part scene.
    if ((type == mode_ || type == otVoodooDoll) && groupKind != gkRightPart) {
      params->SetValue("caption", Variant(object->GetCaption()));
      // The score is added before its widget is made, so it counts even when the score scenario
      // fails to create.
      owner_->AddScores(FindScore(owner_->GetTimeSinceLastFind()));
      Ref<IWidget> score = CreateOwnerWidget(scoreScenario_, params);
      Ref<IWidget> animations = Group(gkAnimation);
      if (score && animations && animations->GetChildren()) {
        animations->GetChildren()->Add(score);
        // Keep the flying score on the screen.
        if (Ref<IWidget> text = Child(score, "text")) {
          const double width =
              text->GetPropertyDef("textwidth", Variant(text->GetWidth())).ToDouble();
          // The text's right edge plus a 30-pixel margin, measured against the design width. For
          // example, text 200 wide at left 700 needs 930; the widget is moved left by whatever
          // goes past DesignWidth.
          const double excess = width + score->GetLeft() + 30 - DesignWidth;
          if (excess > 0) score->SetAnchorLeft(score->GetAnchorLeft() - excess);
        }
      }
    }
  }

  // Runs on replay too, so objects found earlier are hidden again at level start.
  if (widget) widget->SetVisible(!object->GetHideOnActivation());

  // Without a location, no actions run.
  if (!location) return;
  const std::string widgetName =
      widget ? widget->GetName() : object->GetName() + "_" + location->GetName();
  params->SetValue("widgetname", Variant(widgetName));
  params->SetValue("zoom", Variant(location->GetZoomX()));
  params->SetValue("angle", Variant(location->GetAngle()));

  TActionContext context;
  context.sceneDef = sceneDef.get();
  context.approachName = location->GetApproachName();
  context.shift = shift;
  context.widget = widget.get();
  context.point = point;
  context.groupKind = groupKind;
  context.usedList = usedList;
  context.params = params.get();
  context.activating = activating;
  // Actions run for the location first, then the object, then the scene, all with the same
  // context.
  for (ISceneObjectActionsOwner* owner : {static_cast<ISceneObjectActionsOwner*>(location.get()),
                                          static_cast<ISceneObjectActionsOwner*>(object.get()),
                                          static_cast<ISceneObjectActionsOwner*>(sceneDef.get())}) {
    if (!owner) continue;
    Ref<ISceneObjectActionCollection> actions = owner->GetActions();
    for (int i = 0; actions && i < actions->Count(); ++i)
      ExecuteAction(actions->GetItem(Variant(i)).get(), context);
  }
}

void TAbstractLevelManager::StartFindAnimation(const Ref<IWidget>& widget, bool force) {
  // Without a find scenario nothing happens unless force is set. The object must also still have a
  // panel item and a fall manager must exist.
  if ((findScenario_.empty() && !force) || !widget || !owner_) return;
  Ref<ISceneObjectDef> object;
  Ref<ISceneObjectLocation> location;
  owner_->GetObjectDefs(widget, object, location);
  if (!object || !panel_ || !panel_->GetItemWidget(object) || !fall_) return;
  // Made before the flight, which takes the widget out of the scene.
  if (!LandingEndsActivation()) PlayFindScenario(widget);
  // The widget is always handed to the fall manager last, after the find scenario when there is
  // one.
  fall_->AddObject(widget, nullptr);
}

void TAbstractLevelManager::PlayFindScenario(const Ref<IWidget>& widget) {
  // The scenario is given the widget's name as "widgetname", with no other parameters.
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("widgetname", Variant(widget->GetName()));
  Ref<IWidget> scenario = CreateOwnerWidget(findScenario_, params);
  if (!scenario) return;
  // Given, not looked up by name: the widget may share its name with one in an approach.
  scenario->SetProperty("widget", Variant(Ref<IInterface>(widget.get())));
  owner_->AddWidgetToGroup(scenario, gkAnimation, {});
}

// ---------------------------------------------------------------------------------------
// Hints

Ref<IWidget> TAbstractLevelManager::ChooseHintObject() {
  Ref<IWidget> container = HintContainer();
  Ref<IWidgetCollection> children = container ? container->GetChildren() : nullptr;
  if (!children) return nullptr;
  auto notShine = [](const Ref<IWidget>& child) {
    return child->GetPropertyDef("not_shine", Variant(0)).ToInt();
  };
  // A second round after the marks of clicked widgets are cleared.
  for (int round = 0; round < 2; ++round) {
    std::vector<Ref<IWidget>> candidates;
    bool marked = false;
    for (int i = 0; i < children->Count(); ++i) {
      Ref<IWidget> child = children->GetByIndex(i);
      // Only visible widgets that take clicks are considered, and only those whose location or
      // object has a hint-text or open-approach action.
      if (!child->IsVisible() || !child->IsMouseStop()) continue;
      Ref<ISceneObjectDef> object;
      Ref<ISceneObjectLocation> location;
      owner_->GetObjectDefs(child, object, location);
      if (!HasHintAction(location) && !HasHintAction(object)) continue;
      // A nonzero "not_shine" keeps a widget out of this round, but records that a retry could
      // help.
      if (notShine(child) != 0) {
        marked = true;
        continue;
      }
      candidates.push_back(child);
    }
    if (!candidates.empty()) return candidates[size_t(Random(int(candidates.size())))];
    // If no widget was held back, a second round could find nothing new.
    if (!marked) break;
    // Clears every mark in the container, so in the second round all eligible widgets compete
    // again.
    for (int i = 0; i < children->Count(); ++i) {
      Ref<IWidget> child = children->GetByIndex(i);
      if (notShine(child) != 0) child->SetProperty("not_shine", Variant(0));
    }
  }
  return nullptr;
}

void TAbstractLevelManager::ShowHintText(const std::string& key) {
  if (!owner_) return;
  Ref<IWidget> hint = owner_->FindWidget("texthint");
  if (!hint) return;
  // The key goes in between percent signs. The "show" child is then unpaused to play the hint.
  if (Ref<IWidget> text = Child(hint, "text")) text->SetProperty("text", Variant("%" + key + "%"));
  if (Ref<IWidget> show = Child(hint, "show")) show->SetPaused(false);
}
