/*
 * Implements the widget-tree side of IGameManagersOwner for the play screen. Scene-object widgets
 * carry their definition and location as extra parameters, which GetObjectDefs and
 * GetWidgetObjectDef read back. CreateSceneObjectWidget puts each widget into its named approach
 * or into the group for its kind, falling back to objects_group, and the finders look in the same
 * places. SetCurrentScene generates a scene on first use and stores progress to the profile before
 * making it current. Effects and fades are widgets added to the animation group, under names that
 * GetAnimationGroupPath makes unique.
 */
#include "gameplay/Tv2GameplayScreen.h"

#include <exception>

#include "foundation/Random.h"
#include "gameplay/Tv2SceneGenerator.h"

namespace {

constexpr const char* kPanelPath = "ui_group/panel_scrollarea/ui_obj_list_panel";

// The interface a widget property holds, or nothing (no value, another kind, a failure).
// The scene's parameters of a widget are the game's own, set when it made the widget, never
// an author's: a read that fails is no data fault to say, and the widget is no object of
// the scene.
template <class I>
Ref<I> PropertyAs(const Ref<IWidget>& widget, const char* name) {
  // Any std::exception from GetProperty gives null instead of propagating, and so does a value of
  // another interface.
  try {
    return Supports<I>(widget->GetProperty(name).RawInterface());
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

Ref<IWidget> ChildNamed(const Ref<IWidget>& container, std::string_view name) {
  if (!container) return nullptr;
  Ref<IWidgetCollection> children = container->GetChildren();
  return children ? children->GetByName(name) : nullptr;
}

// ---------------------------------------------------------------------------------------
// What the screen holds

Ref<ISceneDefRefCollection> TTv2GameplayScreen::GetSceneDefs() {
  if (!owner_) return nullptr;
  // Without an owner there are no scene definitions; otherwise a parameter value that is not the
  // collection gives null.
  return Supports<ISceneDefRefCollection>(owner_->GetParamValue("scene_defs").RawInterface());
}

Ref<IItemListPanelWidget> TTv2GameplayScreen::GetPanelManager() {
  return Supports<IItemListPanelWidget>(FindWidget(kPanelPath));
}

Ref<IWidget> TTv2GameplayScreen::GetWidgetGroup(uint8_t kind) {
  std::string_view path = WidgetGroupPath(kind);
  // A kind with no group gives an empty path and so null, rather than a search for an empty path.
  return path.empty() ? nullptr : FindWidget(path);
}

Ref<IWidget> TTv2GameplayScreen::GetApproach(const std::string& name) {
  return ChildNamed(GetWidgetGroup(gkApproaches), name);
}

void TTv2GameplayScreen::SetWidgetVisible(const Ref<IWidget>& widget, bool visible) {
  if (widget) widget->SetVisible(visible);
}

TLevelKind TTv2GameplayScreen::LevelKind() {
  return LevelKindOf(task_.get());
}

Ref<ISceneGenerator> TTv2GameplayScreen::MakeSceneGenerator() {
  return Ref<ISceneGenerator>(TAbstractObject::Create<TTavelor2SceneGenerator>().get());
}

Ref<IWidget> TTv2GameplayScreen::MakeSceneObjectWidget(const Ref<ISceneObjectDef>& object,
                                                       const Ref<ISceneObjectLocation>& location) {
  Ref<IParamCollection> params = NewParamCollection();
  object->FillWidgetParams(location->GetName(), params);
  return CreateWidget("widget_sceneobject", params);
}

// ---------------------------------------------------------------------------------------
// The scene's widgets

bool TTv2GameplayScreen::SetCurrentScene(const Ref<IUGDScene>& scene) {
  if (!scene) return false;
  bool result = true;
  // Only a scene not yet generated runs the generator: Init, then GenerateLevel with -1, then
  // Done, in that order; StoreToProfile follows only a successful generation.
  if (!scene->IsGenerated()) {
    Ref<ISceneGenerator> generator = MakeSceneGenerator();
    if (!generator) return false;
    generator->Init(this);
    result = generator->GenerateLevel(scene, -1);
    generator->Done();
    if (result && userGameData_) userGameData_->StoreToProfile(owner_);
  }
  if (!result) return false;
  // previousScene_ changes only when a scene was already current, so the first scene set leaves it
  // as it was; setting the same scene again makes both equal.
  if (scene_) previousScene_ = scene_;
  scene_ = scene;
  return true;
}

bool TTv2GameplayScreen::GetObjectDefs(const Ref<IWidget>& widget, Ref<ISceneObjectDef>& object,
                                       Ref<ISceneObjectLocation>& location) {
  object = nullptr;
  location = nullptr;
  if (!widget) return false;
  object = PropertyAs<ISceneObjectDef>(widget, kObjectDefParam);
  if (!object) return false;
  Variant value;
  try {
    value = widget->GetProperty(kLocationParam);
  } catch (const std::exception&) {
    return false;  // the game's own parameter, as in PropertyAs
  }
  // A missing location or an empty string is a valid widget without a location: the result is true
  // with location null. Any other value must be an ISceneObjectLocation, or the result is false.
  if (value.IsClear() || (value.IsString() && value.RawText().empty())) return true;
  location = Supports<ISceneObjectLocation>(value.RawInterface());
  return bool(location);
}

Ref<ISceneObjectDef> TTv2GameplayScreen::GetWidgetObjectDef(const Ref<IWidget>& widget) {
  // The background widget is excluded by name, so it never counts as a scene object.
  if (!widget || widget->GetName() == "background_widget") return nullptr;
  return PropertyAs<ISceneObjectDef>(widget, kObjectDefParam);
}

Ref<IWidget> TTv2GameplayScreen::FindSceneObjectWidget(const Ref<ISceneObjectDef>& object,
                                                       const Ref<ISceneObjectLocation>& location,
                                                       uint8_t kind) {
  if (!object || !location) return nullptr;
  Ref<IWidget> container;
  std::string approach = location->GetApproachName();
  // Objects at an approach are looked for only inside that approach, with no fallback to the
  // groups; all others use the kind's group, or objects_group when the kind names none.
  if (!approach.empty()) {
    container = GetApproach(approach);
  } else {
    container = GetWidgetGroup(kind);
    if (!container) container = GetWidgetGroup(gkObjects);
  }
  if (!container) return nullptr;
  std::string name = object->GetName();
  // The name with the location suffix comes first: object "key" at location "table" is looked for
  // as "key_table" before "key".
  if (Ref<IWidget> widget = ChildNamed(container, name + "_" + location->GetName())) return widget;
  return ChildNamed(container, name);
}

Ref<IWidget> TTv2GameplayScreen::FindVisibleObjectWidget(
    const Ref<ISceneObjectDef>& object, uint8_t kind, const Ref<ISceneObjectLocation>& location) {
  // With a location given, the widget found is returned whether or not it is a mouse stop; without
  // one, locations are tried in order and only a mouse-stop widget counts.
  if (location) return FindSceneObjectWidget(object, location, kind);
  if (!object) return nullptr;
  Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
  for (int i = 0; i < locations->Count(); ++i) {
    Ref<IWidget> widget = FindSceneObjectWidget(object, locations->GetItem(Variant(i)), kind);
    if (widget && widget->IsMouseStop()) return widget;
  }
  return nullptr;
}

Ref<IWidget> TTv2GameplayScreen::CreateSceneObjectWidget(const Ref<ISceneObjectDef>& object,
                                                         const Ref<ISceneObjectLocation>& location,
                                                         int32_t shiftX, uint8_t kind) {
  if (!object || !location) return nullptr;
  // An existing widget for this object and location is returned instead, so a second call makes no
  // duplicate.
  if (Ref<IWidget> widget = FindVisibleObjectWidget(object, kind, location)) return widget;
  Ref<IWidget> widget = MakeSceneObjectWidget(object, location);
  if (!widget) return nullptr;
  // Kept as extra parameters: a widget keeps only the properties its class declares.
  widget->SetExtraParam(kObjectDefParam, Variant(Ref<IInterface>(object.get())));
  widget->SetExtraParam(kLocationParam, Variant(Ref<IInterface>(location.get())));

  Ref<IWidget> target;
  std::string approach = location->GetApproachName();
  Ref<IWidget> approaches = GetWidgetGroup(gkApproaches);
  // When approaches_group is missing, an approach location takes the else branch, and its widget
  // goes into the kind's group, shifted like any other.
  if (!approach.empty() && approaches) {
    // An approach not made yet (they come after generation) takes nothing: the widget is
    // made again in the approach when the level builds it.
    target = ChildNamed(approaches, approach);
  } else {
    // Only widgets placed in a group are moved left by shiftX: an anchor of 300 with shiftX 40
    // becomes 260.
    widget->SetAnchorLeft(widget->GetAnchorLeft() - shiftX);
    // The generator's kind 0 names no group: its objects go where the finders look first.
    target = GetWidgetGroup(kind);
    if (!target) target = GetWidgetGroup(gkObjects);
  }
  // Without a target, the widget is still returned, but it is not attached to the tree.
  if (target)
    if (Ref<IWidgetCollection> children = target->GetChildren()) children->Add(widget);
  return widget;
}

Ref<IWidget> TTv2GameplayScreen::FindSceneWidget(const Ref<IWidget>& widget,
                                                 const std::string& name,
                                                 const std::string& approachName) {
  auto in = [&](const Ref<IWidget>& container) -> Ref<IWidget> {
    return container ? container->FindWidget(name) : nullptr;
  };
  auto inGroups = [&]() -> Ref<IWidget> {
    for (uint8_t kind : {gkObjects, gkLeftPart, gkRightPart})
      if (Ref<IWidget> found = in(GetWidgetGroup(kind))) return found;
    return nullptr;
  };
  Ref<IWidget> found;
  Ref<IWidget> approaches = GetWidgetGroup(gkApproaches);
  // The first search depends on context: the open approach, else the named approach, else the
  // calling widget's owner, else objects_group. The first two also try the objects, left and right
  // groups.
  if (openApproach_) {
    found = in(openApproach_);
    if (!found) found = inGroups();
  } else if (!approachName.empty() && approaches) {
    found = in(ChildNamed(approaches, approachName));
    if (!found) found = inGroups();
  } else if (widget && widget->GetOwner()) {
    found = widget->GetOwner()->FindWidget(name);
  } else {
    found = in(GetWidgetGroup(gkObjects));
  }
  if (found) return found;
  // When the context search finds nothing, every approach is tried in child order, then the left
  // and right parts.
  if (approaches)
    if (Ref<IWidgetCollection> children = approaches->GetChildren())
      for (int i = 0; i < children->Count(); ++i)
        if ((found = in(children->GetByIndex(i)))) return found;
  for (uint8_t kind : {gkLeftPart, gkRightPart})
    if ((found = in(GetWidgetGroup(kind)))) return found;
  return nullptr;
}

Ref<IWidget> TTv2GameplayScreen::ResolveWidgetPath(bool random, std::string& pathPrefix) {
  Ref<IWidget> container;
  if (openApproach_) {
    container = openApproach_;
    pathPrefix = "approaches_group/" + openApproach_->GetName() + "/";
  } else if (LevelKind() == TLevelKind::FindIdentical && (container = GetWidgetGroup(gkLeftPart))) {
    pathPrefix = "left_part/objects_group/";
  } else {
    container = GetWidgetGroup(gkObjects);
    pathPrefix = "objects_group/";
  }
  Ref<IWidgetCollection> children = container ? container->GetChildren() : nullptr;
  if (!children || !levelManager_) return nullptr;
  Ref<IWidget> animations = GetWidgetGroup(gkAnimation);
  const bool findPlaces = LevelKind() == TLevelKind::FindPlaces;
  // A child qualifies when the level manager wants its object and no hint animation for it exists
  // yet; on FindPlaces levels it must also still be hidden.
  auto qualifies = [&](const Ref<IWidget>& child) {
    if (!child || !levelManager_->IsWantedObject(GetWidgetObjectDef(child))) return false;
    // Its hint is already on its way.
    if (ChildNamed(animations, "hint_scenario_" + child->GetName())) return false;
    return !findPlaces || !child->IsVisible();
  };
  int count = 0;
  // Random mode counts the qualifying children first and picks one by Random(count); otherwise the
  // first qualifying child is taken. With qualifiers at indexes 2, 5 and 7 and Random returning 1,
  // wanted goes from 1 to 0, and index 5 is returned.
  if (random)
    for (int i = 0; i < children->Count(); ++i) count += qualifies(children->GetByIndex(i));
  int wanted = random ? Random(count) : 0;
  for (int i = 0; i < children->Count(); ++i) {
    Ref<IWidget> child = children->GetByIndex(i);
    if (!qualifies(child)) continue;
    if (wanted-- == 0) return child;
  }
  return nullptr;
}

void TTv2GameplayScreen::AddWidgetToGroup(const Ref<IWidget>& widget, uint8_t kind,
                                          const std::string& subPath) {
  if (!widget) return;
  Ref<IWidget> target = GetWidgetGroup(kind);
  // subPath is searched under the group; when it is not found, nothing is added.
  if (target && !subPath.empty()) target = target->FindWidget(subPath);
  Ref<IWidgetCollection> children = target ? target->GetChildren() : nullptr;
  if (!children) return;
  // A widget of the same name is replaced.
  if (Ref<IWidget> old = children->GetByName(widget->GetName())) {
    // The old widget is marked dead and removed before the add, so the collection does not hold
    // two children of one name.
    old->SetDead(true);
    children->RemoveDead();
  }
  children->Add(widget);
}

std::string TTv2GameplayScreen::GetAnimationGroupPath(const std::string& base) {
  if (base.empty()) return {};
  Ref<IWidget> animations = GetWidgetGroup(gkAnimation);
  std::string name = base;
  // Numbers are tried from 1 until a free name turns up, for example "sparkle", then "sparkle1",
  // then "sparkle2".
  for (int number = 1; ChildNamed(animations, name); ++number) name = base + std::to_string(number);
  return name;
}

void TTv2GameplayScreen::PlayEffect(const std::string& factoryName,
                                    const Ref<IParamCollection>& params) {
  // A caller's collection is written to directly: its "name" is overwritten with the unique
  // animation name.
  Ref<IParamCollection> values = params ? params : NewParamCollection();
  values->SetValue("name", Variant(GetAnimationGroupPath(factoryName)));
  AddWidgetToGroup(CreateWidget(factoryName, values), gkAnimation, {});
}

void TTv2GameplayScreen::SwitchWidget(const Ref<IWidget>& widget, const std::string& name,
                                      bool fade, bool on, int32_t delay,
                                      const std::string& approachName) {
  Ref<IWidget> target = FindSceneWidget(widget, name, approachName);
  if (!target) return;
  // A fade-in sets the transparency level to 0 and shows the widget, then animates it to 255; a
  // fade-out animates it to 0 and hides it at the end. Without a fade, a delay above zero is
  // queued instead of switching at once.
  if (fade && on) {
    target->SetTransparentLevel(0);
    ShowSceneWidget(target, true);
    StartSmoothAction(target, 255, delay, false);
  } else if (fade) {
    StartSmoothAction(target, 0, delay, true);
  } else if (delay <= 0) {
    ShowSceneWidget(target, on);
  } else {
    QueueDelayedAction(target, on, false, delay);
  }
}

void TTv2GameplayScreen::StartSmoothAction(const Ref<IWidget>& target, int32_t value,
                                           int32_t duration, bool hideOnEnd) {
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("name", Variant(target->GetName()));
  params->SetValue("properties", Variant("transparentlevel"));
  params->SetValue("value", Variant(value));
  params->SetValue("duration", Variant(duration));
  Ref<IWidget> action = CreateWidget("smooth_action", params);
  if (!action) return;
  AddWidgetToGroup(action, gkAnimation, {});
  action->SetProperty("widget", Variant(Ref<IInterface>(target.get())));
  action->SetProperty("hide_on_end", Variant(hideOnEnd));
}
