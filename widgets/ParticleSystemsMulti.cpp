// The multi particle system: particle types, their collection and the system.

#include "widgets/ParticleSystemsMulti.h"

#include <algorithm>
#include <cmath>

#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "widgets/ResourceWidgets.h"

namespace {

// Case-insensitive equality. Lengths are compared first, so strings of unequal length are unequal
// without walking them. Each char is cast to unsigned char before std::tolower, so bytes above 127
// are valid arguments. Example: "Particle_Type" matches "particle_type".
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Shifts all four edges by the same offset. Each sum is taken in 64 bits and passed through
// SaturateInt32, so the addition itself cannot overflow int32 even for an edge near the limit.
TRect Moved(const TRect& r, int64_t dx, int64_t dy) {
  return TRect{SaturateInt32(r.Left + dx), SaturateInt32(r.Top + dy), SaturateInt32(r.Right + dx),
               SaturateInt32(r.Bottom + dy)};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TParticleType: loading and binding

void TParticleType::Init() {
  TPropertyObject::Init();
  elementName_ = "particle_type";
  // A fresh parameter space is made here so that a type that is never loaded still answers
  // GetParamSpace with a space.
  paramSpace_ = Ref<IParamSpace>(TAbstractObject::Create<TParamSpace>().get());
}

TParticleType::~TParticleType() = default;

const TPropertyTable& TParticleType::Properties() {
  using T = TParticleType;
  // Built once, on first use. The base table comes first, and this class's rows are added to it.
  static const TPropertyTable table(
      TPropertyObject::Properties(),
      {
          Attr("use_local_images", &T::useLocalImages_).Bool(false).Always(),
          Attr("static_images", &T::staticImages_).Bool(true).Always(),
          Attr("drawmode", &T::drawMode_).Enum(TImageWidget::kDrawModes, 1).Always(),
          Attr("blendingmode", &T::blendingMode_)
              .Enum(TImageWidget::kBlendingModes, bmNormal)
              .Always(),
          Attr("transparentlevel", &T::transparentLevel_).Int(255).Always(),
          Attr("particlestyle", &T::particleStyle_)
              .Enum("ordinary/afterglow", psOrdinary)
              .NotSaved(),
          Attr("alignToAnchor", &T::alignToAnchor_).Bool(false).NotSaved(),
      });
  return table;
}

void TParticleType::LoadFromXml(const Ref<IHierStorage>& node) {
  TPropertyObject::LoadFromXml(node);
  // The space is replaced rather than reused, so parameters from an earlier load do not carry over
  // into this one.
  paramSpace_ = Ref<IParamSpace>(TAbstractObject::Create<TParamSpace>().get());
  LoadObjectFromChild(Ref<IInterface>(paramSpace_.get()), node, "paramspace");
  // The space is detached from any owning space, so this type's parameters stand alone rather than
  // inheriting another space's.
  paramSpace_->SetOwnerSpace(nullptr);
  // The layout must be rebuilt after the space is loaded. NewParticle sizes and fills every
  // particle's cells from it, and Cell reads through it.
  layout_.Build(paramSpace_.get());
  // Reset before the check, so reloading from an element with no "function" child leaves the type
  // with no function rather than the old one.
  function_ = nullptr;
  if (node && node->GetChildCount("function") > 0) {
    function_ = Supports<IFunction>(CreateObjectFromChild(node, "function"));
    if (!function_)
      Warn(StorageDataFile(node),
           "particle_type \"" + name_ +
               "\": its \"function\" is of no function type; it emits nothing");
  }
  // Child types are rebuilt from scratch. childList_ holds raw pointers whose objects are kept
  // alive by the childTypes_ collection.
  childTypes_ = nullptr;
  childList_.clear();
  if (node && node->GetChildCount("particle_types") > 0) {
    auto types = TAbstractObject::Create<TParticleTypeCollection>();
    childTypes_ = Ref<IParticleTypeCollection>(types.get());
    LoadObjectFromChild(Ref<IInterface>(types.get()), node, "particle_types");
    // Walks the types by integer position, which GetByKey treats as an index. This keeps
    // childList_ in the same order as the collection.
    for (int i = 0; i < types->Count(); ++i)
      if (Ref<IParticleType> type = types->GetByKey(Variant(i))) childList_.push_back(type.get());
  }
  widgets_ = nullptr;
  if (node && node->GetChildCount("widgets") > 0) {
    widgets_ = TAbstractObject::Create<TWidgetCollection>();
    LoadObjectFromChild(Ref<IInterface>(static_cast<IWidgetCollection*>(widgets_.get())), node,
                        "widgets");
    // The widgets only lend their pictures.
    widgets_->Broadcast("visible", Variant(false));
  }
}

// The parameter space is always written. The function, child types and widgets are written only
// when present, which mirrors LoadFromXml creating them only when their child elements exist.
void TParticleType::SaveToXml(const Ref<IHierStorage>& node) {
  TPropertyObject::SaveToXml(node);
  SaveObjectToChild(Ref<IInterface>(paramSpace_.get()), node, "paramspace");
  if (function_) SaveObjectToChild(Ref<IInterface>(function_.get()), node, "function");
  if (childTypes_) SaveObjectToChild(Ref<IInterface>(childTypes_.get()), node, "particle_types");
  if (widgets_)
    SaveObjectToChild(Ref<IInterface>(static_cast<IWidgetCollection*>(widgets_.get())), node,
                      "widgets");
}

IFunctionOwner* TParticleType::GetFunctionOwner() {
  // Child types bind their functions to this. It is null when this type has no function, or when
  // the function does not support IFunctionOwner.
  return function_ ? InterfaceCast<IFunctionOwner>(function_.get()) : nullptr;
}

Ref<IWidgetCollection> TParticleType::GetWidgets() {
  return Ref<IWidgetCollection>(widgets_.get());
}

// The order matters. system_ is taken from the owner first. The function is given its owner,
// executed and then bound. Child types are attached last, with this as owner, so that their
// functions bind to this type's function through GetFunctionOwner after it is set up.
void TParticleType::SetOwner(IParticleTypeOwner* owner) {
  owner_ = owner;
  system_ = owner ? owner->GetParticleSystem() : nullptr;
  if (widgets_ && system_) widgets_->SetOwner(system_->GetWidgetOwner());
  if (function_) {
    function_->SetOwner(owner ? owner->GetFunctionOwner() : nullptr);
    function_->Execute();
    BindFunctions();
  }
  // Pictures held from a previous owner are dropped before any new collection.
  localImages_.Release();
  if (useLocalImages_ && staticImages_) CollectLocalImages();
  for (IParticleType* type : childList_) type->SetOwner(this);
}

void TParticleType::ReleaseOwner() {
  // Teardown runs in the reverse order of SetOwner: child types first, then pictures, widgets and
  // the function bindings.
  for (IParticleType* type : childList_) type->ReleaseOwner();
  localImages_.Release();
  if (widgets_) widgets_->ReleaseOwner();
  UnbindFunctions();
  if (function_) {
    // The system gives its surface handle back itself; the cells only forget it.
    function_->SetParamValue("surface", 0);
    function_->Clear();
  }
  owner_ = nullptr;
  system_ = nullptr;
}

void TParticleType::BindFunctions() {
  // Unbinding first also clears the holder-input mapping, so the mapping is rebuilt against the
  // newly bound Create.
  UnbindFunctions();
  functions_.Bind(function_.get(), layout_);
}

void TParticleType::UnbindFunctions() {
  functions_.Unbind();
  mappedHolderType_ = nullptr;
  holderInputs_.clear();
}

// Precondition: functions_.Create() is non-null; Emit checks this before calling. Create's input
// names are looked up in the holder type's parameter definitions. The result is cached per holder
// type pointer, so the lookup runs again only when the holder type changes. Example: Create has
// inputs "x" and "speed", and the holder defines "x" at column 0, row 1 but has no "speed". Then
// holderInputs_ becomes {0, 1, -1, -1}.
void TParticleType::MapHolderInputs(IParticleType* holderType) {
  if (holderType == mappedHolderType_) return;
  mappedHolderType_ = holderType;
  holderInputs_.clear();
  Ref<IParamSpace> space = holderType ? holderType->GetParamSpace() : nullptr;
  Ref<IParamDefCollection> defs = space ? space->GetParamDefs() : nullptr;
  IFunction* create = functions_.Create();
  int32_t inputs = create->GetInputCount();
  for (int32_t i = 0; i < inputs; ++i) {
    std::string name = create->GetParamName(1, i);
    Ref<IParamDef> def = defs && !name.empty() ? defs->GetByName(name) : nullptr;
    holderInputs_.push_back(def ? def->GetCol() : -1);
    holderInputs_.push_back(def ? def->GetRow() : -1);
  }
}

// ---------------------------------------------------------------------------------------
// Pictures

void TParticleType::CollectLocalImages() {
  // An empty vector with static lifetime, so Collect gets a valid reference when the type has no
  // widgets.
  static const std::vector<IWidget*> none;
  localImages_.Collect(widgets_ ? widgets_->Widgets() : none, alignToAnchor_);
}

void TParticleType::SetStaticImages(bool value) {
  if (value == staticImages_) return;
  // Leaving static mode drops the held pictures. From then on, BeginDraw collects them for each
  // frame and EndDraw releases them.
  if (staticImages_) localImages_.Release();
  staticImages_ = value;
  if (value && useLocalImages_) CollectLocalImages();
}

void TParticleType::Prepare() {
  // Static pictures are collected again here, in this type and then, recursively, in every child
  // type.
  if (useLocalImages_ && staticImages_) CollectLocalImages();
  for (IParticleType* type : childList_) type->Prepare();
}

// Pictures that change (static_images "no") are taken before each draw, by every type.
void TParticleType::BeginDraw() {
  // Each collection here is paired with the release in EndDraw, which Draw calls after drawing.
  if (useLocalImages_ && !staticImages_) CollectLocalImages();
  for (IParticleType* type : childList_) type->BeginDraw();
}

void TParticleType::EndDraw() {
  if (useLocalImages_ && !staticImages_) localImages_.Release();
  for (IParticleType* type : childList_) type->EndDraw();
}

ISurface* TParticleType::ImageAt(int32_t index) {
  // Types with use_local_images draw from their own widgets. Every other type falls back to the
  // system's pictures, which are the root type's local images.
  if (index < 0) return nullptr;
  if (useLocalImages_) return localImages_.At(index);
  TParticleImages* images = system_ ? system_->GetImages() : nullptr;
  return images ? images->At(index) : nullptr;
}

ISurface* TParticleType::ImageOf(const TMultiParticle& particle) {
  // Column 0, row 3 holds the picture index, so column 0 must have at least four rows. A NaN or
  // infinite index gives no picture, and RoundHalfEven turns the rest into an integer index.
  if (layout_.RowCount(0) < 4) return nullptr;
  float index = Cell(particle, 0, 3);
  if (!std::isfinite(index)) return nullptr;
  return ImageAt(RoundHalfEven(index));
}

// ---------------------------------------------------------------------------------------
// Particles

TMultiParticle* TParticleType::NewParticle() {
  // The cap is checked for one particle carrying SlotCount cells. Without a system there is no cap
  // and no counting.
  if (system_ && !system_->HasRoom(1, layout_.SlotCount())) return nullptr;
  TMultiParticle* particle = pool_.Take();
  layout_.Fill(particle->cells);
  particle->type = this;
  // Records come back from the pool and may still hold another particle's children, so the list is
  // cleared here.
  particle->children.clear();
  // Only particles whose type has child types ever hold children; Emit and EmitChildren both check
  // this flag.
  particle->hasChildren = !childList_.empty();
  functions_.Start(layout_, particle->cells);
  // Every particle made here must later pass through FreeParticle, so that the system's counters
  // balance.
  if (system_) system_->ParticlesMade(1, layout_.SlotCount());
  return particle;
}

TMultiParticle* TParticleType::NewParticleFromParams(IParamCollection* params) {
  // Numeric parameters are copied by name into Create before the particle is made. The two control
  // keys that EmitChildren reads are skipped, and values that do not convert to a double are
  // ignored.
  if (IFunction* create = functions_.Create(); create && params) {
    for (int i = 0; i < params->Count(); ++i) {
      Ref<IParam> param = params->FindParam(Variant(i));
      if (!param) continue;
      std::string name = param->GetName();
      if (SameText(name, "particle_type") || SameText(name, "particles_count")) continue;
      if (std::optional<double> value = param->GetValue().TryDouble())
        create->SetParamValue(name, float(*value));
    }
  }
  return NewParticle();
}

void TParticleType::FreeParticle(TMultiParticle* particle) {
  // Children are freed first, each by its own type, so each one returns to the pool of the type
  // that made it and to that type's count. The recursion frees whole subtrees.
  for (size_t i = particle->children.size(); i > 0; --i) {
    TMultiParticle* child = particle->children[i - 1];
    child->type->FreeParticle(child);
  }
  particle->children.clear();
  particle->type = nullptr;
  pool_.Give(particle);
  if (system_) system_->ParticlesFreed(1, layout_.SlotCount());
}

bool TParticleType::IsDead(TMultiParticle* particle) {
  // If column 0 has fewer than two rows, there is no life cell, so the particle counts as dead at
  // once. Otherwise it is dead when (0, 0) > 0 and all its children are gone. Example: (0, 0) = 1
  // with three children stays alive until they are freed.
  if (layout_.RowCount(0) < 2) return true;
  return Cell(*particle, 0, 0) > 0 && particle->children.empty();
}

void TParticleType::MoveParticle(TMultiParticle* particle, int32_t dt) {
  // The function moves the cells only when the layout has at least two columns.
  if (layout_.ColCount() >= 2) functions_.Move(layout_, particle->cells, dt);
  for (size_t i = 0; i < particle->children.size(); ++i) {
    TMultiParticle* child = particle->children[i];
    child->type->MoveParticle(child, dt);
  }
  // A dying particle emits nothing.
  if (layout_.ColCount() == 0 || layout_.RowCount(0) <= 1 || Cell(*particle, 0, 0) == 0)
    for (IParticleType* type : childList_) type->Emit(particle, dt);
  // This runs after emission, so a particle that is emitted already dead is freed in the same
  // call.
  RemoveDeadChildren(particle);
}

void TParticleType::RemoveDeadChildren(TMultiParticle* particle) {
  std::vector<TMultiParticle*>& children = particle->children;
  // The predicate frees each dead child as a side effect. std::remove_if applies it exactly once
  // per element, so no child is freed twice. erase then drops the freed pointers, and the
  // survivors keep their order.
  auto dead = [](TMultiParticle* child) {
    if (!child->type->IsDead(child)) return false;
    child->type->FreeParticle(child);
    return true;
  };
  children.erase(std::remove_if(children.begin(), children.end(), dead), children.end());
}

// Called on a child type to emit its particles into the holder, a particle of the parent type.
void TParticleType::Emit(TMultiParticle* holder, int32_t dt) {
  IFunction* create = functions_.Create();
  if (!holder->hasChildren || !create) return;
  MapHolderInputs(holder->type);
  // Inputs whose name the holder lacks (slot -1) are left as they are. With {0, 1, -1, -1}, input
  // 0 gets the holder's cell (0, 1) and input 1 is untouched.
  for (size_t i = 0; i + 1 < holderInputs_.size(); i += 2)
    if (holderInputs_[i] >= 0)
      create->SetInput(int32_t(i / 2),
                       holder->type->Cell(*holder, holderInputs_[i], holderInputs_[i + 1]));
  create->Execute();
  // The fraction is passed along with the per-step count from functions_ and dt. If the result is
  // below one, nothing is emitted this call.
  int32_t n = WholeParticles(countFraction_, functions_.Count(), dt);
  if (n < 1) return;
  functions_.SetTotalIndex(float(n));
  for (int32_t i = 0; i < n; ++i) {
    functions_.SetIndex(float(i));
    TMultiParticle* particle = NewParticle();
    // Stops at the system's cap, keeping the particles already made.
    if (!particle) break;
    // A zero-time move lets each new particle's function set it up, and lets it emit its own
    // children at once.
    MoveParticle(particle, 0);
    holder->children.push_back(particle);
  }
}

void TParticleType::EmitChildren(TMultiParticle* holder, IParamCollection* params) {
  if (!holder->hasChildren || childList_.empty()) return;
  Ref<IParticleType> type;
  if (params) {
    std::string name = params->GetValue("particle_type", Variant(std::string())).ToString();
    // A non-empty childList_ is only ever filled from childTypes_, so childTypes_ is non-null
    // here. An unknown name gives no type and falls back to the first child type.
    if (!name.empty()) type = childTypes_->GetByKey(Variant(name));
  }
  IParticleType* chosen = type ? type.get() : childList_[0];
  // With no parameters, one particle is made. The count is capped at kMaxLiveParticles before the
  // loop, and HasRoom can stop it sooner.
  int32_t n = params ? params->GetValue("particles_count", Variant(1)).ToInt(1) : 1;
  n = std::min(n, kMaxLiveParticles);
  for (int32_t i = 0; i < n; ++i) {
    TMultiParticle* particle =
        i == 0 ? chosen->NewParticleFromParams(params) : chosen->NewParticle();
    if (!particle) break;
    chosen->MoveParticle(particle, 0);
    holder->children.push_back(particle);
  }
}

// The holder itself is not counted, only its descendants. The sum is kept in 64 bits and saturated
// to int32.
int32_t TParticleType::CountParticles(TMultiParticle* holder) {
  if (!holder->hasChildren) return 0;
  int64_t count = int64_t(holder->children.size());
  for (TMultiParticle* child : holder->children)
    if (child->hasChildren) count += child->type->CountParticles(child);
  return SaturateInt32(count);
}

void TParticleType::AdvanceTime(int32_t dt) {
  // Input 0 of the type's function is fed the system's running time each step.
  if (function_ && system_) function_->SetInput(0, float(system_->GetRunningTime()));
  for (IParticleType* type : childList_) type->AdvanceTime(dt);
  if (!widgets_) return;
  widgets_->UpdateAll(dt);
  // No dirty pass runs over these widgets: they would count as updated for good.
  for (IWidget* widget : widgets_->Widgets()) widget->SetUpdated(false);
}

// ---------------------------------------------------------------------------------------
// Rectangles and drawing

bool TParticleType::GetParticleRect(TMultiParticle* particle, TRect& rect) {
  // Edges are computed in 64 bits and saturated. The picture is centred on (0, 1), (0, 2). Integer
  // halving puts the odd pixel on the right: for w = 5 centred at 100, left is 98 and right is
  // 103.
  rect = TRect{};
  bool any = false;
  if (ISurface* image = ImageOf(*particle)) {
    int32_t w = image->GetWidth(), h = image->GetHeight();
    int64_t left = int64_t(RoundHalfEven(Cell(*particle, 0, 1))) - w / 2;
    int64_t top = int64_t(RoundHalfEven(Cell(*particle, 0, 2))) - h / 2;
    int64_t right = left + w, bottom = top + h;
    // Example: centre 100 and w = 20 give 90..110. A trail dx of 30 moves right to 140, and a dx
    // of -30 moves left to 60.
    if (particleStyle_ == psAfterglow) {
      // Widened on the side of the trail.
      int32_t dx = RoundHalfEven(Cell(*particle, 0, 8)), dy = RoundHalfEven(Cell(*particle, 0, 9));
      (dx > 0 ? right : left) += dx;
      (dy > 0 ? bottom : top) += dy;
    }
    rect =
        TRect{SaturateInt32(left), SaturateInt32(top), SaturateInt32(right), SaturateInt32(bottom)};
    any = true;
  }
  // Children without a picture anywhere in their subtree add nothing. The result is false only
  // when neither this particle nor any descendant has a picture.
  for (TMultiParticle* child : particle->children) {
    TRect r;
    if (!child->type->GetParticleRect(child, r)) continue;
    if (any)
      UnionRects(rect, r, rect);
    else
      rect = r;
    any = true;
  }
  return any;
}

void TParticleType::DrawCopy(ISurface* surface, ISurface* image, int32_t left, int32_t top,
                             uint8_t alpha, const TMultiParticle& particle) {
  int32_t w = image->GetWidth(), h = image->GetHeight();
  TRect dst{left, top, SaturateInt32(int64_t(left) + w), SaturateInt32(int64_t(top) + h)};
  TRect src{0, 0, w, h};
  if (drawMode_ == TImageWidget::dmCopyRect) {
    // The alpha is scaled by transparentLevel_/256 in int arithmetic: 255 × 255 / 256 gives 254.
    surface->Draw(image, src, blendingMode_, uint8_t(alpha * transparentLevel_ / 256), dst);
  } else if (drawMode_ == TImageWidget::dmFillColor) {
    // The colour is packed as alpha in the top byte, then channels from cells (0, 4), (0, 5) and
    // (0, 6). For this mode, transparentLevel_ is passed separately rather than folded into the
    // alpha. Draw modes other than these two draw nothing here.
    uint32_t color = uint32_t(alpha) << 24 | uint32_t(ClampChannel(Cell(particle, 0, 4))) << 16 |
                     uint32_t(ClampChannel(Cell(particle, 0, 5))) << 8 |
                     ClampChannel(Cell(particle, 0, 6));
    surface->DrawColored(color, image, blendingMode_, transparentLevel_, dst, src);
  }
}

void TParticleType::DrawParticle(ISurface* surface, int32_t x, TMultiParticle* particle,
                                 int32_t y) {
  if (ISurface* image = ImageOf(*particle)) {
    int32_t w = image->GetWidth(), h = image->GetHeight();
    // Cell (0, 7) holds the particle's alpha. x and y shift the whole tree, and the sums are
    // saturated.
    uint8_t alpha = ClampChannel(Cell(*particle, 0, 7));
    int32_t left = SaturateInt32(int64_t(x) + RoundHalfEven(Cell(*particle, 0, 1)) - w / 2);
    int32_t top = SaturateInt32(int64_t(y) + RoundHalfEven(Cell(*particle, 0, 2)) - h / 2);
    if (particleStyle_ == psOrdinary) {
      DrawCopy(surface, image, left, top, alpha, *particle);
    } else if (particleStyle_ == psAfterglow) {
      float dx = Cell(*particle, 0, 8), dy = Cell(*particle, 0, 9);
      // The copy count is the longer axis of the trail times the density in (0, 10). It is capped
      // at kMaxAfterglowCopies, then trimmed by the frame's remaining budget. Example: dx 12, dy
      // -5 and density 0.5 give 6 copies. They sit at x offsets 0, 2, …, 12, with alpha stepping
      // down from full to 0.
      double copies = std::max(std::fabs(dy), std::fabs(dx)) * double(Cell(*particle, 0, 10));
      int32_t g = std::min(RoundHalfEven(copies), kMaxAfterglowCopies);
      if (system_) g = system_->TrailCopies(g);
      int64_t ox = RoundHalfEven(dx), oy = RoundHalfEven(dy);
      // Copy 0 sits on the particle at its alpha; copy g, at the end of the trail, is
      // transparent.
      for (int32_t i = 0; i <= g && g > 0; ++i)
        DrawCopy(surface, image, SaturateInt32(left + ox * i / g), SaturateInt32(top + oy * i / g),
                 uint8_t(alpha * (g - i) / g), *particle);
    }
  }
  // Children are drawn after this particle, so they appear on top of it.
  for (TMultiParticle* child : particle->children) child->type->DrawParticle(surface, x, child, y);
}

// ---------------------------------------------------------------------------------------
// TParticleTypeCollection

void TParticleTypeCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "particle_types";
  itemElementName_ = "particle_type";
  // Loaded items are made as TParticleType and pass through ItemLoaded.
  SetItemClass(ClassOf<TParticleType>());
}

Ref<IParticleType> TParticleTypeCollection::GetByKey(const Variant& key) {
  // Strings are looked up as names. Any other key is taken as an integer position. A non-integer
  // key or a position outside 0..Count-1 gives nothing; for example, key 2 with two types gives
  // nothing.
  if (key.IsString()) return items_->GetAs<IParticleType>(key);
  std::optional<int64_t> index = key.TryInt();
  if (!index || *index < 0 || *index >= Count()) return nullptr;
  return Supports<IParticleType>(items_->GetByIndex(int(*index)));
}

bool TParticleTypeCollection::Add(const Ref<IParticleType>& type) {
  if (!type) return false;
  std::string name = type->GetName();
  // Unnamed types get an automatic key, so any number of them are kept. Only named duplicates are
  // refused.
  if (name.empty()) {
    items_->AddWithAutoKey(Ref<IInterface>(type.get()));
    return true;
  }
  if (items_->Contains(name)) return false;
  items_->Add(Ref<IInterface>(type.get()), name);
  return true;
}

void TParticleTypeCollection::LoadFromXml(const Ref<IHierStorage>& node) {
  // Recorded before the base load so that warnings raised by ItemLoaded during the load name the
  // data file.
  dataFile_ = StorageDataFile(node);
  TStaticCreationPersistItemCollection::LoadFromXml(node);
}

void TParticleTypeCollection::ItemLoaded(const Ref<IInterface>& item) {
  Ref<IParticleType> type = Supports<IParticleType>(item);
  if (type && !Add(type))
    Warn(dataFile_,
         "particle_type \"" + type->GetName() + "\" is there already; the second is dropped");
}

// ---------------------------------------------------------------------------------------
// TMultiParticleSystem

void TMultiParticleSystem::Init() {
  TVisualWidget::Init();
  rootType_ = TAbstractObject::Create<TParticleType>();
  // The root's local images are what GetImages hands to types without pictures of their own.
  rootType_->SetUseLocalImages(true);
}

TMultiParticleSystem::~TMultiParticleSystem() {
  // Particles are freed while the root type still exists. Then the surface is handed back through
  // the root's function.
  FreeRoot();
  ReleaseSurface();
}

const TPropertyTable& TMultiParticleSystem::Properties() {
  using M = TMultiParticleSystem;
  static const TPropertyTable table(
      TVisualWidget::Properties(),
      {
          Attr("width", &M::width_).Int().Always(),
          Attr("height", &M::height_).Int().Always(),
          Prop("delta_step", &M::deltaStep_).Int().Always(),
          Prop("count", &M::ParticleCount),
          Prop<M>("static_images", nullptr,
                  [](M& m, bool value) { m.rootType_->SetStaticImages(value); }),
          Prop("surface", nullptr, &M::SetSurface),
      });
  return table;
}

void TMultiParticleSystem::LoadFromXml(const Ref<IHierStorage>& node) {
  // The old particles go back to the old root type's pools before that type is replaced.
  FreeRoot();
  ReleaseSurface();
  TVisualWidget::LoadFromXml(node);
  capNotice_.SetFile(StorageDataFile(node));
  int32_t left = RoundHalfEven(anchorLeft_), top = RoundHalfEven(anchorTop_);
  // The initial bounds are the anchor plus width and height, saturated. Update replaces them with
  // the particles' actual extent.
  bounds_ = TRect{left, top, SaturateInt32(int64_t(left) + width_),
                  SaturateInt32(int64_t(top) + height_)};
  rootType_ = TAbstractObject::Create<TParticleType>();
  rootType_->LoadFromXml(node);
  // Set after loading, so the root always uses local images whatever the element says.
  rootType_->SetUseLocalImages(true);
}

void TMultiParticleSystem::SaveToXml(const Ref<IHierStorage>& node) {
  TVisualWidget::SaveToXml(node);
  // The root type writes its attributes and children into the system's own element, which is where
  // LoadFromXml reads them.
  rootType_->SaveToXml(node);
  // The root type shares the element and has no type name of its own: without this the
  // element would be saved with an empty "type" and could not be loaded again.
  if (node && !TypeName().empty()) node->SetAttr("type", Variant(TypeName()));
}

void TMultiParticleSystem::Reset() {
  // Particles and the surface are released while the old root's function still exists. Then the
  // old root is detached and replaced. The new root gets no particles until SetOwner.
  FreeRoot();
  ReleaseSurface();
  rootType_->ReleaseOwner();
  rootType_ = TAbstractObject::Create<TParticleType>();
  rootType_->SetUseLocalImages(true);
  stepClock_.Reset();
  TVisualWidget::Reset();
}

void TMultiParticleSystem::SetOwner(IWidgetOwner* owner) {
  FreeRoot();
  TVisualWidget::SetOwner(owner);
  // This binds the root type and its whole tree. It must come before NewRoot, so the root particle
  // is started with bound functions.
  rootType_->SetOwner(this);
  // Binding the function made its cells anew.
  surface_.Store(rootType_->GetFunction().get());
  // If the system is already at its cap, rootParticle_ stays null and nothing is emitted.
  NewRoot();
}

void TMultiParticleSystem::ReleaseOwner() {
  FreeRoot();
  ReleaseSurface();
  rootType_->ReleaseOwner();
  TVisualWidget::ReleaseOwner();
}

void TMultiParticleSystem::Invalidate() {
  TVisualWidget::Invalidate();
  // Static pictures are collected again after the base invalidation.
  rootType_->Prepare();
}

void TMultiParticleSystem::Restart() {
  stepClock_.Reset();
  TVisualWidget::Restart();
}

void TMultiParticleSystem::NewRoot() {
  FreeRoot();
  rootParticle_ = rootType_->NewParticle();
}

void TMultiParticleSystem::FreeRoot() {
  if (rootParticle_) rootType_->FreeParticle(rootParticle_);
  rootParticle_ = nullptr;
  // The counters are zeroed outright once the whole tree is freed, so the caps start fresh for the
  // next root.
  liveParticles_ = 0;
  liveCells_ = 0;
}

bool TMultiParticleSystem::HasRoom(int32_t count, int32_t cells) {
  // Both caps are checked in 64 bits. Example: with one slot left under kMaxLiveParticles, one
  // particle fits and the next is refused. Each refusal goes to capNotice_.
  if (int64_t(liveParticles_) + count <= kMaxLiveParticles &&
      liveCells_ + int64_t(count) * cells <= kMaxLiveCells)
    return true;
  capNotice_.Held(typeName_, name_);
  return false;
}

int32_t TMultiParticleSystem::TrailCopies(int32_t wanted) {
  // The early return for wanted < 1 keeps std::clamp's bounds in order, since 1 ≤ wanted. Each
  // trail gets at least one copy, even when the budget is spent. Example: with 5 left and 8
  // wanted, 5 are granted and 0 remain; the next request for 8 gets 1, and 0 still remain.
  if (wanted < 1) return wanted;
  int32_t granted = std::clamp(copiesLeft_, 1, wanted);
  copiesLeft_ -= std::min(granted, copiesLeft_);
  return granted;
}

void TMultiParticleSystem::ParticlesMade(int32_t count, int32_t cells) {
  liveParticles_ += count;
  liveCells_ += int64_t(count) * cells;
}

void TMultiParticleSystem::ParticlesFreed(int32_t count, int32_t cells) {
  // Both counters are floored at 0, so freeing more than was counted cannot make them negative.
  liveParticles_ = std::max(0, liveParticles_ - count);
  liveCells_ = std::max<int64_t>(0, liveCells_ - int64_t(count) * cells);
}

int32_t TMultiParticleSystem::ParticleCount() {
  // The root particle itself is not counted.
  return rootParticle_ ? rootType_->CountParticles(rootParticle_) : 0;
}

// ---------------------------------------------------------------------------------------
// Properties

void TMultiParticleSystem::SetSurface(const Variant& value) {
  surface_.Set(value, rootType_->GetFunction().get());
}

void TMultiParticleSystem::ReleaseSurface() {
  surface_.Release(rootType_ ? rootType_->GetFunction().get() : nullptr);
}

void TMultiParticleSystem::SetProperty(std::string_view name, const Variant& value) {
  // The base handles the property first. Then numeric values are also passed to the root function
  // as a parameter of the same name. System-only names are excluded, as are clear or interface
  // values. Example: setting "width" to 200 also sets the function's "width" parameter to 200.
  TVisualWidget::SetProperty(name, value);
  Ref<IFunction> function = rootType_->GetFunction();
  if (!function || name == "delta_step" || name == "static_images" || name == "surface") return;
  if (value.IsClear() || value.GetKind() == Variant::Kind::Interface) return;
  if (std::optional<double> number = value.TryDouble())
    function->SetParamValue(std::string(name), float(*number));
}

bool TMultiParticleSystem::ResolveProperty(const std::string& name, const TPropertyRow*& reader,
                                           const TPropertyRow*& writer) {
  bool fixed = TVisualWidget::ResolveProperty(name, reader, writer);
  // Writes must pass SetProperty, which hands them on to the root function too.
  return fixed && !rootType_->GetFunction();
}

// ---------------------------------------------------------------------------------------
// The frame

void TMultiParticleSystem::Step(int32_t dt) {
  // Time is fed to the functions before the particles move, so each move sees this step's running
  // time.
  rootType_->AdvanceTime(dt);
  if (rootParticle_) rootType_->MoveParticle(rootParticle_, dt);
}

void TMultiParticleSystem::Update(int32_t dt) {
  TVisualWidget::Update(dt);
  // Top-level counts are taken before and after the steps to decide whether the frame changed.
  size_t had = rootParticle_ ? rootParticle_->children.size() : 0;
  if (deltaStep_ < 1) {
    // Without a step size, there is exactly one step per update, of length dt, at the widget's
    // current time.
    runningTime_ = currentTime_;
    Step(dt);
  } else {
    // Whole steps of the step clock; a step that starts before 0 does nothing.
    stepClock_.Run(currentTime_, dt, deltaStep_, [this](int64_t start, int64_t end) {
      // Each whole step's end becomes the running time, so the functions see step-aligned times.
      if (start < 0) return;
      runningTime_ = end;
      Step(deltaStep_);
    });
  }
  // Per-frame pictures are collected before the rectangle is measured, because ImageOf sizes the
  // rectangle. Draw releases them in EndDraw.
  rootType_->BeginDraw();
  TRect r{};
  if (!rootParticle_ || !rootType_->GetParticleRect(rootParticle_, r)) r = TRect{};
  // The rectangle is relative to the anchor. Without a root particle or any picture, it collapses
  // to an empty rectangle at the anchor.
  bounds_ = Moved(r, RoundHalfEven(anchorLeft_), RoundHalfEven(anchorTop_));
  size_t now = rootParticle_ ? rootParticle_->children.size() : 0;
  // The frame counts as changed if there were or are top-level particles, so the frame in which
  // the last one vanishes still redraws.
  changed_ = had > 0 || now > 0;
}

void TMultiParticleSystem::Draw(ISurface* surface, int32_t x, int32_t y) {
  // Every live particle is drawn once; the trails share what is left.
  copiesLeft_ = std::max(0, kMaxDrawnCopies - liveParticles_);
  if (surface && rootParticle_) rootType_->DrawParticle(surface, x, rootParticle_, y);
  // Called even when nothing is drawn, so pictures collected in Update are always released.
  rootType_->EndDraw();
}

void TMultiParticleSystem::Notify(int32_t code, const Variant& param) {
  if (code == 1) {
    Ref<IParamCollection> params;
    // A parameter that is not an interface, or one that does not support IParamCollection, leaves
    // params null. EmitChildren then makes one particle of the first child type.
    if (param.GetKind() == Variant::Kind::Interface)
      params = Supports<IParamCollection>(param.RawInterface());
    if (rootParticle_) rootType_->EmitChildren(rootParticle_, params.get());
  } else if (code == 2) {
    // Code 2 frees the whole tree and starts a new root. The bounds collapse to the anchor, and
    // the area is marked for redraw. Other codes are ignored.
    NewRoot();
    bounds_ = Moved(TRect{}, RoundHalfEven(anchorLeft_), RoundHalfEven(anchorTop_));
    SetChanged();
    UpdateDirtyRects(false, false);
  }
}
