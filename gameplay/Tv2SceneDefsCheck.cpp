// What a scene's author gets wrong that its readers would otherwise pass over in silence:
// objects that are never seen or never found, object and action types that mean nothing,
// actions naming a factory or an approach the scene does not have, pictures that no
// resource gives. Said once, naming the scene's file; the scene is used as it is.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/InterfaceCast.h"
#include "foundation/NameChecks.h"
#include "foundation/ResourceReader.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "gameplay/Tv2SceneDefs.h"

namespace {

// The highest object type WarnAboutMistakes accepts; its warning text spells out "0 to 7" by
// itself, so the two are changed together.
constexpr uint8_t kLastObjectType = 7;

// Objects the player must find: a level waits for them.
bool IsFound(uint8_t type) {
  // These are the five types a level can wait for. Warnings about a missing picture or an empty
  // size add that the level cannot be won only for these types.
  return type == otHiddenObject || type == otIdentical || type == otHiddenPart ||
         type == otDisposable || type == otVoodooDoll;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Where an object stands in its scene's file; its name for one made in memory.
std::string ObjectPlace(const Ref<ISceneObjectDef>& object) {
  // SourcePlace is filled only when the object is read from its file. An object made in memory, or
  // one of another class, gives an empty place and is named by its name instead.
  auto* def = InterfaceCast<TSceneObjectDef>(object.get());
  return def && !def->SourcePlace().empty() ? def->SourcePlace()
                                            : "object_def " + Quoted(object->GetName());
}

void WarnAboutSize(const std::string& file, const std::string& element, uint8_t type,
                   const char* dimension, int32_t value) {
  const bool found = IsFound(type);
  // A size above 0 passes, and 0 passes for objects nothing waits for, but below 0 is always said.
  // For a hidden object of width 0 the text ends "width 0: it is never seen and never found, so
  // its level cannot be won"; a prop of width -3 gives "width -3 is below 0: it is never seen".
  if (value > 0 || (value == 0 && !found)) return;
  std::string what = element + ": " + dimension + " " + std::to_string(value);
  what += value < 0 ? " is below 0: it is never seen" : ": it is never seen";
  if (found) what += " and never found, so its level cannot be won";
  Warn(file, what);
}

}  // namespace

void TSceneDef::WarnAboutActions(const Ref<ISceneObjectActionCollection>& actions,
                                 const std::string& owner, const char* kind) const {
  // A missing collection or item is passed over. The checks below exclude each other, so one
  // action gets at most one warning, and an out-of-range type is said before its argument is
  // looked up.
  for (int i = 0; actions && i < actions->Count(); ++i) {
    Ref<ISceneObjectAction> action = actions->GetItem(Variant(i));
    if (!action) continue;
    const uint8_t type = action->GetActionType();
    const std::string argument = action->GetActionString();
    const std::string what = owner + ": " + kind + " " + Quoted(argument) + ": ";
    // The type is unsigned, so only the upper end is checked. Widget and approach arguments are
    // looked up by name among the scene's own factories and approaches.
    if (type > atLast)
      Warn(dataFile_, what + "action_type " + std::to_string(type) + " is no action (0 to " +
                          std::to_string(atLast) + "); it does nothing");
    else if (type == atShowWidget && !factories_->GetItem(Variant(argument)))
      Warn(dataFile_, what + "no widgetfactory of that name; it shows nothing");
    else if (type == atOpenApproach && !approaches_->GetItem(Variant(argument)))
      Warn(dataFile_, what + "no scene_approach of that name; it opens nothing");
  }
}

void TSceneDef::WarnAboutApproaches() const {
  // Factory names are gathered once, before any approach is checked, so every unknown name can be
  // offered its nearest spelling by DidYouMean.
  std::vector<std::string> known;
  for (int i = 0; i < factories_->Count(); ++i)
    if (Ref<IWidgetFactory> factory = factories_->GetItem(Variant(i)))
      known.push_back(factory->GetName());
  for (int i = 0; i < approaches_->Count(); ++i) {
    Ref<ISceneApproach> approach = approaches_->GetItem(Variant(i));
    if (!approach) continue;
    auto* def = InterfaceCast<TSceneApproach>(approach.get());
    const std::string element = def && !def->SourcePlace().empty()
                                    ? def->SourcePlace()
                                    : "scene_approach " + Quoted(approach->GetName());
    // Empty pieces are skipped, so "a;;b;" checks only a and b.
    for (const std::string& name : SplitString(approach->GetApproachShowFactories(), ';'))
      if (!name.empty() && !factories_->GetItem(Variant(name)))
        Warn(dataFile_, element + ": approach_show_factories names " + Quoted(name) +
                            ", no widgetfactory of the scene; the close-up opens without it" +
                            DidYouMean(name, NameViews(known)));
  }
}

void TSceneDef::WarnAboutMistakes() const {
  // Scene-level actions and approaches are said before any object, then each object in list order.
  WarnAboutActions(actions_, "scene_def", "action");
  WarnAboutApproaches();
  for (int i = 0; i < objectDefs_->Count(); ++i) {
    Ref<ISceneObjectDef> object = objectDefs_->GetItem(Variant(i));
    if (!object) continue;
    auto* def = InterfaceCast<TSceneObjectDef>(object.get());
    // Unlike ObjectPlace, this puts the source position before the name; the position is empty for
    // objects not read from a file.
    const std::string element =
        (def ? def->SourcePosition() : std::string()) + "object_def " + Quoted(object->GetName());
    const uint8_t type = object->GetObjectType();
    // A bad type does not stop the checks below. IsFound is false for it, so a missing picture or
    // a size of 0 passes unsaid.
    if (type > kLastObjectType)
      Warn(dataFile_, element + ": objecttype " + std::to_string(type) +
                          " is no object type (0 to 7); the object is never shown");
    // The play screen finds an object by the pixels of its picture: without one it is
    // neither seen nor found.
    if (object->GetResourceName().empty() && IsFound(type))
      Warn(dataFile_, element +
                          ": no resourcename; the object is never seen and never found, "
                          "so a level that wants it cannot be won");
    WarnAboutSize(dataFile_, element, type, "width", object->GetWidth());
    WarnAboutSize(dataFile_, element, type, "height", object->GetHeight());
    // Actions are checked at three levels: the object's own, its mouse actions, and each
    // location's, with the location named in the owner text.
    WarnAboutActions(object->GetActions(), element, "action");
    WarnAboutActions(object->GetMouseActions(), element, "mouse action");
    Ref<ISceneObjectLocationCollection> locations = object->GetLocations();
    for (int k = 0; locations && k < locations->Count(); ++k)
      if (Ref<ISceneObjectLocation> location = locations->GetItem(Variant(k)))
        WarnAboutActions(location->GetActions(),
                         element + " location " + Quoted(location->GetName()), "action");
  }
}

void TSceneDef::WarnAboutMissingPictures() const {
  // Without an engine nothing is said, since loaded resources cannot be asked. A picture counts as
  // given by a resource definition of its name or by a resource the engine already holds.
  if (!engine_) return;
  for (int i = 0; i < objectDefs_->Count(); ++i) {
    Ref<ISceneObjectDef> object = objectDefs_->GetItem(Variant(i));
    if (!object) continue;
    const std::string picture = object->GetResourceName();
    if (picture.empty() || resourceDefs_->Find(Variant(picture)) || engine_->GetResource(picture))
      continue;
    // The play screen finds an object by the pixels its picture draws: without one it is
    // found nowhere, and a level that wants it waits for ever.
    std::vector<std::string> names;
    // Candidate names are gathered only once a picture is missing: the definitions' names first,
    // then the loaded resources', all offered to DidYouMean together.
    for (int k = 0; resourceDefs_ && k < resourceDefs_->Count(); ++k)
      if (Ref<IResourceDef> def = resourceDefs_->Find(Variant(k))) names.push_back(def->GetName());
    Ref<IResourceCollection> loaded = engine_->GetResources();
    for (int k = 0; loaded && k < loaded->Count(); ++k)
      if (Ref<IResource> resource = loaded->Find(Variant(k))) names.push_back(resource->GetName());
    const std::string element = ObjectPlace(object);
    Warn(dataFile_,
         element + ": resourcename " + Quoted(picture) +
             " names no resource; the object is never seen" +
             (IsFound(object->GetObjectType())
                  ? " and never found, so a level that wants it cannot be won"
                  : "") +
             DidYouMean(picture, std::vector<std::string_view>(names.begin(), names.end())));
  }
}

// Only pictures whose resource definition names a file are checked here; an unknown resourcename,
// or a definition without a file, is left to WarnAboutMissingPictures. Unlike that check, this one
// needs no engine.
void TSceneDef::WarnAboutMissingPictureFiles() const {
  for (int i = 0; i < objectDefs_->Count(); ++i) {
    Ref<ISceneObjectDef> object = objectDefs_->GetItem(Variant(i));
    if (!object || object->GetResourceName().empty()) continue;
    Ref<IResourceDef> picture = resourceDefs_->Find(Variant(object->GetResourceName()));
    if (!picture || picture->GetFile().empty() || OpenResourceStream(picture->GetFile(), true))
      continue;
    const std::string element = ObjectPlace(object);
    Warn(dataFile_, element + ": resourcename " + Quoted(object->GetResourceName()) +
                        ": its file " + picture->GetFile() +
                        " is missing; the object is never seen" +
                        (IsFound(object->GetObjectType())
                             ? " and never found, so a level that wants it cannot be won"
                             : ""));
  }
}
