/*
 * Keeps named parameters stored as <params><param name="..." value="..."/></params>.
 * TParamCollection keys its TParam items by name: SetValue updates an existing item or creates
 * one, and loading passes every child through SetValue, so a repeated name keeps its last value.
 * TPersistParamsObject owns one collection, created in Init, and reads and writes it as its
 * "params" child after its own attributes. The free functions build, copy and fill collections
 * through the same SetValue path.
 */
#include "foundation/Params.h"

#include "foundation/Routines.h"

void TParam::Init() {
  TPersistObject::Init();
  // Set after the base Init, so it replaces whatever the base assigned.
  elementName_ = "param";
}

// Values are read as strings and written as text, always.
const TPropertyTable& TParam::Properties() {
  using P = TParam;
  // Built once, on first call, by extending the base object's table.
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr<P>(
              "value", [](P& p) { return p.value_.ToString(); },
              [](P& p, const std::string& text) { p.value_ = Variant(text); })
              .Str()
              .Always(),
      });
  return table;
}

// ---------------------------------------------------------------------------------------

void TParamCollection::Init() {
  TPersistCollection::Init();
  elementName_ = "params";
  itemElementName_ = "param";
}

void TParamCollection::SetParam(const std::string& name, const Variant& value) {
  // Passes the call to the base first, then also sets the named item, so SetParam always leaves an
  // item holding Value.
  TPersistCollection::SetParam(name, value);
  SetValue(name, value);
}

Ref<IParam> TParamCollection::FindParam(const Variant& address) {
  // CopyParams and FindParamNamed pass an index here.
  return items_->GetAs<IParam>(address);
}

void TParamCollection::AddParam(const Ref<IParam>& param) {
  // A null param is ignored; the item is keyed by the name it holds.
  if (param) items_->Add(param, param->GetName());
}

void TParamCollection::SetValue(const std::string& name, const Variant& value) {
  // An existing item of that name is updated in place. Otherwise a new TParam is named and valued
  // before it is added, since AddParam keys it by its name.
  if (Ref<IParam> param = Supports<IParam>(items_->GetByKey(name))) return param->SetValue(value);
  Ref<TParam> param = TAbstractObject::Create<TParam>();
  param->SetName(name);
  param->SetValue(value);
  AddParam(Ref<IParam>(param.get()));
}

Variant TParamCollection::GetValue(const std::string& name, const Variant& def) {
  Ref<IParam> param = Supports<IParam>(items_->GetByKey(name));
  // Def is returned when no item of that name is an IParam.
  return param ? param->GetValue() : def;
}

void TParamCollection::LoadItem(const Ref<IHierStorage>& child) {
  // Goes through SetValue, so a name repeated in the file keeps its last value, which is always a
  // string.
  SetValue(ReadXmlStr(child, "name"), Variant(ReadXmlStr(child, "value")));
}

bool TParamCollection::SaveItem(const Ref<IInterface>& item, const Ref<IHierStorage>& child) {
  Ref<IParam> param = Supports<IParam>(item);
  // False for an item that is not a param or for a missing child; the value is written as its
  // text.
  if (!param || !child) return false;
  child->SetAttr("name", Variant(param->GetName()));
  child->SetAttr("value", Variant(param->GetValue().ToString()));
  return true;
}

// ---------------------------------------------------------------------------------------

void TPersistParamsObject::Init() {
  TPersistObject::Init();
  // The accessors below use params_ directly, so Init must run before any of them.
  params_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
}

Variant TPersistParamsObject::GetParamValue(const std::string& name) {
  // A Null Variant when the name is absent.
  return params_->GetValue(name, Variant::Null());
}

Variant TPersistParamsObject::GetParamValueDef(const std::string& name, const Variant& def) {
  return params_->GetValue(name, def);
}

void TPersistParamsObject::SetParamValue(const std::string& name, const Variant& value) {
  params_->SetValue(name, value);
}

void TPersistParamsObject::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  // The params child is read after the base's attributes; index 0 takes the first such child.
  LoadObjectFromChild(params_, node, "params", 0);
}

void TPersistParamsObject::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  SaveObjectToChild(params_, node, "params");
}

// ---------------------------------------------------------------------------------------

void CopyParams(const Ref<IParamCollection>& source, const Ref<IParamCollection>& target) {
  // Target keeps the names Source lacks; shared names take Source's value.
  if (!source || !target) return;
  for (int i = 0; i < source->Count(); ++i)
    if (Ref<IParam> param = source->FindParam(Variant(i)))
      target->SetValue(param->GetName(), param->GetValue());
}

Ref<IParamCollection> CloneParams(const Ref<IParamCollection>& source) {
  if (!source) return nullptr;
  Ref<IParamCollection> copy = NewParamCollection();
  CopyParams(source, copy);
  return copy;
}

Ref<IParam> FindParamNamed(IParamCollection& params, std::string_view name) {
  const int at = params.IndexOf(name);
  // The item is fetched by index once the name's position is known; null when the name is absent.
  return at >= 0 ? params.FindParam(Variant(at)) : nullptr;
}

Ref<IParamCollection> NewParamCollection() {
  return Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
}

Ref<IParamCollection> SingleParam(const std::string& name, const Variant& value) {
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue(name, value);
  return params;
}

Ref<IParamCollection> ParamsFromString(std::string_view text) {
  TTwoArrayOfString pairs = SplitNameValuePairs(text, '\\', '=');
  // Text without pairs gives null, not an empty collection.
  if (pairs.empty()) return nullptr;
  Ref<IParamCollection> params = NewParamCollection();
  for (const TNameValuePair& pair : pairs) params->SetValue(pair.Name, Variant(pair.Value));
  return params;
}

void SetParamBool(const Ref<IParamCollection>& params, const std::string& name, bool value,
                  bool condition) {
  // Writes "yes" or "no", and nothing when Condition is false, which leaves any earlier value in
  // place.
  if (params && condition) params->SetValue(name, Variant(value ? "yes" : "no"));
}
