// The function-driven particle system.

#include "widgets/ParticleSystemsFunction.h"

#include <algorithm>
#include <cmath>

#include "foundation/Params.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "widgets/ResourceWidgets.h"

namespace {

// A picture index from a cell: Trunc, or nothing for a value that is no number.
bool IndexOf(float value, int32_t& index) {
  // A NaN or infinite cell yields no index, so the truncation never sees it and both callers skip
  // the particle.
  if (!std::isfinite(value)) return false;
  index = TruncSat(value);
  return true;
}

}  // namespace

void TFunctionParticleSystem::Init() {
  TGroupWidget::Init();
  // The space starts out empty rather than null, because Reset and the layout build dereference it
  // without a check.
  paramSpace_ = Ref<IParamSpace>(TAbstractObject::Create<TParamSpace>().get());
}

TFunctionParticleSystem::~TFunctionParticleSystem() = default;

const TPropertyTable& TFunctionParticleSystem::Properties() {
  using F = TFunctionParticleSystem;
  // Built once and shared by every instance. "count" has only a reader, ParticleCount. "widget"
  // and "surface" have only setters, so they can be written but not read.
  static const TPropertyTable table(
      TGroupWidget::Properties(),
      {
          Attr("width", &F::width_).Int().Always(),
          Attr("height", &F::height_).Int().Always(),
          Prop("init_creation_count", &F::initCreationCount_).Int().Always().WriteOnly(),
          Prop("static_images", &F::staticImages_, &F::SetStaticImages).Bool(true).Always(),
          Prop("delta_step", &F::deltaStep_).Int().Always(),
          Prop("drawmode", &F::drawMode_).Enum(TImageWidget::kDrawModes, 1).Always(),
          Prop("blendingmode", &F::blendingMode_)
              .Enum(TImageWidget::kBlendingModes, bmNormal)
              .Always(),
          Prop("count", &F::ParticleCount),
          Prop("widget", nullptr, &F::SetWidgetImage),
          Prop("surface", nullptr, &F::SetSurface),
      });
  return table;
}

// ---------------------------------------------------------------------------------------
// Loading and life

void TFunctionParticleSystem::LoadFromXml(const Ref<IHierStorage>& node) {
  TGroupWidget::LoadFromXml(node);
  capNotice_.SetFile(StorageDataFile(node));
  // The steps run in this order: the particles are returned to the pool, Unbind drops the pointers
  // into the old function's cells, and the held surface is given back through the function whose
  // cell carries its handle. Only then are the space and the function replaced.
  FreeAll();
  functions_.Unbind();
  surface_.Release(particleFunction_.get());
  paramSpace_ = Ref<IParamSpace>(TAbstractObject::Create<TParamSpace>().get());
  if (LoadObjectFromChild(Ref<IInterface>(paramSpace_.get()), node, "paramspace"))
    paramSpace_->SetOwnerSpace(nullptr);
  layout_.Build(paramSpace_.get());
  particleFunction_ = nullptr;
  if (node && node->GetChildCount("function") > 0) {
    // A child that is no function leaves the pointer null, and every emitting path then returns
    // early. Binding waits for SetOwner.
    particleFunction_ = Supports<IFunction>(CreateObjectFromChild(node, "function"));
    if (particleFunction_)
      particleFunction_->SetOwner(nullptr);
    else
      Warn(StorageDataFile(node),
           "function_particle_system \"" + name_ +
               "\": its \"function\" is of no function type; it emits nothing");
  }
}

void TFunctionParticleSystem::SaveToXml(const Ref<IHierStorage>& node) {
  TGroupWidget::SaveToXml(node);
  SaveObjectToChild(Ref<IInterface>(paramSpace_.get()), node, "paramspace");
  if (particleFunction_)
    SaveObjectToChild(Ref<IInterface>(particleFunction_.get()), node, "function");
}

void TFunctionParticleSystem::Reset() {
  // The surface is released and Unbind called while the function still exists. Clearing the layout
  // makes every Slot lookup -1, so all cells read 0 until the next load.
  FreeAll();
  surface_.Release(particleFunction_.get());
  functions_.Unbind();
  if (particleFunction_) particleFunction_->SetOwner(nullptr);
  particleFunction_ = nullptr;
  paramSpace_->ReleaseOwnerSpace();
  paramSpace_->GetParamDefs()->Clear();
  layout_.Clear();
  stepClock_.Reset();
  TGroupWidget::Reset();
}

