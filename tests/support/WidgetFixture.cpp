/*
 * Gives widget tests a fake window, recording doubles and a fixture that wires them together.
 * FakeWindow holds one root widget and routes mouse, keys, capture, focus, dirty rectangles and
 * sounds to it, recording widget events and dirty rects for tests to read. TestBoxWidget,
 * TestFunction and the test sounds record what they are given. WidgetFixture registers the test
 * classes once per process, connects a FakeEngine, the window and a FakeScreenOwner, loads widgets
 * from XML text, and runs frames or renders into surfaces.
 */
#include "tests/support/WidgetFixture.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/CheckedMath.h"
#include "foundation/XMLStorage.h"
#include "shell/ShellRegistration.h"

// ---------------------------------------------------------------------------------------
// FakeWindow

void FakeWindow::SetRoot(const Ref<IWidget>& widget) {
  // The old root's owner is released first, so a replaced root no longer points at this window.
  if (root) root->ReleaseOwner();
  root = widget;
  if (root) root->SetOwner(this);
}

Ref<IWidget> FakeWindow::FindWidget(std::string_view path) {
  return root ? root->FindWidget(path) : nullptr;
}

Ref<ISound> FakeWindow::FindSound(const std::string& name) {
  return gameSounds ? gameSounds->FindSound(Variant(name)) : nullptr;
}

void FakeWindow::AddDirtyRect(const TRect& rect) {
  dirtyRects.push_back(rect);
  if (engine) engine->RedrawRect(rect);
}

void FakeWindow::SetCapture(const Ref<IWidget>& widget) {
  // The old widget is told it lost capture even when the same widget is set again. The new widget
  // gets no call.
  if (capture) capture->OnLoseCapture();
  capture = widget;
}

void FakeWindow::ReleaseCapture() {
  if (capture) capture->OnLoseCapture();
  capture = nullptr;
}

void FakeWindow::SetFocus(const Ref<IWidget>& widget) {
  // Setting the focused widget again gives it OnKillFocus and then OnSetFocus.
  if (focus) focus->OnKillFocus();
  focus = widget;
  if (focus) focus->OnSetFocus();
}

void FakeWindow::ClearFocus() {
  if (focus) focus->OnKillFocus();
  focus = nullptr;
}

Ref<IWidgetCollection> FakeWindow::GetChildren() {
  return root ? root->GetChildren() : nullptr;
}

void FakeWindow::ResetInput() {
  // Unlike ReleaseCapture and ClearFocus, this drops capture and focus without notifying either
  // widget.
  capture = nullptr;
  focus = nullptr;
  if (root) root->Invalidate();
}

Ref<IWidget> FakeWindow::WidgetAtPos(const TPoint& point) {
  return root ? root->WidgetAtPos(point) : nullptr;
}

void FakeWindow::PlaySound(const std::string& name) {
  if (root) root->PlaySound(name);
}

void FakeWindow::StopSound(const std::string& name) {
  if (!root || !engine) return;
  if (Ref<ISoundCollection> sounds = root->GetSounds())
    if (Ref<ISound> sound = sounds->FindSound(Variant(name))) engine->StopSound(sound);
}

void FakeWindow::OnWidgetEvent(IWidget* sender, int32_t code, int32_t param) {
  // A null sender is recorded with an empty name.
  events.push_back({sender ? sender->GetName() : std::string(), code, param});
}

bool FakeWindow::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  // A captured widget gets every mouse message, whatever the point and whether or not it is a
  // mouse stop.
  if (capture) return Ref<IWidget>(capture)->HandleMouse(message, point, keys);
  Ref<IWidget> hit = WidgetAtPos(point);
  // A hit widget that is not a mouse stop is not called, and the message counts as unhandled.
  return hit && hit->IsMouseStop() && hit->HandleMouse(message, point, keys);
}

bool FakeWindow::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  return focus && Ref<IWidget>(focus)->HandleKey(message, keyCode, keyData);
}

