// The widget base: owner, clock, flags, sounds, properties, paths and the function widget.

#include "shell/WidgetClasses.h"

#include "engine/EngineSounds.h"
#include "foundation/CheckedMath.h"
#include "foundation/NameChecks.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "shell/WidgetFactories.h"

namespace {

// Null until SetSoundCollectionMaker installs a maker; NewSoundCollection then falls back to a
// plain TSoundCollection.
TSoundCollectionMaker soundCollectionMaker = nullptr;

// The function widget of a "function_widget" element: created by its "type", named, loaded
// when it loads itself; kept only when it is a function.
Ref<IFunction> LoadFunctionWidget(const Ref<IHierStorage>& node) {
  // Only the first function_widget child is used; a missing node or element gives no function.
  if (!node || node->GetChildCount("function_widget") == 0) return nullptr;
  Ref<IHierStorage> child = node->GetChild("function_widget", 0);
  // An object that does not support IFunction is dropped here, before its name or contents are
  // read.
  Ref<IFunction> function = Supports<IFunction>(CreateRegisteredObject(ReadXmlStr(child, "type")));
  if (!function) return nullptr;
  std::string name = ReadXmlStr(child, "name");
  // An empty name leaves the created object's own name as it is.
  if (!name.empty()) function->SetName(name);
  LoadObject(function, child);
  return function;
}

// Whether Text holds "/" (a property behind a widget path).
bool IsPath(std::string_view text) {
  // Any slash counts, so the property getter and setter hand such a name to SplitWidgetPath
  // instead of the rows.
  return text.find('/') != std::string_view::npos;
}

}  // namespace

void SetSoundCollectionMaker(TSoundCollectionMaker maker) {
  soundCollectionMaker = maker;
}

Ref<ISoundCollection> NewSoundCollection() {
  if (soundCollectionMaker) return soundCollectionMaker();
  return TAbstractObject::Create<TSoundCollection>();
}

void RemoveAllChildren(IWidgetCollection* children) {
  if (!children) return;
  // Every child is marked dead first so that RemoveDead takes them out before Clear empties
  // whatever remains.
  for (int i = 0; i < children->Count(); ++i)
    if (Ref<IWidget> child = children->GetByIndex(i)) child->SetDead(true);
  children->RemoveDead();
  children->Clear();
}

void DrawChildAt(IWidget* widget, ISurface* surface, int32_t x, int32_t y) {
  // Anchors are rounded half-to-even and added in 64 bits, then saturated, so a huge offset clamps
  // to the int32 range instead of wrapping; x = 10 with anchor 2.5 draws at 12.
  widget->Draw(surface, SaturateInt32(int64_t(x) + RoundHalfEven(widget->GetAnchorLeft())),
               SaturateInt32(int64_t(y) + RoundHalfEven(widget->GetAnchorTop())));
}

// ---------------------------------------------------------------------------------------
// Life

void TAbstractWidget::Init() {
  TPropertyObject::Init();
  elementName_ = "widget";
  timeRate_ = 1.0;
  initialPost_ = true;
}

TAbstractWidget::~TAbstractWidget() = default;

void TAbstractWidget::SetOwner(IWidgetOwner* owner) {
  owner_ = owner;
  // Redefined params are applied again because their source properties may now resolve through the
  // new owner; with a function widget, its owner is cleared, it is rebound and run with Execute,
  // and a paused widget skips the extra Calculate.
  ApplyRedefinedParams();
  if (!function_) return;
  function_->SetOwner(nullptr);
  RestartFunction();
  if (!paused_) EvaluateFunction();
}

void TAbstractWidget::ReleaseOwner() {
  // The function's state is cleared but the function itself is kept for a later SetOwner.
  if (function_) function_->Clear();
  owner_ = nullptr;
}

void TAbstractWidget::Process(int32_t dt) {
  // A rate other than 1.0 scales dt, truncating and saturating: a rate of 0.5 turns 33 ms into 16.
  if (timeRate_ != 1.0) dt = TruncSat(timeRate_ * double(dt));
  Update(dt);
}