void TFunctionParticleSystem::SetOwner(IWidgetOwner* owner) {
  TGroupWidget::SetOwner(owner);
  if (particleFunction_) {
    // The functions are bound at each attachment, so Create, Update and their cells are looked up
    // afresh against the function as it stands after this Execute.
    particleFunction_->Execute();
    functions_.Bind(particleFunction_.get(), layout_);
  }
  if (staticImages_) CollectImages();
  // The children stay hidden because they only lend pictures; the system draws every particle
  // itself.
  for (IWidget* child : children_->Widgets()) child->SetVisible(false);
}

void TFunctionParticleSystem::ReleaseOwner() {
  // The particles survive detachment. Only the pictures and the bound cell pointers go.
  ReleaseImages();
  functions_.Unbind();
  // The "surface" stays in its cell: attached again, the system draws with it still.
  TGroupWidget::ReleaseOwner();
}

void TFunctionParticleSystem::Invalidate() {
  TGroupWidget::Invalidate();
  // Without static images every Draw collects the pictures anyway, so only the kept set needs
  // refreshing.
  if (!staticImages_) return;
  ReleaseImages();
  CollectImages();
}

void TFunctionParticleSystem::Restart() {
  // A restart drops the unfinished remainder of a step, so the first step after it is a whole one.
  stepClock_.Reset();
  TGroupWidget::Restart();
}

// ---------------------------------------------------------------------------------------
// Properties

void TFunctionParticleSystem::SetProperty(std::string_view name, const Variant& value) {
  TGroupWidget::SetProperty(name, value);
  if (!particleFunction_) return;
  // Write-only rows outside the XML ("widget", "surface") take pictures and handles, which
  // mean nothing to the function; every other value is also one of its parameters.
  const TPropertyRow* row = Properties().Writer(name);
  // This test matches the write-only rows that lie outside the XML. "init_creation_count" is
  // write-only but saved, so it still reaches the function.
  if (row && !row->CanRead() && !row->InXml()) return;
  if (value.IsClear() || value.GetKind() == Variant::Kind::Interface) return;
  // Only values that read as numbers are forwarded. A text that is no number changes the widget's
  // property alone.
  if (std::optional<double> number = value.TryDouble())
    particleFunction_->SetParamValue(std::string(name), float(*number));
}

bool TFunctionParticleSystem::ResolveProperty(const std::string& name, const TPropertyRow*& reader,
                                              const TPropertyRow*& writer) {
  bool fixed = TGroupWidget::ResolveProperty(name, reader, writer);
  // Writes must pass SetProperty, which hands them on to the function too.
  return fixed && !particleFunction_;
}

void TFunctionParticleSystem::SetStaticImages(bool value) {
  // The images are released under the old flag. Switching on collects at once; setting true while
  // already true re-collects.
  if (staticImages_) ReleaseImages();
  staticImages_ = value;
  if (value) CollectImages();
}

void TFunctionParticleSystem::CollectImages() {
  // The pictures are collected without anchor alignment, one entry per child, so the picture index
  // in cell (0, 3) is the child's position.
  images_.Collect(children_->Widgets());
}

void TFunctionParticleSystem::SetWidgetImage(const Variant& value) {
  // Anything other than a widget interface is ignored. A widget's own picture is then stored
  // exactly as "surface" would store it.
  if (value.GetKind() != Variant::Kind::Interface) return;
  Ref<IWidget> widget = Supports<IWidget>(value.RawInterface());
  if (!widget) return;
  SetSurface(Variant(Ref<IInterface>(widget->GetImage().get())));
}

void TFunctionParticleSystem::SetSurface(const Variant& value) {
  // With no function bound, the surface is still held, but no cell is written.
  surface_.Set(value, particleFunction_.get());
}

// ---------------------------------------------------------------------------------------
// Particles

int32_t TFunctionParticleSystem::Room() const {
  // For example, with 200 slots and no particles, byCount is 25000 and byCells is 4194304 / 200 =
  // 20971, so 20971 more fit. The slot count is at least 1, so an empty layout never divides by
  // zero.
  int64_t byCount = kMaxLiveParticles - ParticleCount();
  int64_t slots = std::max(layout_.SlotCount(), 1);
  int64_t byCells = (kMaxLiveCells - int64_t(ParticleCount()) * slots) / slots;
  return int32_t(std::max<int64_t>(0, std::min(byCount, byCells)));
}

TCellParticle* TFunctionParticleSystem::NewParticle() {
  TCellParticle* particle = pool_.Take();
  // Fill first resets a reused record's cells to the space's current values, and then Create's
  // outputs overwrite column 1.
  layout_.Fill(particle->cells);
  functions_.Start(layout_, particle->cells);
  return particle;
}

void TFunctionParticleSystem::FreeParticle(TCellParticle* particle) {
  pool_.Give(particle);
}

void TFunctionParticleSystem::FreeAll() {
  // Each record goes back to the pool before the list is cleared, so no record is both live and
  // free.
  for (TCellParticle* particle : particles_) FreeParticle(particle);
  particles_.clear();
}