void FakeWindow::Update(int32_t dt) {
  if (root) root->Process(dt);
}

void FakeWindow::Draw(ISurface* surface, int32_t x, int32_t y) {
  if (root) DrawChildAt(root.get(), surface, x, y);
}

bool FakeWindow::UpdateDirtyRects() {
  if (root) root->UpdateDirtyRects(false, false);
  // Reports true whether or not there is a root.
  return true;
}

// ---------------------------------------------------------------------------------------
// Test doubles

void TestBoxWidget::Update(int32_t dt) {
  TSingleWidget::Update(dt);
  ++updates;
  lastDt = dt;
}

void TestBoxWidget::Draw(ISurface* surface, int32_t x, int32_t y) {
  drawnAt.push_back({x, y});
  // Only the surface's pixels: a box far out of it may reach past 32 bits.
  int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  int64_t right = std::min<int64_t>(int64_t(x) + width_, surface->GetWidth());
  int64_t bottom = std::min<int64_t>(int64_t(y) + height_, surface->GetHeight());
  for (int64_t j = top; j < bottom; ++j)
    for (int64_t i = left; i < right; ++i) surface->SetPixel(int32_t(i), int32_t(j), color);
}

bool TestBoxWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t) {
  mouseMessages.push_back(message);
  mousePoints.push_back(point);
  // Answers with the "handles" attribute, false by default, so the window reports the message
  // unhandled.
  return handles;
}

const TPropertyTable& TestBoxWidget::Properties() {
  using B = TestBoxWidget;
  // Built once and layered over TSingleWidget's properties. "refusing" reads as 0 and its setter
  // throws, so tests can exercise a failing property set.
  static const TPropertyTable table(TSingleWidget::Properties(),
                                    {
                                        Prop("color", &B::color).Hex(0xFFFFFFFF).Redraws(),
                                        Prop("caption", &B::caption).Str(),
                                        Attr("handles", &B::handles).Bool(false),
                                        Prop<B>(
                                            "refusing", [](B&) { return int32_t(0); }, &B::Refuse),
                                    });
  return table;
}

void TestBoxWidget::Refuse(int32_t) {
  throw std::invalid_argument("refused");
}

void TestFunction::SetInput(int32_t, float value) {
  // Checked before storing, so a failing SetInput leaves input unchanged.
  if (fails) throw std::out_of_range("no such input");
  input = value;
}

void TestFunction::SetOutput(int32_t, float value) {
  output = value;
  pushedOutputs.push_back(value);
}

void TestFunction::Calculate() {
  ++calculates;
  // With input 2, scale 1.5 and offset 1, output is 4.
  output = float(input * scale + offset);
}

const TPropertyTable& TestFunction::Properties() {
  using F = TestFunction;
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr("output", &F::outputName).Str(),
                                        Attr("input", &F::inputName).Str(),
                                        Attr("scale", &F::scale).Float(1.0),
                                        Attr("offset", &F::offset).Float(0.0),
                                        Attr("fails", &F::fails).Bool(false),
                                    });
  return table;
}

void TestSound::Init() {
  TPropertyObject::Init();
  // Set after the base Init, so this name is the one kept.
  elementName_ = "sound";
}

const TPropertyTable& TestSound::Properties() {
  using S = TestSound;
  static const TPropertyTable table(TPropertyObject::Properties(),
                                    {
                                        Attr("resourcename", &S::resource).Str(),
                                        Attr("volume", &S::volume).Int(-1),
                                        Attr("pan", &S::pan).Int(-101),
                                    });
  return table;
}

void TestSoundCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "sounds";
  itemElementName_ = "sound";
  // Sounds loaded from XML are made as TestSound.
  SetItemClass(ClassOf<TestSound>());
}

Ref<ISound> TestSoundCollection::FindSound(const Variant& address) {
  return items_->GetAs<ISound>(address);
}

