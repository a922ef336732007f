/*
 * Carries out the mini-game unit declared in its header. Each feature walks the mini-games through
 * ForEach, which picks them out by a "minigame" substring in their names among the children of the
 * open close-up, or of the objects group when none is open. A skip press applies the button's
 * "props_to_change" list, which SetupSkipButton wrote when it showed the button; games that were
 * unsolved before the press and are solved after it get their skipped feedback. A quest text
 * pauses the objects and close-up groups until WatchQuest finds it gone from the animation group,
 * with questShowing_ and questName_ carrying that state between updates.
 */
#include "screens/Tv2PlayMiniGames.h"

#include <exception>
#include <utility>
#include <vector>

#include "foundation/Params.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"

namespace {

// Def serves twice: for an absent property and for a value that will not convert to a bool.
bool Flag(const Ref<IWidget>& widget, const char* name, bool def) {
  return widget->GetPropertyDef(name, Variant(def)).ToBool(def);
}

// An absent property reads as an empty string, which callers treat as "no key".
std::string Text(const Ref<IWidget>& widget, const char* name) {
  return widget->GetPropertyDef(name, Variant("")).ToString();
}

// A null widget is ignored; the named child, if present, is restarted even when the widget is
// being hidden.
void ShowAndRestart(const Ref<IWidget>& widget, const char* child, bool visible) {
  if (!widget) return;
  widget->SetVisible(visible);
  if (Ref<IWidget> step = ChildNamed(widget, child)) step->Restart();
}

}  // namespace

void TPlayMiniGames::Reset() {
  questName_ = "none";
  questShowing_ = false;
}

template <class Visit>
void TPlayMiniGames::ForEach(Visit&& visit) {
  // An open close-up takes precedence, so the scene's own mini-games are passed over while one is
  // open.
  Ref<IWidget> open = screen_.GetOpenApproach();
  for (const Ref<IWidget>& child : ChildrenOf(open ? open : widgets_.objects))
    if (child->GetName().find("minigame") != std::string::npos) visit(child);
}

void TPlayMiniGames::UpdateSkipButtons() {
  ForEach([&](const Ref<IWidget>& game) {
    const bool paused = game->IsPaused();
    // Only games that ask for a skip and are not paused get a button.
    if (!Flag(game, "need_skip", false) || paused) return;
    const bool level = Flag(game, "need_skip_level", false);
    Ref<IWidget> skip = widgets_.Ui(level ? "button_skip_level" : "button_skip");
    // Only a hidden button is set up, so when two games want the same button, the first one
    // visited wires it and the others leave it alone.
    if (skip && !skip->IsVisible()) SetupSkipButton(skip, game);
  });
}

void TPlayMiniGames::SetupSkipButton(const Ref<IWidget>& skip, const Ref<IWidget>& game) {
  skip->SetVisible(true);
  skip->Resume();
  Ref<IWidget> button = ChildNamed(skip, "button");
  if (button) {
    Ref<IWidget> open = screen_.GetOpenApproach();
    // The close-up path climbs one level more and goes through approaches_group; the game's name
    // and its property changes follow the path.
    std::string path = open ? "\\../../../../approaches_group/" + open->GetName() + "/"
                            : std::string("\\../../../objects_group/");
    button->SetProperty("props_to_change",
                        Variant(path + game->GetName() + "/need_skip=0;\\visible=0"));
  }
  Ref<IWidget> text = skip->FindWidget("button/text");
  if (!text) return;
  // Layout example with a text width of 120: half is 60, the middle parts sit at -60 with width
  // 120, the right parts at 59, both bars at -81, and bar_fin and the "akkumulate" value are 163.
  const double w = text->GetPropertyDef("textwidth", Variant(text->GetWidth())).ToDouble();
  text->SetProperty("width", Variant(w));
  const double half = w / 2;
  if (button) button->SetAnchorLeft(-half);
  for (const char* name : {"middle_background", "middle_border"}) {
    if (Ref<IWidget> part = ChildNamed(skip, name)) {
      part->SetAnchorLeft(-half);
      part->SetProperty("width", Variant(w));
      part->SetProperty("shiftleft", Variant(-half));
    }
  }
  if (Ref<IWidget> part = ChildNamed(skip, "left_background"))
    part->SetAnchorLeft(-half - part->GetWidth());
  if (Ref<IWidget> part = ChildNamed(skip, "left_border")) {
    part->SetAnchorLeft(-half - part->GetWidth());
    if (button) {
      button->SetVisible(true);
      button->SetAnchorLeft(-half - part->GetWidth());
    }
    // Without a left border, the button is neither shown here nor moved past the border, and the
    // text keeps its anchor.
    text->SetAnchorLeft(part->GetWidth());
  }
  for (const char* name : {"right_background", "right_border"})
    if (Ref<IWidget> part = ChildNamed(skip, name)) part->SetAnchorLeft(half - 1);
  if (Ref<IWidget> part = ChildNamed(skip, "bar")) part->SetAnchorLeft(-half - 21);
  if (Ref<IWidget> part = ChildNamed(skip, "bar_fin")) {
    part->SetAnchorLeft(-half - 21);
    part->SetProperty("width", Variant(w + 43));
  }
  if (Ref<IWidget> part = ChildNamed(skip, "akkumulate")) {
    part->SetProperty("value", Variant(w + 43));
    part->Restart();
  }
}