void TAbstractWidget::Update(int32_t dt) {
  updated_ = true;
  // The clock saturates instead of wrapping; with timeToLive_ 1000, a clock of 990 plus dt 16
  // reaches 1006 and marks the widget dead, yet its function is still evaluated this frame.
  currentTime_ = SaturateInt32(int64_t(currentTime_) + dt);
  // A timeToLive_ of 0 or less never kills the widget.
  if (timeToLive_ > 0 && currentTime_ >= timeToLive_) SetDead(true);
  EvaluateFunction();
}

void TAbstractWidget::Restart() {
  // Restart zeroes the clock and unpauses, re-applies redefined params, reruns the function with
  // Execute, then Update(0) marks the widget updated and evaluates it once more.
  currentTime_ = 0;
  paused_ = false;
  ApplyRedefinedParams();
  RestartFunction();
  Update(0);
}

void TAbstractWidget::Show(bool value) {
  // Visibility and pause move together: Show(false) both hides and pauses.
  SetVisible(value);
  SetPaused(!value);
}

void TAbstractWidget::UpdateDirtyRects(bool, bool) {
  // The base keeps no dirty rectangles; it only clears the per-frame flags.
  updated_ = false;
  invalidated_ = false;
}

void TAbstractWidget::Reset() {
  TPropertyObject::Reset();
  extraParams_ = nullptr;
  sounds_ = nullptr;
  // Going through SetFunctionWidget also empties the bindings, so no row pointers of the old
  // function survive the reset.
  SetFunctionWidget(nullptr);
}

void TAbstractWidget::SetExtraParam(const std::string& name, const Variant& value) {
  // The collection is created on the first extra param.
  if (!extraParams_)
    extraParams_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
  // A new name may answer before a row the function widget is bound to.
  if (!extraParams_->FindParam(Variant(name))) bindingsValid_ = false;
  extraParams_->SetValue(name, value);
}

std::string TAbstractWidget::GetPath() {
  std::string path = owner_ ? owner_->GetPath() : std::string();
  // An unnamed widget adds nothing to its owner's path; owner path "/menu" and name "ok" give
  // "/menu/ok".
  if (!name_.empty()) path.append(1, '/').append(name_);
  return path;
}

// ---------------------------------------------------------------------------------------
// Geometry and input in the base: no place of its own

TPoint TAbstractWidget::ScreenToLocalPoint(const TPoint& point) {
  // Without an owner the point is returned unchanged.
  return owner_ ? owner_->ScreenToLocal(point) : point;
}

TRect TAbstractWidget::GetRect() {
  double left = GetLeft();
  double top = GetTop();
  // Each edge is rounded on its own: left 1.5 and width 1.0 give Left 2 and Right 2, since
  // half-even rounds 2.5 down to 2.
  return TRect{RoundHalfEven(left), RoundHalfEven(top), RoundHalfEven(left + GetWidth()),
               RoundHalfEven(top + GetHeight())};
}

bool TAbstractWidget::ContainsPoint(const TPoint& point, bool ignoreVisibility) {
  if (!ignoreVisibility && !IsVisible()) return false;
  TRect r = GetRect();
  // Right and Bottom are inclusive, so a point on the far edge still hits.
  return point.X >= r.Left && point.X <= r.Right && point.Y >= r.Top && point.Y <= r.Bottom;
}

