// The scene action interpreter: one action's condition and effect.

#include <algorithm>

#include "foundation/Routines.h"
#include "gameplay/Tv2LevelManagers.h"

namespace {

// Substring test; an empty part always matches, since std::string::find of an empty string
// succeeds at position 0.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The first gate of a condition, by its type.
bool Gate(uint8_t conditionType, const TActionContext& context) {
  // Shown, hidden and always conditions pass this gate whatever the context. The activating group,
  // including the carrying and current-object tests, passes only while the player activates. The
  // replaying group passes only when not activating, and the by-default group only when
  // context.byDefault is set. An unknown type fails, so its action never runs.
  switch (conditionType) {
    case ctAlways:
    case ctShown:
    case ctHidden:
      return true;
    case ctActivating:
    case ctShownActivating:
    case ctHiddenActivating:
    case ctCarrying:
    case ctCurrentObject:
    case ctNotCurrentObject:
      return context.activating;
    case ctReplaying:
    case ctShownReplaying:
    case ctHiddenReplaying:
      return !context.activating;
    case ctByDefault:
    case ctShownByDefault:
    case ctHiddenByDefault:
      return context.byDefault;
    default:
      return false;
  }
}

// The switching actions: (on, fade).
struct TSwitch {
  bool on;
  bool fade;
};

// Maps the four switching action types to their (on, fade) pair, e.g. atFadeOff gives {false,
// true}; false for any other type tells PerformAction to fall through to its switch.
bool SwitchOf(uint8_t actionType, TSwitch& result) {
  switch (actionType) {
    case atSwitchOn:
      result = {true, false};
      return true;
    case atSwitchOff:
      result = {false, false};
      return true;
    case atFadeOn:
      result = {true, true};
      return true;
    case atFadeOff:
      result = {false, true};
      return true;
    default:
      return false;
  }
}

}  // namespace

// Runs one action: its condition, then its effect if the condition holds. looked collects the last
// widget either step found or created, and gets one Process(0) at the end even when the condition
// failed.
void TAbstractLevelManager::ExecuteAction(ISceneObjectAction* action,
                                          const TActionContext& context) {
  if (!action || !owner_) return;
  // A named action leading back to one already running would never end.
  if (std::find(runningActions_.begin(), runningActions_.end(), action) != runningActions_.end())
    return;
  // runningActions_ works as a stack: pushed before the condition and popped after the effect, so
  // an atRunNamed chain that reaches this action again is stopped by the check above.
  runningActions_.push_back(action);
  Ref<IWidget> looked;
  if (EvaluateCondition(action, context, looked)) PerformAction(action, context, looked);
  runningActions_.pop_back();
  if (looked) looked->Process(0);
}

bool TAbstractLevelManager::EvaluateCondition(ISceneObjectAction* action,
                                              const TActionContext& context, Ref<IWidget>& looked) {
  // The gate is checked before any lookup, so a gated-out condition touches no widgets and leaves
  // looked empty.
  const uint8_t type = action->GetConditionType();
  if (!Gate(type, context)) return false;
  const std::string condition = action->GetConditionString();
  // Carrying: an empty condition demands empty hands. Otherwise the carried item's name must occur
  // inside the condition text, e.g. carrying "key" passes "key;rope".
  if (type == ctCarrying) {
    Ref<IWidget> carried = owner_->GetCarriedItem();
    if (condition.empty()) return !carried;
    return carried && Contains(condition, carried->GetName());
  }
  const std::vector<std::string> names = SplitString(condition, ';');
  // Names are ';'-separated. With no names, or for a type ordered below ctShown that passed the
  // gate, the condition holds without any lookup.
  if (names.empty() || type < ctShown) return true;
  // The checks rely on the enum order: ctShown up to ctHiddenByDefault are visibility tests, and
  // those below ctHidden want the widgets shown.
  if (type <= ctHiddenByDefault) {
    const bool wantShown = type < ctHidden;
    // Every name must match the wanted state; a name with no widget counts as hidden, and the loop
    // stops at the first mismatch.
    for (const std::string& name : names) {
      Ref<IWidget> widget = owner_->FindSceneWidget(context.widget, name, context.approachName);
      if (widget) looked = widget;
      const bool shown = widget && widget->IsVisible();
      if (shown != wantShown) return false;
    }
    return true;
  }
  // Only the current-object tests are left. With no current object isCurrent is false, so
  // ctNotCurrentObject holds.
  Ref<ISceneObjectDef> current = owner_->GetCurrentObject();
  const bool isCurrent = current && Contains(condition, current->GetName());
  return type == ctCurrentObject ? isCurrent : !isCurrent;
}

