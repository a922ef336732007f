// The records of a scene: actions, locations, approaches, object definitions, and their
// lists.
#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/CheckedMath.h"
#include "foundation/MultiLanguages.h"
#include "foundation/NameChecks.h"
#include "gameplay/Tv2DataFiles.h"
#include "gameplay/Tv2SceneDefs.h"

namespace {

// Integers handed to widget templates as decimal text.
void SetIntParam(const Ref<IParamCollection>& params, const std::string& name, int32_t value) {
  // A value of -5 becomes "-5": templates get the text, not the number.
  params->SetValue(name, Variant(std::to_string(value)));
}

bool IsBaseConditionType(uint8_t type) {
  // Condition types below ctShown are the base ones; SaveToXml drops the condition string of
  // these.
  return type < ctShown;
}

}  // namespace

double RoundToHundredths(double value) {
  // Beyond 2^53 / 100 a double has no hundredths to round.
  if (!std::isfinite(value) || std::fabs(value) >= 9.0e13) return value;
  // Ties go to even: 0.125 gives 12.5, then 12, then 0.12, while 0.375 gives 0.38. Infinities, NaN
  // and values too large to hold hundredths come back unchanged.
  return double(RoundHalfEven64(value * 100)) / 100;
}

// ---------------------------------------------------------------------------------------
// Actions

void TSceneObjectAction::Init() {
  TPersistObject::Init();
  elementName_ = "action";
}

const TPropertyTable& TSceneObjectAction::Properties() {
  using A = TSceneObjectAction;
  // The table is built once, on the first call, and shared by all actions, with the parent's
  // properties first. The argument of Int is what an absent attribute reads as, so action_type
  // reads 2. action_string is always written, and startdelaytime only when it is above 0.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr("condition_type", &A::conditionType_).Int(),
          Attr("condition_string", &A::conditionString_).Str(),
          Attr("action_type", &A::actionType_).Int(2),
          Attr("action_string", &A::actionString_).Str().Always(),
          Attr("startdelaytime", &A::startDelayTime_).Int().SavedWhen([](A& a) {
            return a.startDelayTime_ > 0;
          }),
      });
  return table;
}

void TSceneObjectAction::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
}

void TSceneObjectAction::SaveToXml(const Ref<IHierStorage>& node) {
  // Saving rewrites the action itself. With no condition string, types from ctShown through
  // ctHiddenByDefault are taken modulo 4; with a string, a base type loses the string.
  if (conditionString_.empty()) {
    if (conditionType_ >= ctShown && conditionType_ <= ctHiddenByDefault) conditionType_ %= 4;
  } else if (IsBaseConditionType(conditionType_)) {
    conditionString_.clear();
  }
  Properties().Save(*this, node);
}

// ---------------------------------------------------------------------------------------
// Locations

void TSceneObjectLocation::Init() {
  TPersistObject::Init();
  elementName_ = "location";
  // The list is made here so every location has one before it is read or written; LoadFromXml and
  // SaveToXml use it without a null check.
  actions_ = Ref<ISceneObjectActionCollection>(
      TAbstractObject::Create<TSceneObjectActionCollection>().get());
}

void TSceneObjectLocation::SetZoomX(double value) {
  // The setters round as SaveToXml does, so a set value already equals what a save writes: 0.125
  // is kept as 0.12.
  zoomX_ = RoundToHundredths(value);
}

void TSceneObjectLocation::SetZoomY(double value) {
  zoomY_ = RoundToHundredths(value);
}

void TSceneObjectLocation::SetAngle(double value) {
  angle_ = RoundToHundredths(value);
}

// Only the place's own values are set here; TSceneObjectDef::FillWidgetParams sets the name before
// calling this. Integers go as text, zooms and angle as numbers.
void TSceneObjectLocation::FillWidgetParams(const Ref<IParamCollection>& params) {
  if (!params) return;
  SetIntParam(params, "anchor_left", anchorLeft_);
  SetIntParam(params, "anchor_top", anchorTop_);
  SetIntParam(params, "z", z_);
  SetIntParam(params, "transparentlevel", transparentLevel_);
  params->SetValue("zoomx", Variant(zoomX_));
  params->SetValue("zoomy", Variant(zoomY_));
  params->SetValue("angle", Variant(angle_));
  params->SetValue("cursor", Variant(cursor_));
}