Ref<IWidget> TAbstractWidget::WidgetAtPos(const TPoint& point) {
  // The base has no children, so it answers with itself or nothing; a widget hidden or without
  // mousestop is never hit.
  if (IsVisible() && IsMouseStop() && ContainsPoint(point, false)) return Ref<IWidget>(this);
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Sounds

Ref<ISound> TAbstractWidget::FindSound(const std::string& name) {
  // The widget's own sounds shadow same-named ones, and the owner is asked next.
  if (sounds_)
    if (Ref<ISound> sound = sounds_->FindSound(Variant(name))) return sound;
  return owner_ ? owner_->FindSound(name) : nullptr;
}

AudioHandle TAbstractWidget::PlaySound(const std::string& name, bool useGivenValues, int32_t volume,
                                       int32_t pan) {
  Ref<ISound> sound = FindSound(name);
  IEngine* engine = owner_ ? owner_->GetEngine() : nullptr;
  // 0 stands for no handle when the sound or the engine is missing.
  if (!sound || !engine) return 0;
  // Without given values, volume and pan are ignored and the sound goes straight to the engine.
  if (!useGivenValues) return engine->PlaySound(sound);
  return PlaySoundWithValues(*engine, sound, volume, pan);
}

void TAbstractWidget::StopSound(const std::string& name) {
  Ref<ISound> sound = FindSound(name);
  IEngine* engine = owner_ ? owner_->GetEngine() : nullptr;
  if (sound && engine) engine->StopSound(sound);
}

// ---------------------------------------------------------------------------------------
// Paths

Ref<IWidget> TAbstractWidget::GetChildByKey(const Variant&) {
  // The base has no children, so every key misses and any path below this widget ends here.
  return nullptr;
}

Ref<IWidget> TAbstractWidget::FindWidget(std::string_view path) {
  if (path.empty()) return Ref<IWidget>(this);
  std::string_view head, rest;
  // One segment is resolved at a time: "." stays here, ".." hands the rest to the owner, "window:"
  // restarts at the owner's window, and anything else is a child key.
  SplitWidgetPath(path, head, rest);
  if (head == ".") return FindWidget(rest);
  if (head == "..") return owner_ ? owner_->FindWidget(rest) : nullptr;
  if (head == "window:") {
    IWindow* window = owner_ ? owner_->GetWindow() : nullptr;
    return window ? window->FindWidget(rest) : nullptr;
  }
  Ref<IWidget> child = GetChildByKey(Variant(head));
  // A missing child ends the lookup with null; a found one resolves the remaining segments.
  if (child && !rest.empty()) return child->FindWidget(rest);
  return child;
}

// ---------------------------------------------------------------------------------------
// Properties

bool TAbstractWidget::FindAliases(std::string_view name, std::string_view& aliases) const {
  if (aliases_.empty() || name.empty()) return false;
  std::string_view text = aliases_;
  // Entries follow each backslash; aliases "\size=width,height\w=width" looked up for "w" skip
  // "size" (its character after "s" is not '=') and yield "width", cut at the next backslash.
  for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1)) {
    std::string_view entry = text.substr(at + 1);
    if (entry.size() <= name.size() || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '=')
      continue;
    entry.remove_prefix(name.size() + 1);
    aliases = entry.substr(0, entry.find('\\'));
    return true;
  }
  return false;
}

bool TAbstractWidget::EnterAlias(std::string_view name) {
  // Depth is capped at kMaxAliasDepth and a name already on the stack is refused, so "a" aliased
  // to "b" and "b" to "a" stops instead of recursing forever.
  if (aliasDepth_ >= kMaxAliasDepth) return false;
  for (int i = 0; i < aliasDepth_; ++i)
    if (aliasStack_[i] == name) return false;
  aliasStack_[aliasDepth_++] = name;
  return true;
}