void TestSoundCollection::AddSound(const std::string& name, const std::string& resource) {
  Ref<TestSound> sound = TAbstractObject::Create<TestSound>();
  sound->SetName(name);
  sound->resource = resource;
  items_->Add(sound, name);
}

void TestSoundCollection::ItemLoaded(const Ref<IInterface>& item) {
  // Items are keyed by their own names; an item without ISound is not added.
  if (Ref<ISound> sound = Supports<ISound>(item)) items_->Add(sound, sound->GetName());
}

void RegisterWidgetTestClasses() {
  // Later calls return at once for the rest of the process.
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterFoundationClasses();
  RegisterShellClasses();
  RegisterClassName<TestBoxWidget>("test_box");
  RegisterClassName<TestFunction>("test_function");
  // Every sound collection made after this is a TestSoundCollection.
  SetSoundCollectionMaker([]() -> Ref<ISoundCollection> {
    return Ref<ISoundCollection>(TAbstractObject::Create<TestSoundCollection>().get());
  });
}

// ---------------------------------------------------------------------------------------
// WidgetFixture

WidgetFixture::WidgetFixture() {
  RegisterWidgetTestClasses();
  // The window and screen owner keep raw pointers to the engine; the fixture's Ref keeps it alive.
  engine = Ref<FakeEngine>(new FakeEngine());
  window = TAbstractObject::Create<FakeWindow>();
  window->SetName("screen");
  window->engine = engine.get();
  screens = TAbstractObject::Create<FakeScreenOwner>();
  screens->engine = engine.get();
  window->screenOwner = screens.get();
}

WidgetFixture::~WidgetFixture() {
  // The root is detached, and capture and focus are dropped without notifying the widgets.
  window->SetRoot(nullptr);
  window->capture = nullptr;
  window->focus = nullptr;
}

Ref<IWidget> WidgetFixture::Load(const std::string& xml) {
  Ref<IHierStorageRoot> storage = LoadXmlStorageFromText(xml);
  Ref<IWidget> widget = Supports<IWidget>(CreateObjectFromXml(Ref<IHierStorage>(storage.get())));
  // A failed load marks the test failed but goes on, returning null.
  EXPECT_TRUE(widget) << "no widget from " << xml;
  return widget;
}

Ref<IWidget> WidgetFixture::Show(const std::string& xml) {
  Ref<IWidget> widget = Load(xml);
  window->SetRoot(widget);
  return widget;
}

void WidgetFixture::DirtyPass() {
  // Both record lists are cleared first, so afterwards they hold only this pass's rects.
  window->dirtyRects.clear();
  engine->redrawRects.clear();
  if (window->root) window->root->UpdateDirtyRects(false, false);
}

void WidgetFixture::Frame(int32_t dt) {
  // A paused root is not processed, but its dirty pass still runs.
  if (window->root && !window->root->IsPaused()) window->root->Process(dt);
  DirtyPass();
}

TSurfacePtr WidgetFixture::NewSurface(int32_t width, int32_t height, uint32_t fill) {
  TSurfacePtr surface(new TSurface());
  surface->SetSize(width, height);
  surface->SetHasAlpha(true);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) surface->SetPixel(x, y, fill);
  return surface;
}

TSurfacePtr WidgetFixture::Render(int32_t width, int32_t height, uint32_t background) {
  TSurfacePtr frame = NewSurface(width, height, background);
  // The root is drawn at its anchor rounded half to even: 2.5 gives 2, 3.5 gives 4.
  if (IWidget* root = window->root.get())
    root->Draw(frame.get(), RoundHalfEven(root->GetAnchorLeft()),
               RoundHalfEven(root->GetAnchorTop()));
  return frame;
}

TestBoxWidget* WidgetFixture::Box(const Ref<IWidget>& widget) {
  // Null, with a test failure, when the widget is not a test_box.
  auto* box = dynamic_cast<TestBoxWidget*>(widget.get());
  EXPECT_TRUE(box) << "not a test_box";
  return box;
}