void TAbstractLevelManager::PerformAction(ISceneObjectAction* action, const TActionContext& context,
                                          Ref<IWidget>& looked) {
  const uint8_t type = action->GetActionType();
  const std::string argument = action->GetActionString();
  Ref<IParamCollection> params(context.params);
  TSwitch change{};
  // Each ';'-separated name is switched with the action's start delay, and the switch then ends
  // the effect.
  if (SwitchOf(type, change)) {
    for (const std::string& name : SplitString(argument, ';'))
      owner_->SwitchWidget(Ref<IWidget>(context.widget), name, change.fade, change.on,
                           action->GetStartDelayTime(), context.approachName);
    return;
  }
  switch (type) {
    case atShowWidget: {
      if (!context.sceneDef) return;
      Ref<IWidget> widget = context.sceneDef->CreateWidget(argument, params);
      if (!widget) return;
      looked = widget;
      // Outside an approach the widget joins the context's group, shifted left by the scene's
      // identical-part shift unless that group is gkObjects (anchor 300, shift 40 gives 260).
      // Inside an approach it joins gkApproaches under the approach name.
      if (context.approachName.empty()) {
        if (context.groupKind != gkObjects)
          widget->SetAnchorLeft(widget->GetAnchorLeft() -
                                context.sceneDef->GetIdenticalPartShift());
        owner_->AddWidgetToGroup(widget, context.groupKind, {});
      } else {
        owner_->AddWidgetToGroup(widget, gkApproaches, context.approachName);
      }
      // A delayed widget starts paused and hidden and is queued to be shown after the delay.
      if (action->GetStartDelayTime() > 0) {
        widget->SetPaused(true);
        widget->SetVisible(false);
        owner_->QueueDelayedAction(widget, /*on=*/true, /*approach=*/false,
                                   action->GetStartDelayTime());
      }
      return;
    }
    case atOpenApproach:
      if (context.activating) owner_->OpenApproach(argument, action->GetStartDelayTime());
      return;
    case atTakeObject:
    case atTakeObjectOnly:
      // Only atTakeObject also enables the scene object afterwards.
      TakeObjectAction(action, context, type == atTakeObject, looked);
      return;
    case atCarryObject:
    case atCarryObjectGently: {
      // Carrying happens only during activation. The found widget is passed on even when null, and
      // the third argument is true only for atCarryObject.
      if (!context.activating) return;
      Ref<IWidget> found = owner_->FindSceneWidget(context.widget, argument, context.approachName);
      if (found) looked = found;
      owner_->TakeSceneObject(found, Ref<IWidget>(context.widget), type == atCarryObject,
                              owner_->GetMousePos(), TPoint{0, 0});
      return;
    }
    case atHintText:
      // A hint shows on activation, or on replay when the action's own condition is ctReplaying.
      if (context.activating || action->GetConditionType() == ctReplaying) ShowHintText(argument);
      return;
    case atRunNamed: {
      if (!context.sceneDef) return;
      Ref<ISceneObjectActionCollection> actions = context.sceneDef->GetActions();
      if (!actions || actions->Count() == 0) return;
      // The named action runs through ExecuteAction with byDefault set, so by-default conditions
      // pass and the recursion guard still applies. A name with no action gives null, which
      // ExecuteAction ignores.
      TActionContext named = context;
      named.byDefault = true;
      ExecuteAction(actions->GetItem(Variant(argument)).get(), named);
      return;
    }
    case atJournal: {
      // The shine effect appears only on activation, but the journal entry is added on replay too.
      if (context.activating)
        if (Ref<IWidget> shine = CreateOwnerWidget("diary_shine", params))
          ReplaceInGroup(shine, gkInterface);
      if (Ref<IUserGameData> progress = owner_->GetUserGameData()) progress->AddToJournal(argument);
      return;
    }
    default:
      return;
  }
}

// The object of the named widget goes into the panel.
void TAbstractLevelManager::TakeObjectAction(ISceneObjectAction* action,
                                             const TActionContext& context, bool enable,
                                             Ref<IWidget>& looked) {
  // The action string names the widget whose object is taken; with no object nothing happens.
  Ref<IWidget> found =
      owner_->FindSceneWidget(context.widget, action->GetActionString(), context.approachName);
  if (found) looked = found;
  Ref<ISceneObjectDef> object = owner_->GetWidgetObjectDef(found);
  if (!object) return;
  const std::string name = object->GetName();
  // Unless the object may stand at all its places, an entry ";name/" in the used list means it is
  // already placed, so it is not taken again.
  if (!object->GetLocationsAllEnabled() && Contains(context.usedList, ";" + name + "/")) return;
  // On activation the item goes into the panel hidden, the fall animation carries the widget, and
  // a sound plays. On replay the item returns to the panel only if the scene's
  // names_activate_sequence records it at one of its locations.
  if (context.activating) {
    if (panel_) {
      panel_->AddItem(object);
      if (Ref<IWidget> item = panel_->GetItemWidget(object)) item->SetVisible(false);
    }
    if (fall_) fall_->AddObject(found, Ref<IWidget>(context.widget));
    owner_->PlaySceneSound("sound_success_click");
  } else {
    Ref<IUGDScene> scene = owner_->GetScene();
    const std::string used =
        scene ? scene->GetParamValueDef("names_activate_sequence", Variant("")).ToString() : "";
    Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
    bool placed = false;
    for (int i = 0; locations && i < locations->Count() && !placed; ++i)
      placed = Contains(used, name + "/" + locations->GetItem(Variant(i))->GetName());
    if (placed && panel_) panel_->AddItem(object);
  }
  // Both paths end by enabling the object for atTakeObject and invalidating the panel manager.
  if (enable) owner_->EnableSceneObject(object, true);
  if (Ref<IItemListPanelWidget> panel = owner_->GetPanelManager()) panel->Invalidate();
}