const TPropertyTable& TSceneObjectLocation::Properties() {
  using L = TSceneObjectLocation;
  // zoomx and zoomy are not entries of their own: LoadZoom reads them and SaveZoom writes them
  // beside zoom. Difficulty reads 1 when absent, the value AddLocation sets.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr<L>("name", &L::name_).Str().Always(),
          Attr("approach_name", &L::approachName_).Str(),
          Attr("anchor_left", &L::anchorLeft_).Int().Always(),
          Attr("anchor_top", &L::anchorTop_).Int().Always(),
          Attr("z", &L::z_).Int(),
          Custom<L>("transparentlevel", &L::LoadTransparency, &L::SaveTransparency),
          Custom<L>("zoom", &L::LoadZoom, &L::SaveZoom),
          Attr("angle", &L::angle_).Float(),
          Attr("cursor", &L::cursor_).Str("default"),
          Attr("difficulty", &L::difficulty_).Int(1),
      },
      ReadByHand{"zoomx", "zoomy"});
  return table;
}

void TSceneObjectLocation::LoadTransparency(const Ref<IHierStorage>& node) {
  // An absent level reads as 255, the value SaveTransparency leaves unwritten.
  transparentLevel_ = ReadXmlInt(node, "transparentlevel", 255);
}

void TSceneObjectLocation::SaveTransparency(const Ref<IHierStorage>& node) {
  // Levels up to 5 are always written as 2, so a level of 3 reads back as 2. A level of 255 is
  // left out and reads back as 255; any other level is written as it is.
  if (transparentLevel_ <= 5)
    WriteXmlInt(node, "transparentlevel", 2, true);
  else
    WriteXmlInt(node, "transparentlevel", transparentLevel_, transparentLevel_ != 255);
}

void TSceneObjectLocation::LoadZoom(const Ref<IHierStorage>& node) {
  // zoom gives both axes their default, and zoomx or zoomy overrides one of them. Zoom 2 with
  // zoomy 3 reads as 2 and 3; with none of the three, both are 1. Values read here stay unrounded
  // until the next save or setter call.
  double zoom = ReadXmlFloat(node, "zoom", 1);
  zoomX_ = ReadXmlFloat(node, "zoomx", zoom);
  zoomY_ = ReadXmlFloat(node, "zoomy", zoom);
}

void TSceneObjectLocation::SaveZoom(const Ref<IHierStorage>& node) {
  // Equal zooms go out as one zoom attribute, which is left out at 1. Unequal zooms go out as both
  // zoomx and zoomy, which LoadZoom reads back the same way.
  if (zoomX_ == zoomY_) {
    WriteXmlFloat(node, "zoom", zoomX_, zoomX_ != 1);
  } else {
    WriteXmlFloat(node, "zoomx", zoomX_, true);
    WriteXmlFloat(node, "zoomy", zoomY_, true);
  }
}

void TSceneObjectLocation::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
  LoadObjectFromChild(Ref<IInterface>(actions_.get()), node, "actions");
}

void TSceneObjectLocation::SaveToXml(const Ref<IHierStorage>& node) {
  // Written as kept: in hundredths.
  zoomX_ = RoundToHundredths(zoomX_);
  zoomY_ = RoundToHundredths(zoomY_);
  angle_ = RoundToHundredths(angle_);
  Properties().Save(*this, node);
  SaveChildList(node, Ref<IInterface>(actions_.get()), "actions", "action");
}

// ---------------------------------------------------------------------------------------
// Approaches

void TSceneApproach::Init() {
  TPersistObject::Init();
  elementName_ = "scene_approach";
}

