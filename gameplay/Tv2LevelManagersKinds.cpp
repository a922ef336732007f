// The six level kinds: their modes and animations, how each builds its level, and what
// each changes of the scene managers.

#include "foundation/GeneralClasses.h"
#include "foundation/Random.h"
#include "gameplay/Tv2LevelManagers.h"

namespace {

// Scenario parameter names handed to SetModeAndScenarios. Hidden parts uses kFind where the other
// kinds use kFindOffset, and find places passes empty names.
constexpr const char* kFindOffset = "gamefield_find_obj_offset";
constexpr const char* kFind = "gamefield_find_obj";
constexpr const char* kScore = "focus_object_find_score";

// Substring test; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Registers each of the six level kinds under one string name. Hidden names shares the
// hidden-shapes start but has its own name.
void RegisterLevelManagerClasses() {
  RegisterClassName<THiddenShapesLevelManager>("LevelManagerHiddenShapes");
  RegisterClassName<THiddenNamesLevelManager>("LevelManagerHiddenNames");
  RegisterClassName<TFindIdenticalLevelManager>("LevelManagerFindIdentical");
  RegisterClassName<THiddenPartsLevelManager>("LevelManagerHiddenParts");
  RegisterClassName<TFindPlacesLevelManager>("LevelManagerFindPlaces");
  RegisterClassName<TQuestLevelManager>("LevelManagerQuest");
}

// ---------------------------------------------------------------------------------------
// Hidden shapes and hidden names

void THiddenShapesLevelManager::StartLevel() {
  // The mode and scenarios are set before the base start runs. The level's objects are read into
  // gkObjects only after it, and then shuffled.
  SetModeAndScenarios(otHiddenObject, kFindOffset, kScore);
  TSingleSceneLevelManager::StartLevel();
  ReadLevelObjects(scene_, sceneDef_, gkObjects);
  ShuffleLevelObjects();
}

// A placed object is handled as an activation, through the single-scene AfterActivation.
void THiddenShapesLevelManager::ObjectPlaced(const Ref<IWidget>& widget,
                                             const Ref<ISceneObjectDef>& object,
                                             const Ref<ISceneObjectLocation>& location) {
  AfterActivation(widget, object, location);
}

void THiddenNamesLevelManager::StartLevel() {
  // Starts exactly as hidden shapes, with the same mode, scenarios and shuffle.
  THiddenShapesLevelManager::StartLevel();
}

// ---------------------------------------------------------------------------------------
// Find identical

void TFindIdenticalLevelManager::StartLevel() {
  // Both halves are read into the object list before pairing. The approaches named by the task's
  // scene1_app and scene2_app open after that, left first, and the default "none" opens nothing.
  SetModeAndScenarios(otIdentical, kFindOffset, kScore);
  TDoubleSceneLevelManager::StartLevel();
  ReadLevelObjects(leftScene_, leftDef_, gkLeftPart);
  ReadLevelObjects(rightScene_, rightDef_, gkRightPart);
  PairIdenticalObjects();
  Ref<IUGDTask> task = owner_ ? owner_->GetTask() : nullptr;
  if (!task) return;
  SwitchApproach(true, task->GetParamValueDef("scene1_app", Variant("none")).ToString());
  SwitchApproach(false, task->GetParamValueDef("scene2_app", Variant("none")).ToString());
}

// Keeps only named pairs: each later object with the same name as an earlier one adds both to the
// list. Example: [A, B, empty, A] becomes [A, A] with remaining_ 2, while three As give three
// pairs and six entries.
void TFindIdenticalLevelManager::PairIdenticalObjects() {
  std::vector<Ref<ISceneObjectDef>> pairs;
  for (size_t i = 0; i < objects_.size(); ++i) {
    // Empty slots are room to grow, not objects: they pair with nothing.
    if (!objects_[i]) continue;
    const std::string name = objects_[i]->GetName();
    for (size_t j = i + 1; j < objects_.size(); ++j) {
      if (!objects_[j] || objects_[j]->GetName() != name) continue;
      pairs.push_back(objects_[i]);
      pairs.push_back(objects_[j]);
    }
  }
  // Objects with no twin are dropped from objects_.
  objects_ = std::move(pairs);
  remaining_ = int32_t(objects_.size());
}

void TFindIdenticalLevelManager::SwitchApproach(bool left, const std::string& approachName) {
  // Opens the approach at once with no delay, then positions it and restacks the half-scenes
  // around the background.
  if (approachName == "none" || !owner_) return;
  owner_->OpenApproach(approachName, 0);
  Ref<IWidget> approach = owner_->GetOpenApproach();
  Ref<IWidget> leftPart = Group(gkLeftPart);
  Ref<IWidget> rightPart = Group(gkRightPart);
  Ref<IWidget> background = Group(gkBackground);
  auto setZ = [](const Ref<IWidget>& widget, int32_t z) {
    if (widget) widget->SetZ(z);
  };
  auto ownerOf = [](const Ref<IWidget>& widget) -> Ref<IWidget> {
    return widget ? Ref<IWidget>(InterfaceCast<IWidget>(widget->GetOwner())) : nullptr;
  };
  auto hide = [&](const char* name) {
    if (Ref<IWidget> widget = background ? background->FindWidget(name) : nullptr)
      widget->SetVisible(false);
  };
  // For the left half nothing changes when no approach opened. Otherwise the approach is anchored
  // at the left part's anchor plus the scene's shift minus 171, and the right part goes to Z 602.
  // The left part's owner drops to Z 99, under the background at 111, while the right part's owner
  // sits above it at 112.
  if (left) {
    if (!approach) return;
    if (leftPart && leftDef_)
      approach->SetAnchorLeft(leftPart->GetAnchorLeft() + leftDef_->GetIdenticalPartShift() - 171);
    setZ(rightPart, 602);
    hide("left_background_part_widget");
    setZ(background, 111);
    setZ(ownerOf(rightPart), 112);
    setZ(ownerOf(leftPart), 99);
  } else {
    // For the right half the approach moves from its own anchor by the right shift minus 512, and
    // the stacking mirrors the left case. The background and Z changes go ahead even with no
    // approach.
    if (approach && rightDef_)
      approach->SetAnchorLeft(approach->GetAnchorLeft() + rightDef_->GetIdenticalPartShift() - 512);
    hide("right_background_part_widget");
    setZ(background, 111);
    setZ(ownerOf(leftPart), 112);
    setZ(ownerOf(rightPart), 99);
  }
}

// ---------------------------------------------------------------------------------------
// Hidden parts and quest

void THiddenPartsLevelManager::StartLevel() {
  // Hidden parts reads its objects but does not shuffle them.
  SetModeAndScenarios(otHiddenPart, kFind, kScore);
  TSingleSceneLevelManager::StartLevel();
  ReadLevelObjects(scene_, sceneDef_, gkObjects);
}

void TQuestLevelManager::StartLevel() {
  // Quest uses disposable objects with the offset scenario.
  SetModeAndScenarios(otDisposable, kFindOffset, kScore);
  TSingleSceneLevelManager::StartLevel();
  ReadLevelObjects(scene_, sceneDef_, gkObjects);
}

// ---------------------------------------------------------------------------------------
// Find places

void TFindPlacesLevelManager::StartLevel() {
  // Find places uses disposable objects and passes no scenario names.
  SetModeAndScenarios(otDisposable, "", "");
  TSingleSceneLevelManager::StartLevel();
  ReadLevelObjects(scene_, sceneDef_, gkObjects);
}

void TFindPlacesLevelManager::ObjectPlaced(const Ref<IWidget>&, const Ref<ISceneObjectDef>& object,
                                           const Ref<ISceneObjectLocation>&) {
  // Placement here never reaches AfterActivation. Only the panel item's visibility is updated with
  // 0, the panel manager invalidated and the panel relaid out.
  if (!panel_) return;
  Ref<IWidget> item = panel_->GetItemWidget(object);
  panel_->UpdateItemVisibility(item, 0);
  if (owner_)
    if (Ref<IItemListPanelWidget> panel = owner_->GetPanelManager()) panel->Invalidate();
  panel_->RefreshLayout();
}

// do_names lists ";object/location;" entries where objects are expected. Placing an object
// elsewhere moves its entry before the base ObjectFound runs.
bool TFindPlacesLevelManager::ObjectFound(const Ref<IUGDScene>& scene,
                                          const Ref<ISceneObjectDef>& object,
                                          const Ref<ISceneObjectLocation>& location) {
  if (!object || !location || !scene || !object->GetLocations()) return false;
  std::string doNames = scene->GetParamValueDef("do_names", Variant(";")).ToString();
  const std::string used =
      scene->GetParamValueDef("names_activate_sequence", Variant(";")).ToString();
  const std::string prefix = ";" + object->GetName() + "/";
  if (!Contains(doNames, prefix + location->GetName() + ";")) {
    // Put at another of its places than the listed one: the entry follows the object.
    Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
    for (int i = 0; i < locations->Count(); ++i) {
      const std::string entry = prefix + locations->GetItem(Variant(i))->GetName() + ";";
      const size_t at = doNames.find(entry);
      if (at == std::string::npos || Contains(used, entry)) continue;
      // The erase leaves the entry's trailing ';' as separator for the appended one. Example: with
      // do_names ";cup/shelf;" and the cup put on the table, ";cup/shelf;" is found at 0 and not
      // yet used. Ten characters go, leaving ";", and appending gives ";cup/table;". Only the
      // first matching unused entry moves.
      doNames.erase(at, entry.size() - 1);
      doNames += object->GetName() + "/" + location->GetName() + ";";
      scene->SetParamValue("do_names", Variant(doNames));
      break;
    }
  }
  return TSingleSceneLevelManager::ObjectFound(scene, object, location);
}

Ref<IWidget> TFindPlacesLevelManager::ChooseWantedHintObject() {
  Ref<IWidget> container = HintContainer();
  if (!owner_ || !container) return nullptr;
  const std::string used = GetActivateSequence(scene_);
  // The carried object is the current object, read only while something is in hand.
  Ref<ISceneObjectDef> carried = owner_->GetCarriedItem() ? owner_->GetCurrentObject() : nullptr;
  // With a thing in hand the hint points at a place that still waits for it.
  if (carried) {
    std::vector<Ref<IWidget>> places;
    Ref<ISceneObjectLocationCollection> locations = carried->GetLocations();
    for (int i = 0; locations && i < locations->Count(); ++i) {
      Ref<ISceneObjectLocation> location = locations->GetItem(Variant(i));
      // A place counts only if its widget stops the mouse, sits directly in the hint container,
      // and the used list lacks its exact ";object/location;" entry. One such place is picked at
      // random.
      Ref<IWidget> place = owner_->FindSceneObjectWidget(carried, location, gkObjects);
      if (!place || !place->IsMouseStop() ||
          dynamic_cast<IWidget*>(place->GetOwner()) != container.get())
        continue;
      if (!Contains(used, ";" + carried->GetName() + "/" + location->GetName() + ";"))
        places.push_back(place);
    }
    if (!places.empty()) return places[size_t(Random(int(places.size())))];
  }
  // What an action of Owner gives: something still to take, neither in hand nor placed.
  auto gives = [&](const Ref<IWidget>& widget, const Ref<ISceneObjectActionsOwner>& owner) {
    Ref<ISceneObjectActionCollection> actions = owner ? owner->GetActions() : nullptr;
    for (int i = 0; actions && i < actions->Count(); ++i) {
      Ref<ISceneObjectAction> action = actions->GetItem(Variant(i));
      uint8_t type = action->GetActionType();
      // Only take and carry actions give; a target widget with no object behind it counts as
      // giving.
      if (type != atTakeObject && type != atCarryObjectGently && type != atTakeObjectOnly &&
          type != atCarryObject)
        continue;
      Ref<ISceneObjectDef> given = owner_->GetWidgetObjectDef(
          owner_->FindSceneWidget(widget, action->GetActionString(), {}));
      if (!given) return true;
      // Otherwise an action gives when its target is not the carried thing and the used list has
      // no ";name/" entry for it.
      if (given.get() != carried.get() && !Contains(used, ";" + given->GetName() + "/"))
        return true;
    }
    return false;
  };
  Ref<IWidgetCollection> children = container->GetChildren();
  std::vector<Ref<IWidget>> candidates;
  for (int i = 0; children && i < children->Count(); ++i) {
    Ref<IWidget> child = children->GetByIndex(i);
    // Only visible, mouse-stopping active areas are tried; when none gives, the single-scene hint
    // choice is used.
    if (!child->IsVisible() || !child->IsMouseStop()) continue;
    Ref<ISceneObjectDef> object;
    Ref<ISceneObjectLocation> location;
    owner_->GetObjectDefs(child, object, location);
    if (!object || object->GetObjectType() != otActiveArea) continue;
    // Entered once for each of the object and its place that gives something.
    if (gives(child, object)) candidates.push_back(child);
    if (gives(child, location)) candidates.push_back(child);
  }
  if (candidates.empty()) return TSingleSceneLevelManager::ChooseWantedHintObject();
  return candidates[size_t(Random(int(candidates.size())))];
}