TCellParticle* TFunctionParticleSystem::CreateParticleFromParams(IParamCollection* params) {
  if (!functions_.Create() || !particleFunction_) return nullptr;
  if (Room() < 1) {
    capNotice_.Held(typeName_, name_);
    return nullptr;
  }
  // Total 1 and index 0 present this particle to Create as a batch of one.
  functions_.SetTotalIndex(1);
  functions_.SetIndex(0);
  TCellParticle* particle = NewParticle();
  int count = params ? params->Count() : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IParam> param = params->FindParam(Variant(i));
    if (!param) continue;
    int32_t slot = layout_.SlotOf(paramSpace_.get(), param->GetName());
    std::optional<double> value = param->GetValue().TryDouble();
    // The parameters are applied after Create ran, so a named value overrides Create's output for
    // that cell. Names without a slot, or values that are no number, are skipped.
    if (slot >= 0 && value) particle->cells[size_t(slot)] = float(*value);
  }
  return particle;
}

void TFunctionParticleSystem::CreateParticles(int32_t n) {
  if (!functions_.Create() || !particleFunction_) return;
  if (n > Room()) {
    // A batch is cut to the room left, and the notice is given once.
    n = Room();
    capNotice_.Held(typeName_, name_);
  }
  if (n < 1) return;
  functions_.SetTotalIndex(float(n));
  for (int32_t i = 0; i < n; ++i) {
    functions_.SetIndex(float(i));
    TCellParticle* particle = NewParticle();
    // A zero-length move fills column 0 (position, picture, colour) before the particle is ever
    // drawn or tested for death.
    MoveParticle(particle, 0);
    particles_.push_back(particle);
  }
}

void TFunctionParticleSystem::MoveParticle(TCellParticle* particle, int32_t dt) {
  functions_.Move(layout_, particle->cells, dt);
}

void TFunctionParticleSystem::RemoveDead() {
  // With fewer than two rows in column 0, no particle is ever removed.
  if (layout_.RowCount(0) < 2) return;
  auto dead = [this](TCellParticle* particle) {
    // A NaN in (0, 0) is not > 0, so such a particle lives on. The predicate frees the record
    // itself, relying on remove_if testing each element once.
    if (!(Cell(*particle, 0, 0) > 0)) return false;
    FreeParticle(particle);
    return true;
  };
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), dead), particles_.end());
}

int64_t TFunctionParticleSystem::RunningTime() const {
  // With "delta_step", the time lags "currenttime" by the remainder of the unfinished step.
  return deltaStep_ < 1 ? int64_t(currentTime_) : stepClock_.Time(currentTime_);
}

void TFunctionParticleSystem::SetTimeInput(int64_t time) {
  if (particleFunction_) particleFunction_->SetInput(0, float(time));
}

void TFunctionParticleSystem::Emit(int32_t dt) {
  if (!functions_.Create() || !particleFunction_) return;
  // The moves before may have left a particle's age in a cell the time shares.
  SetTimeInput(RunningTime());
  functions_.Create()->Execute();
  // The fraction below one carries over. For example, at 30 a second, a 50 ms batch gives 1.5: one
  // particle now, and 0.5 kept so the next 50 ms gives two.
  CreateParticles(WholeParticles(countFraction_, functions_.Count(), dt));
}

// ---------------------------------------------------------------------------------------
// The frame

void TFunctionParticleSystem::Update(int32_t dt) {
  TGroupWidget::Update(dt);
  int32_t had = ParticleCount();
  SetTimeInput(currentTime_);
  // The initial burst waits until the clock is no longer negative, then fires once.
  if (initCreationCount_ > 0 && currentTime_ >= 0) {
    CreateParticles(initCreationCount_);
    initCreationCount_ = 0;
  }
  // The existing particles move before emission, so particles born this frame are not also aged by
  // this frame's dt.
  for (TCellParticle* particle : particles_) MoveParticle(particle, dt);
  if (deltaStep_ < 1) {
    Emit(dt);
  } else {
    // Emission in whole steps of the step clock; a step ending before 0 emits nothing.
    stepClock_.Run(currentTime_, dt, deltaStep_, [this](int64_t, int64_t end) {
      // With a step of 20 and a 50 ms frame from remainder 0, two steps end at now - 30 and now -
      // 10, and the remainder becomes 10. A step ending before 20 emits only for its part after 0.
      if (end >= 0) Emit(int32_t(std::min<int64_t>(end, deltaStep_)));
    });
  }
  RemoveDead();
  ComputeBounds();
  // A frame that has just emptied the system still counts as changed, so its last pictures are
  // cleared.
  changed_ = had > 0 || ParticleCount() > 0;
}