const TPropertyTable& TAbstractWidget::Properties() {
  using W = TAbstractWidget;
  // The two currenttime rows differ: the attribute reads startTime_ and sets both it and the
  // clock, while the property reads the running clock and asks for a redraw when written; rows
  // marked AfterAliases answer only when no alias or extra param of that name exists.
  static const TPropertyTable table(
      TPropertyObject::Properties(),
      {
          Attr("paused", &W::paused_).Bool().Always(),
          // The clock starts from the file's "currenttime", and again on every restart.
          Attr<W>(
              "currenttime", [](W& w) { return w.startTime_; },
              [](W& w, int32_t time) { w.startTime_ = w.currentTime_ = time; })
              .Int(),
          Prop("timetolive", &W::timeToLive_).Int(),
          Prop("time_rate", &W::timeRate_).Float(1.0),
          Attr("aliases", &W::aliases_).Str(),
          Attr("redefinedparams", &W::redefinedParams_).Str(),
          Custom<W>("extraparams", &W::LoadExtraParams, &W::SaveExtraParams),

          Prop("anchor_left", &W::GetAnchorLeft, &W::SetAnchorLeft).Coordinate(),
          Prop("anchor_top", &W::GetAnchorTop, &W::SetAnchorTop).Coordinate(),
          Prop("transparentlevel", &W::GetTransparentLevel, &W::SetTransparentLevel),
          Prop("left", &W::GetLeft),
          Prop("top", &W::GetTop),
          Prop("width", &W::GetWidth),
          Prop("height", &W::GetHeight),
          Prop("currenttime", &W::currentTime_).Redraws(),
          Prop("image", &W::GetImage),
          Prop<W>("mouse_x", [](W& w) { return w.MousePos().X; }),
          Prop<W>("mouse_y", [](W& w) { return w.MousePos().Y; }),

          Prop<W>("owner", [](W& w) { return Variant(Ref<IInterface>(w.owner_)); }).AfterAliases(),
          Prop("z", &W::GetZ, &W::SetZ).AfterAliases(),
          Prop("paused", &W::IsPaused, &W::SetPaused).AfterAliases(),
          Prop("visible", &W::IsVisible, &W::SetVisible).AfterAliases(),
          Prop("enabled", &W::IsEnabled, &W::SetEnabled).AfterAliases(),
          Prop("tabstop", &W::IsTabStop, &W::SetTabStop).AfterAliases(),
          Prop("mousestop", &W::IsMouseStop, &W::SetMouseStop).AfterAliases(),
          Prop("dead", &W::IsDead, &W::SetDead).AfterAliases(),
      });
  return table;
}

TPoint TAbstractWidget::MousePos() const {
  // Without an owner the mouse reads as the default point.
  return owner_ ? owner_->GetMousePos() : TPoint{};
}

void TAbstractWidget::LoadExtraParams(const Ref<IHierStorage>& node) {
  std::string extra = ReadXmlStr(node, "extraparams");
  // An empty attribute clears any earlier extra params instead of keeping them.
  extraParams_ = extra.empty() ? nullptr : ParamsFromString(extra);
}

void TAbstractWidget::SaveExtraParams(const Ref<IHierStorage>& node) {
  // Nothing is written without params; otherwise each becomes "\name=value", e.g.
  // "\speed=2\color=red".
  if (!extraParams_ || extraParams_->Count() == 0) return;
  std::string text;
  for (int i = 0; i < extraParams_->Count(); ++i)
    if (Ref<IParam> p = extraParams_->FindParam(Variant(i)))
      text.append(1, '\\').append(p->GetName()).append(1, '=').append(p->GetValue().ToString());
  WriteXmlStr(node, "extraparams", text, true);
}

bool TAbstractWidget::HasExtraParam(const std::string& name) const {
  return extraParams_ && extraParams_->FindParam(Variant(name));
}

void TAbstractWidget::PropertyChanged(const TPropertyRow& row) {
  // Only rows flagged Redraws mark the widget for redraw after a write.
  if (row.Redraws()) SetNeedsRedraw(true);
}

Variant TAbstractWidget::DoGetProperty(const std::string& name) {
  // A path: the widget it leads to answers the rest.
  if (IsPath(name)) {
    std::string_view head, rest;
    SplitWidgetPath(name, head, rest);
    Ref<IWidget> widget = FindWidget(head);
    return widget ? widget->GetProperty(std::string(rest)) : Variant::Null();
  }
  const TPropertyRow* row = Properties().Reader(name);
  // Rows not marked AfterAliases answer at once; the others yield first to an alias, then to an
  // extra param, and answer last.
  if (row && !row->AfterAliases()) return row->Get(*this);
  std::string_view aliases;
  if (FindAliases(name, aliases)) {
    // A recursive or too-deep alias reads as Null.
    if (!EnterAlias(name)) return Variant::Null();
    Variant result = Variant::Null();
    for (const std::string& alias : SplitString(aliases, ',')) {
      // The first target with a value that is not clear wins; an alias naming itself is skipped.
      if (alias == name) continue;
      Variant value = GetProperty(alias);
      if (!value.IsClear()) {
        result = value;
        break;
      }
    }
    LeaveAlias();
    return result;
  }
  if (extraParams_)
    if (Ref<IParam> param = extraParams_->FindParam(Variant(name))) return param->GetValue();
  return row ? row->Get(*this) : Variant::Null();
}