void TSceneApproach::FillWidgetParams(const Ref<IParamCollection>& params) {
  if (!params) return;
  // Unlike a location, an approach names its widget itself. Every value is passed, whether or not
  // a save would write it.
  params->SetValue("name", Variant(name_));
  SetIntParam(params, "anchor_left", anchorLeft_);
  SetIntParam(params, "anchor_top", anchorTop_);
  params->SetValue("resourcename", Variant(resourceName_));
  SetIntParam(params, "resourceleft", resourceLeft_);
  SetIntParam(params, "resourcetop", resourceTop_);
  SetIntParam(params, "width", width_);
  SetIntParam(params, "height", height_);
  params->SetValue("aliases", Variant(aliases_));
  params->SetValue("extraparams", Variant(extraParams_));
}

// In the order they are written.
const TPropertyTable& TSceneApproach::Properties() {
  using A = TSceneApproach;
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr<A>("name", &A::name_).Str().Always(),
          Attr("anchor_left", &A::anchorLeft_).Int(),
          Attr("anchor_top", &A::anchorTop_).Int(),
          Attr("approach_show_factories", &A::showFactories_).Str(),
          Attr("aliases", &A::aliases_).Str(),
          Attr("extraparams", &A::extraParams_).Str(),
          Attr("resourcename", &A::resourceName_).Str().Always(),
          Attr("resourceleft", &A::resourceLeft_).Int().SavedWhen([](A& a) {
            // resourceleft and resourcetop are written only when above 0.
            return a.resourceLeft_ > 0;
          }),
          Attr("resourcetop", &A::resourceTop_).Int().SavedWhen([](A& a) {
            return a.resourceTop_ > 0;
          }),
          Attr("width", &A::width_).Int().Always(),
          Attr("height", &A::height_).Int().Always(),
      });
  return table;
}

void TSceneApproach::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
  // The place is kept for the warnings of WarnAboutApproaches; it is empty when there is no node.
  sourcePlace_ = node ? ElementPlace(node) : std::string();
}

void TSceneApproach::SaveToXml(const Ref<IHierStorage>& node) {
  Properties().Save(*this, node);
}

// ---------------------------------------------------------------------------------------
// Object definitions

void TSceneObjectDef::Init() {
  TPersistObject::Init();
  elementName_ = "object_def";
  // This is the same value the objecttype entry reads when absent, so a new object and one read
  // without the attribute agree.
  objectType_ = otInactiveProp;
  locations_ = Ref<ISceneObjectLocationCollection>(
      TAbstractObject::Create<TSceneObjectLocationCollection>().get());
  actions_ = Ref<ISceneObjectActionCollection>(
      TAbstractObject::Create<TSceneObjectActionCollection>().get());
  mouseActions_ = Ref<ISceneObjectActionCollection>(
      TAbstractObject::Create<TSceneObjectActionCollection>().get());
}

void TSceneObjectDef::SetObjectType(uint8_t value) {
  // Moving into or out of otHiddenObject flips the flag, so it keeps its relation to the default.
  // A prop with the flag off becomes a hidden object with it on, and a prop with it on becomes one
  // with it off. Between two other types the flag stays as it is.
  if (value == objectType_) return;
  // The flag is stored relative to its default, which is yes for type 0 only.
  if (value == otHiddenObject || objectType_ == otHiddenObject)
    hideOnActivation_ = !hideOnActivation_;
  objectType_ = value;
}

std::string TSceneObjectDef::GetCaption() {
  // The caption is kept untranslated and put through TranslateText each time it is asked for.
  return TranslateText(caption_);
}

void TSceneObjectDef::SetResourceLeft(int32_t value) {
  // The picture's right edge stays put: the width changes by as much as the left edge moves back.
  // Left 10 and width 50, with a new left of 20, give width 40. The sum runs in 64 bits and is
  // clamped to 32. SetWidth runs first and moves every location by the new centre.
  SetWidth(SaturateInt32(int64_t(width_) + resourceLeft_ - value));
  resourceLeft_ = value;
}

void TSceneObjectDef::SetResourceTop(int32_t value) {
  SetHeight(SaturateInt32(int64_t(height_) + resourceTop_ - value));
  resourceTop_ = value;
}