void TPlayMiniGames::HideSkipButtons() {
  ShowAndRestart(widgets_.Ui("button_skip"), "reset", false);
  ShowAndRestart(widgets_.Ui("button_skip_level"), "reset", false);
}

bool TPlayMiniGames::SkipPress(IWidget* sender, std::string& group) {
  if (sender->GetName() != "button") return false;
  auto* owner = InterfaceCast<IWidget>(sender->GetOwner());
  if (!owner || InterfaceCast<IWidget>(owner->GetOwner()) != widgets_.ui.get()) return false;
  group = owner->GetName();
  if (group != "button_skip" && group != "button_skip_level") return false;
  // The unsolved games are collected before the button's changes apply, so MarkSkipped can tell
  // which games the skip itself solved.
  std::vector<Ref<IWidget>> unsolved;
  ForEach([&](const Ref<IWidget>& game) {
    // A game with no "win" property counts as solved.
    if (!Flag(game, "win", true)) unsolved.push_back(game);
  });
  // The button's own reading of the list: items at "\", name and value at "=".
  const std::string props = sender->GetPropertyDef("props_to_change", Variant("")).ToString();
  for (const TNameValuePair& pair : SplitNameValuePairs(props, '\\', '=')) {
    // An item with no name sets nothing and is passed over.
    if (pair.Name.empty()) continue;
    try {
      sender->SetProperty(pair.Name, Variant(pair.Value));
    } catch (const std::exception& error) {
      Warn(screen_.GetName(), "skip button: \"" + pair.Name + "\": " + error.what());
    }
  }
  MarkSkipped(unsolved);
  return true;
}

void TPlayMiniGames::MarkSkipped(const std::vector<Ref<IWidget>>& unsolved) {
  // A game the skip has just solved tells it apart from one solved by hand: the parts of
  // its win feedback that carry "skipped_value" (a step) or "skipped_text" (a text) take
  // that instead, before the feedback first runs, so that a restart of it keeps them.
  for (const Ref<IWidget>& game : unsolved) {
    if (!Flag(game, "win", true)) continue;
    for (const Ref<IWidget>& part : ChildrenOf(ChildNamed(game, "win"))) {
      for (auto [from, to] :
           {std::pair{"skipped_value", "value"}, std::pair{"skipped_text", "text"}}) {
        const std::string value = Text(part, from);
        if (!value.empty()) part->SetProperty(to, Variant(value));
      }
    }
  }
}

bool TPlayMiniGames::Hint() {
  bool shown = false;
  ForEach([&](const Ref<IWidget>& game) {
    // As in ShowQuests, only unsolved games that carry an "instance_hint" key take part.
    if (Flag(game, "win", true)) return;
    std::string key = Text(game, "instance_hint");
    if (key.empty()) return;
    if (Ref<ILevelManager> manager = screen_.GetLevelManager()) manager->ShowHintText(key);
    // The hint counts as shown even when there is no level manager to display it.
    shown = true;
  });
  return shown;
}

void TPlayMiniGames::ShowQuests() {
  Ref<IUserGameData> progress = screen_.GetUserGameData();
  ForEach([&](const Ref<IWidget>& game) {
    if (Flag(game, "win", true)) return;
    // A game without a key has no quest: an empty text would pause the scene each time.
    std::string key = Text(game, "instance_hint");
    // The temporary list records each key shown, so a quest appears only the first time it is met.
    if (key.empty() || (progress && progress->TempListContains(key))) return;
    Ref<IParamCollection> params = NewParamCollection();
    params->SetValue("text", Variant("%" + key + "%"));
    ShowQuest(MakePlayWidget(screen_, "task_quest", params));
    if (progress) progress->AddToTempList(key);
  });
}

void TPlayMiniGames::ActivateAll() {
  Ref<ILevelManager> manager = screen_.GetLevelManager();
  for (const Ref<IWidget>& group :
       {widgets_.approaches, widgets_.objects, widgets_.leftObjects, widgets_.rightObjects}) {
    for (const Ref<IWidget>& child : ChildrenOf(group)) {
      Ref<ISceneObjectDef> object;
      Ref<ISceneObjectLocation> location;
      // Children that have no object definition are skipped.
      if (manager && screen_.GetObjectDefs(child, object, location))
        manager->AfterActivation(child, object, location);
    }
  }
}

void TPlayMiniGames::ShowQuest(const Ref<IWidget>& quest) {
  if (!quest) return;
  widgets_.AddToAnimations(quest);
  questShowing_ = true;
  questName_ = quest->GetName();
  PauseScene(true);
}

void TPlayMiniGames::WatchQuest() {
  // The quest is still present in the animation group, so the scene stays paused.
  if (!questShowing_ || ChildNamed(widgets_.animations, questName_)) return;
  questShowing_ = false;
  questName_ = "none";
  PauseScene(false);
}

void TPlayMiniGames::PauseScene(bool pause) {
  for (const Ref<IWidget>& group : {widgets_.objects, widgets_.approaches}) {
    if (!group) continue;
    group->SetPaused(pause);
    // Mouse stop is the inverse of pause, so it comes back when the scene resumes.
    group->SetMouseStop(!pause);
  }
}