void TAbstractWidget::SetProperty(const std::string& name, const Variant& value) {
  // A path: the widget it leads to takes the rest.
  if (IsPath(name)) {
    std::string_view head, rest;
    SplitWidgetPath(name, head, rest);
    if (Ref<IWidget> widget = FindWidget(head)) widget->SetProperty(std::string(rest), value);
    return;
  }
  const TPropertyRow* row = Properties().Writer(name);
  // Unlike reading, writing an alias writes every target, so "\size=width,height" sets both width
  // and height.
  if (row && !row->AfterAliases()) return WriteProperty(*row, value);
  std::string_view aliases;
  if (FindAliases(name, aliases)) {
    if (!EnterAlias(name)) return;
    for (const std::string& alias : SplitString(aliases, ','))
      if (alias != name) SetProperty(alias, value);
    LeaveAlias();
    return;
  }
  if (extraParams_)
    if (Ref<IParam> param = extraParams_->FindParam(Variant(name))) return param->SetValue(value);
  // A name with no row, alias or extra param is ignored.
  if (row) WriteProperty(*row, value);
}

bool TAbstractWidget::ResolveProperty(const std::string& name, const TPropertyRow*& reader,
                                      const TPropertyRow*& writer) {
  reader = writer = nullptr;
  // False means Bind falls back to GetProperty and SetProperty by name each frame.
  if (IsPath(name)) return false;
  reader = Properties().Reader(name);
  writer = Properties().Writer(name);
  // A name no row answers may be answered by code of a class's own.
  if (!reader && !writer) return false;
  // A missing reader or writer counts as shadowable too, so such a name is only bound to rows when
  // no alias or extra param of it exists now; SetExtraParam invalidates bindings when a new name
  // appears, so this check is redone.
  bool shadowable = !reader || reader->AfterAliases() || !writer || writer->AfterAliases();
  std::string_view aliases;
  return !(shadowable && (FindAliases(name, aliases) || HasExtraParam(name)));
}

void TAbstractWidget::ApplyRedefinedParams() {
  if (redefinedParams_.empty()) return;
  // Each "\target=source" pair copies the source property's current value into the target, e.g.
  // "\left=anchor_left".
  for (const TNameValuePair& pair : SplitNameValuePairs(redefinedParams_, '\\', '=')) {
    // Pairs without a target name are skipped without a warning.
    if (pair.Name.empty()) continue;
    try {
      SetProperty(pair.Name, GetProperty(pair.Value));
    } catch (const std::exception& error) {
      // A pair that cannot be copied is skipped; the next one follows.
      Warn(dataFile_, "widget \"" + GetName() + "\": redefinedparams \"" + pair.Name + "=" +
                          pair.Value + "\" cannot be copied (" + error.what() + "); skipped");
    }
  }
}

// ---------------------------------------------------------------------------------------
// The function widget

void TAbstractWidget::SetFunctionWidget(const Ref<IFunction>& function) {
  // Bindings are rebuilt later, by EvaluateFunction when needed or at once by RestartFunction.
  function_ = function;
  bindingsValid_ = false;
  outputs_.clear();
  inputs_.clear();
}

TAbstractWidget::TBinding TAbstractWidget::Bind(int32_t index, std::string property) {
  TBinding binding;
  binding.index = index;
  // byName is set when ResolveProperty refuses the name, so the binding then goes through the
  // property by name.
  binding.byName = !ResolveProperty(property, binding.reader, binding.writer);
  binding.property = std::move(property);
  return binding;
}

// The named outputs and inputs, looked up once: the per-frame path then reads and writes
// through the properties' rows and allocates nothing.
void TAbstractWidget::BindFunction() {
  outputs_.clear();
  inputs_.clear();
  bindingsValid_ = true;
  if (!function_) return;
  // Group 0 names the function's outputs and group 1 its inputs; unnamed slots are left unbound.
  for (int32_t i = 0; i < function_->GetOutputCount(); ++i)
    if (std::string name = function_->GetParamName(0, i); !name.empty())
      outputs_.push_back(Bind(i, std::move(name)));
  for (int32_t i = 0; i < function_->GetInputCount(); ++i)
    if (std::string name = function_->GetParamName(1, i); !name.empty())
      inputs_.push_back(Bind(i, std::move(name)));
}