void TSceneObjectDef::SetWidth(int32_t value) {
  // The centre goes back to half the width by DivSafe, so width 50 gives 25, and any centre set
  // before is lost.
  width_ = value;
  SetCenterX(DivSafe(width_, 2));
}

void TSceneObjectDef::SetHeight(int32_t value) {
  height_ = value;
  SetCenterY(DivSafe(height_, 2));
}

// The object stays where it is on the screen: every place moves by the change of the
// centre, scaled by the place's zoom.
void TSceneObjectDef::SetCenterX(double value) {
  // The old centreX_ is read here, so the loop must run before it is replaced. With zoom 2, a
  // centre moving from 25 to 20 moves an anchor from 100 to 90. Anchors are clamped to 32 bits.
  for (int i = 0; i < locations_->Count(); ++i) {
    Ref<ISceneObjectLocation> location = locations_->GetItem(Variant(i));
    if (!location) continue;
    int64_t moved = int64_t(location->GetAnchorLeft()) +
                    RoundHalfEven64(location->GetZoomX() * (value - centerX_));
    location->SetAnchorLeft(SaturateInt32(moved));
  }
  // The centre is kept in hundredths, as a save would write it.
  centerX_ = RoundToHundredths(value);
}

void TSceneObjectDef::SetCenterY(double value) {
  for (int i = 0; i < locations_->Count(); ++i) {
    Ref<ISceneObjectLocation> location = locations_->GetItem(Variant(i));
    if (!location) continue;
    int64_t moved = int64_t(location->GetAnchorTop()) +
                    RoundHalfEven64(location->GetZoomY() * (value - centerY_));
    location->SetAnchorTop(SaturateInt32(moved));
  }
  centerY_ = RoundToHundredths(value);
}

void TSceneObjectDef::FillWidgetParams(const std::string& locationName,
                                       const Ref<IParamCollection>& params) {
  if (!params) return;
  params->SetValue("name", Variant(name_));
  params->SetValue("resourcename", Variant(resourceName_));
  SetIntParam(params, "resourceleft", resourceLeft_);
  SetIntParam(params, "resourcetop", resourceTop_);
  // A size below 0 is said against the scene when it is read; the widget gets no size
  // rather than one its template cannot take.
  SetIntParam(params, "width", std::max(width_, 0));
  SetIntParam(params, "height", std::max(height_, 0));
  // A negative size also zeroes its centre.
  params->SetValue("centerx", Variant(width_ < 0 ? 0.0 : centerX_));
  params->SetValue("centery", Variant(height_ < 0 ? 0.0 : centerY_));
  // The location is found by name. When there is none, the widget keeps the object's plain name
  // and gets no location values: "vase" rather than "vase_l1".
  Ref<ISceneObjectLocation> location = locations_->GetItem(Variant(locationName));
  if (!location) return;
  params->SetValue("name", Variant(name_ + "_" + location->GetName()));
  location->FillWidgetParams(params);
}

// Read in this order: the defaults of the flag and the centre follow the type and the
// size just read.
const TPropertyTable& TSceneObjectDef::Properties() {
  using D = TSceneObjectDef;
  // The table is a function-local static, built on the first call and shared by every object. The
  // caption is left out when it is empty, when it is "%unknown_item%", or for inactive props. For
  // width 7, an absent centre reads as 3.5; 3.5 is then not written, while a centre of 5 is.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr<D>("name", &D::name_).Str().Always(),
          Attr("objecttype", &D::objectType_).Int(otInactiveProp),
          Attr("caption", &D::caption_).Str().SavedWhen([](D& d) {
            return !d.caption_.empty() && d.caption_ != "%unknown_item%" &&
                   d.objectType_ != otInactiveProp;
          }),
          Attr("category", &D::category_).Str(),
          Attr("first_generation", &D::firstGeneration_).Bool(),
          Attr("locations_all_enabled", &D::locationsAllEnabled_).Bool(),
          Custom<D>("hide_on_activation", &D::LoadHideOnActivation, &D::SaveHideOnActivation),
          Attr("disabled_on_start", &D::disabledOnStart_).Bool(),
          Attr("resourcename", &D::resourceName_).Str().Always(),
          Attr("resourceleft", &D::resourceLeft_).Int().SavedWhen([](D& d) {
            return d.resourceLeft_ > 0;
          }),
          Attr("resourcetop", &D::resourceTop_).Int().SavedWhen([](D& d) {
            return d.resourceTop_ > 0;
          }),
          Attr("width", &D::width_).Int().Always(),
          Attr("height", &D::height_).Int().Always(),
          // A centre is written when its whole part is not the half size.
          Attr("centerx", &D::centerX_)
              .Float([](D& d) { return d.width_ / 2.0; })
              .SavedWhen([](D& d) { return TruncSat(d.centerX_) != DivSafe(d.width_, 2); }),
          Attr("centery", &D::centerY_)
              .Float([](D& d) { return d.height_ / 2.0; })
              .SavedWhen([](D& d) { return TruncSat(d.centerY_) != DivSafe(d.height_, 2); }),
      });
  return table;
}