void TFunctionParticleSystem::ComputeBounds() {
  TRect r{-1, -1, -1, -1};
  bool any = false;
  for (TCellParticle* particle : particles_) {
    int32_t index = 0;
    if (!IndexOf(Cell(*particle, 0, 3), index)) continue;
    IWidget* child = children_->WidgetAt(index);
    if (!child) continue;
    int32_t w = child->GetWidth(), h = child->GetHeight();
    // The extent uses the child's size, centred by integer halves: a width of 5 spans centre - 2
    // to centre + 3.
    int64_t left = int64_t(RoundHalfEven(Cell(*particle, 0, 1))) - w / 2;
    int64_t top = int64_t(RoundHalfEven(Cell(*particle, 0, 2))) - h / 2;
    TRect one{SaturateInt32(left), SaturateInt32(top), SaturateInt32(left + w),
              SaturateInt32(top + h)};
    if (any)
      UnionRects(r, one, r);
    else
      r = one;
    any = true;
  }
  // With no particles, r stays at -1s, and the bounds become a zero-size rectangle one pixel above
  // and left of the position.
  int64_t ax = RoundHalfEven(GetLeft()), ay = RoundHalfEven(GetTop());
  bounds_ = TRect{SaturateInt32(r.Left + ax), SaturateInt32(r.Top + ay),
                  SaturateInt32(r.Right + ax), SaturateInt32(r.Bottom + ay)};
}

void TFunctionParticleSystem::Notify(int32_t code, const Variant& param) {
  if (code == 1) {
    Ref<IParamCollection> params;
    // A value that is no collection leaves params null, and the particle comes from Create alone.
    if (param.GetKind() == Variant::Kind::Interface)
      params = Supports<IParamCollection>(param.RawInterface());
    if (TCellParticle* particle = CreateParticleFromParams(params.get())) {
      MoveParticle(particle, 0);
      particles_.push_back(particle);
    }
  } else if (code == 2) {
    // Code 2 frees every particle, then shrinks the bounds and marks the old area dirty so the
    // particles disappear. Any other code is ignored.
    FreeAll();
    ComputeBounds();
    SetChanged();
    UpdateDirtyRects(false, false);
  }
}

void TFunctionParticleSystem::BeginDraw() {
  // Pictures that are not static are collected for each draw and dropped after it, and their kept
  // surfaces are reused.
  if (!staticImages_) CollectImages();
}

void TFunctionParticleSystem::EndDraw() {
  if (!staticImages_) ReleaseImages();
}

void TFunctionParticleSystem::Draw(ISurface* surface, int32_t x, int32_t y) {
  if (!surface) return;
  BeginDraw();
  for (TCellParticle* particle : particles_) DrawParticle(surface, x, particle, y);
  EndDraw();
}

void TFunctionParticleSystem::DrawParticle(ISurface* surface, int32_t x, TCellParticle* particle,
                                           int32_t y) {
  int32_t index = 0;
  if (!IndexOf(Cell(*particle, 0, 3), index)) return;
  ISurface* image = images_.At(index);
  if (!image) return;
  int32_t w = image->GetWidth(), h = image->GetHeight();
  // The picture is centred on the particle the same way ComputeBounds centres the child.
  int32_t left = SaturateInt32(int64_t(x) - w / 2 + RoundHalfEven(Cell(*particle, 0, 1)));
  int32_t top = SaturateInt32(int64_t(y) + RoundHalfEven(Cell(*particle, 0, 2)) - h / 2);
  TRect dst{left, top, SaturateInt32(int64_t(left) + w), SaturateInt32(int64_t(top) + h)};
  TRect src{0, 0, w, h};
  uint8_t alpha = ClampChannel(Cell(*particle, 0, 7));
  if (drawMode_ == TImageWidget::dmCopyRect) {
    // The particle's alpha is scaled by the widget's level: alpha 255 at level 128 gives 127.
    surface->Draw(image, src, blendingMode_, uint8_t(alpha * transparentLevel_ / 256), dst);
  } else if (drawMode_ == TImageWidget::dmFillColor) {
    // The colour is packed as alpha, red, green, blue from cells 7, 4, 5, 6, each rounded and held
    // to 0..255. Draw modes other than these two draw nothing.
    uint32_t color = uint32_t(alpha) << 24 | uint32_t(ClampChannel(Cell(*particle, 0, 4))) << 16 |
                     uint32_t(ClampChannel(Cell(*particle, 0, 5))) << 8 |
                     ClampChannel(Cell(*particle, 0, 6));
    surface->DrawColored(color, image, blendingMode_, transparentLevel_, dst, src);
  }
}