bool TAbstractWidget::ReadBound(const TBinding& binding, double& value) {
  // A bound row is read directly; by name, a clear or non-numeric value means no value and the
  // slot keeps its previous setting.
  if (!binding.byName) return ReadNumber(binding.reader, value);
  Variant read = GetProperty(binding.property);
  if (read.IsClear()) return false;
  auto number = read.TryDouble();
  if (number) value = *number;
  return number.has_value();
}

void TAbstractWidget::PushFunctionInputs() {
  double value = 0;
  // Outputs are fed from their properties as well as inputs, so the function starts from the
  // widget's current values.
  for (const TBinding& b : outputs_) {
    try {
      if (ReadBound(b, value)) function_->SetOutput(b.index, float(value));
    } catch (const std::exception& error) {
      WarnFunctionFailed(b, "to", error);
    }
  }
  for (const TBinding& b : inputs_) {
    try {
      if (ReadBound(b, value)) function_->SetInput(b.index, float(value));
    } catch (const std::exception& error) {
      WarnFunctionFailed(b, "to", error);
    }
  }
}

void TAbstractWidget::PullFunctionOutputs() {
  for (const TBinding& b : outputs_) {
    try {
      // Each output goes back as a double, through its row when bound, else through SetProperty.
      double value = function_->GetOutput(b.index);
      if (b.byName)
        SetProperty(b.property, Variant(value));
      else
        WriteNumber(b.writer, value);
    } catch (const std::exception& error) {
      WarnFunctionFailed(b, "from", error);
    }
  }
}

void TAbstractWidget::WarnFunctionFailed(const TBinding& binding, const char* way,
                                         const std::exception& error) {
  // Every frame would fail the same way; the first time says it all.
  if (functionWarned_) return;
  // One warning per widget, whichever binding or direction fails first.
  functionWarned_ = true;
  Warn(dataFile_, "widget \"" + GetName() + "\": property \"" + binding.property +
                      "\" cannot be passed " + way + " its function_widget (" + error.what() +
                      "); skipped");
}

void TAbstractWidget::RestartFunction() {
  if (!function_) return;
  BindFunction();
  // keep holds the function while its inputs are pushed and it runs, even if a property write
  // replaces function_.
  Ref<IFunction> keep = function_;
  PushFunctionInputs();
  keep->Execute();
  PullFunctionOutputs();
}

void TAbstractWidget::EvaluateFunction() {
  if (!function_) return;
  if (!bindingsValid_) BindFunction();
  Ref<IFunction> keep = function_;  // a property write may drop it
  PushFunctionInputs();
  keep->Calculate();
  // If a property write during the push replaced the function, the old one's outputs are not
  // pulled into the widget.
  if (function_ == keep) PullFunctionOutputs();
}

// ---------------------------------------------------------------------------------------
// XML: the attributes are rows; the children here.

void TAbstractWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TPropertyObject::LoadFromXml(node);
  // The data file names warnings; the source position is looked up only for nodes read from a
  // file.
  dataFile_ = StorageDataFile(node);
  sourcePosition_ = node && !dataFile_.empty() ? ElementSourcePosition(node) : std::string();
  sounds_ = nullptr;
  // Sounds are replaced on every load and stay null without a sounds element or when the maker
  // returns none.
  if (node && node->GetChildCount("sounds") > 0)
    if ((sounds_ = NewSoundCollection())) LoadObjectFromChild(sounds_, node, "sounds");
  // Each load replaces the function widget and invalidates its bindings; no function_widget
  // element removes it.
  SetFunctionWidget(LoadFunctionWidget(node));
}

void TAbstractWidget::SaveToXml(const Ref<IHierStorage>& node) {
  TPropertyObject::SaveToXml(node);
  // Empty sound collections are not written.
  if (sounds_ && sounds_->Count() > 0) SaveObjectToChild(sounds_, node, "sounds");
  if (function_) SaveObjectToChild(function_, node, "function_widget");
}