void TSceneObjectDef::LoadHideOnActivation(const Ref<IHierStorage>& node) {
  // This is read after objecttype, so an absent flag is on for hidden objects only.
  hideOnActivation_ = ReadXmlBool(node, "hide_on_activation", objectType_ == otHiddenObject);
}

void TSceneObjectDef::SaveHideOnActivation(const Ref<IHierStorage>& node) {
  const bool byDefault = objectType_ == otHiddenObject;
  // The attribute is written only when the flag differs from the type's default. An inactive prop
  // with the flag on writes it as off.
  const bool written = objectType_ == otInactiveProp ? false : hideOnActivation_;
  WriteXmlBool(node, "hide_on_activation", written, hideOnActivation_ != byDefault);
}

void TSceneObjectDef::LoadFromXml(const Ref<IHierStorage>& node) {
  Properties().Load(*this, node);
  // The place names the object in the picture warnings and the position prefixes it in
  // WarnAboutMistakes; both are empty without a node.
  sourcePlace_ = node ? ElementPlace(node) : std::string();
  sourcePosition_ = node ? ElementPosition(node) : std::string();
  LoadObjectFromChild(Ref<IInterface>(actions_.get()), node, "actions");
  LoadObjectFromChild(Ref<IInterface>(mouseActions_.get()), node, "mouse_actions");
  LoadObjectFromChild(Ref<IInterface>(locations_.get()), node, "locations");
}

void TSceneObjectDef::SaveToXml(const Ref<IHierStorage>& node) {
  // Centres go out in hundredths and stay so in memory.
  centerX_ = RoundToHundredths(centerX_);
  centerY_ = RoundToHundredths(centerY_);
  Properties().Save(*this, node);
  SaveChildList(node, Ref<IInterface>(actions_.get()), "actions", "action");
  SaveChildList(node, Ref<IInterface>(mouseActions_.get()), "mouse_actions", "action");
  SaveChildList(node, Ref<IInterface>(locations_.get()), "locations");
}

// ---------------------------------------------------------------------------------------
// Lists

// Actions

void TSceneObjectActionCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("actions", "action");
}

void TSceneObjectActionCollection::ItemLoaded(const Ref<IInterface>& item) {
  Ref<INamedObject> named = Supports<INamedObject>(item);
  if (!named) return;
  // Each loaded action is renamed "loaded" plus the list's count plus one at that moment, whatever
  // name it came with. An item that is not a named object is dropped before the base class sees
  // it.
  named->SetName("loaded" + std::to_string(Count() + 1));
  TNamedRecordCollection::ItemLoaded(item);
}

bool TSceneObjectActionCollection::SaveItem(const Ref<IInterface>& item,
                                            const Ref<IHierStorage>& child) {
  Ref<ISceneObjectAction> action = Supports<ISceneObjectAction>(item);
  // Actions with an empty action string, and items that are not actions, are not written, so a
  // save and reload leaves them out.
  if (!action || action->GetActionString().empty()) return false;
  return TNamedRecordCollection::SaveItem(item, child);
}

Ref<ISceneObjectAction> TSceneObjectActionCollection::AddAction() {
  Ref<TSceneObjectAction> action = TAbstractObject::Create<TSceneObjectAction>();
  // A name no action bears, counting on from the list's size.
  int number = Count() + 1;
  while (Contains("action" + std::to_string(number))) ++number;
  // With action1 and action3 in the list, the count is 2 and action3 is taken, so the new action
  // is action4.
  action->SetName("action" + std::to_string(number));
  Add(Ref<ISceneObjectAction>(action.get()));
  return Ref<ISceneObjectAction>(action.get());
}

// Locations

namespace {

std::string LocationName(int number) {
  return "l" + std::to_string(number);
}

}  // namespace

void TSceneObjectLocationCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("locations", "location");
}

void TSceneObjectLocationCollection::Delete(const Variant& address) {
  TNamedRecordCollection::Delete(address);
  // Every place is renamed after its new position. All of them leave the list before
  // any comes back, so a new name never meets an old one that is still there.
  std::vector<Ref<ISceneObjectLocation>> locations;
  locations.reserve(size_t(Count()));
  for (int i = 0; i < Count(); ++i) locations.push_back(GetItem(Variant(i)));
  // The list is cleared and refilled from the kept references, so each name is its key again; null
  // entries are not put back. Deleting l2 from l1, l2, spec, l4 leaves l1, spec, l3.
  items_->Clear();
  for (size_t i = 0; i < locations.size(); ++i) {
    Ref<ISceneObjectLocation>& location = locations[i];
    if (!location) continue;
    if (location->GetName() != "spec") location->SetName(LocationName(int(i) + 1));
    items_->Add(Ref<IInterface>(location.get()), location->GetName());
  }
}

Ref<ISceneObjectLocation> TSceneObjectLocationCollection::AddLocation(
    const std::string& approachName, int32_t left, int32_t top, int32_t z, int32_t transparency,
    double zoomX, double zoomY, double angle) {
  Ref<TSceneObjectLocation> location = TAbstractObject::Create<TSceneObjectLocation>();
  // The number after the list's size, or the first free one above it when places were
  // named out of order.
  int number = Count() + 1;
  while (Contains(LocationName(number))) ++number;
  // With l1 and l3 in the list, the count is 2 and l3 is taken, so the new place is l4.
  location->SetName(LocationName(number));
  location->SetApproachName(approachName);
  location->SetAnchorLeft(left);
  location->SetAnchorTop(top);
  location->SetZ(z);
  location->SetTransparentLevel(transparency);
  location->SetZoomX(zoomX);
  location->SetZoomY(zoomY);
  location->SetAngle(angle);
  // A new place gets difficulty 1, the value an absent difficulty reads as.
  location->SetDifficulty(1);
  Ref<ISceneObjectLocation> result(location.get());
  Add(result);
  return result;
}

// Approaches

void TSceneApproachCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("scene_approaches", "scene_approach");
}

// Object definitions

void TSceneObjectDefCollection::Init() {
  TNamedRecordCollection::Init();
  NameElements("object_defs", "object_def");
}

Ref<ISceneObjectDef> TSceneObjectDefCollection::AddObjectDef(const std::string& name,
                                                             const std::string& resourceName,
                                                             int32_t left, int32_t top,
                                                             int32_t width, int32_t height) {
  std::string unique = name;
  // Numbers are added to the plain name, never to one already numbered: with vase and vase1 taken,
  // the new object is vase2.
  for (int number = 1; Contains(unique); ++number) unique = name + std::to_string(number);
  Ref<TSceneObjectDef> object = TAbstractObject::Create<TSceneObjectDef>();
  object->SetName(unique);
  object->SetResourceName(resourceName);
  // Picture offsets go in before the size, since those setters change width and height, which
  // SetWidth and SetHeight then overwrite. A new object has no locations, so moving centres moves
  // nothing.
  object->SetResourceLeft(left);
  object->SetResourceTop(top);
  object->SetWidth(width);
  object->SetHeight(height);
  Ref<ISceneObjectDef> result(object.get());
  Add(result);
  return result;
}
