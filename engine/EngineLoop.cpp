// The engine's set-up, loop step, window events and shut-down.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/EngineRoutines.h"
#include "engine/EngineSoundManager.h"
#include "foundation/CheckedMath.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/Exceptions.h"
#include "foundation/Random.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "platform/LargeBlock.h"
#include "platform/Png.h"
#include "platform/ProgramResources.h"

// Builds the engine's own collections, sound manager and surface before any platform exists. The
// cursor starts wanted and counted as shown once, and resetPending_ starts set with no valid mode.
void TEngine::Init() {
  TAbstractObject::Init();
  resetPending_ = true;
  modeOk_ = false;
  resources_ = TAbstractObject::Create<TResourceCollection>();
  options_ = Ref<IParamCollection>(TAbstractObject::Create<TParamCollection>().get());
  soundManager_ = CreateSoundManager();
  surface_ = TAbstractObject::Create<TSurface>();
  cursorOutsideClient_ = false;
  cursorWanted_ = true;
  cursorShowCount_ = 1;
  repaintPending_ = false;
  // Until the first mode is set, the frame is the design size: nothing divides by an
  // empty rectangle.
  screenWidth_ = uint32_t(std::max(DesignWidth, 1));
  screenHeight_ = uint32_t(std::max(DesignHeight, 1));
  // With a design size of 0 by 0, the max calls above give a 1 by 1 frame, so frameRect_,
  // destRect_ and the destination size are never empty.
  frameRect_ = destRect_ = TRect{0, 0, int32_t(screenWidth_), int32_t(screenHeight_)};
  destWidth_ = int32_t(screenWidth_);
  destHeight_ = int32_t(screenHeight_);
  dirty_.reserve(64);
}

// The shell is cleared only while it is still this platform's, so a shell set by something else
// stays. The game goes first, while what it may use still exists. Audio goes after the sound
// manager, which InitSound handed a raw pointer to it.
TEngine::~TEngine() {
  if (platform_ && GetCurrentShell() == &platform_->GetShell()) SetCurrentShell(nullptr);
  game_.reset();
  surface_.reset();
  soundManager_.reset();
  resources_.reset();
  options_.reset();
  audio_.reset();
}

// Injected before Initialize, this platform replaces the one CreateMainWindow would otherwise
// make; UseSoundManager and UseAudio work the same way for InitSound.
void TEngine::UsePlatform(std::unique_ptr<platform::Platform> platform) {
  platform_ = std::move(platform);
}

void TEngine::UseSoundManager(Ref<ISoundManager> manager) {
  soundManager_ = std::move(manager);
}

void TEngine::UseAudio(std::unique_ptr<IAudio> audio) {
  audio_ = std::move(audio);
}

// Empty when there is no platform, no script runner, or a runner that has not failed.
std::string TEngine::ScriptFailure() const {
  platform::ScriptRunner* script = platform_ ? platform_->Script() : nullptr;
  return script && script->Failed() ? script->Failure() : std::string();
}

// ---------------------------------------------------------------------------------------
// Set-up

bool TEngine::Initialize(const std::string& gameFileName) {
  destWidth_ = DesignWidth;
  destHeight_ = DesignHeight;
  failure_.clear();
  std::string folder = ::GetProgramFolder();
  // An empty folder skips the change of directory; a failed one is recorded and stops the set-up
  // before a window is made.
  if (!folder.empty() && chdir(folder.c_str()) != 0) {
    // The data paths are relative to the program folder; going on would find nothing.
    failure_ = "cannot enter the program folder " + folder;
  }
  Randomize();
  LoadDefaultOptions();
  // The && skips making the window once a failure is already recorded.
  bool ok = failure_.empty() && CreateMainWindow();
  if (ok) {
    ReadDisplayFormat();
    SetCaption();
    SetWindowIcon();
    // InitSound's result is ignored: a game without working sound still loads.
    InitSound();
    ok = LoadGame(gameFileName);
  }
  // Cleared on both outcomes, so a later Run starts its loop.
  terminated_ = false;
  // On failure, Finalize releases whatever part of the set-up succeeded.
  if (!ok) Finalize();
  return ok;
}

void TEngine::LoadDefaultOptions() {
  options_->SetValue("ScreenWidth", Variant(DesignWidth));
  options_->SetValue("ScreenHeight", Variant(DesignHeight));
  options_->SetValue("ScreenBPP", Variant("0"));
  options_->SetValue("FullScreenMode", Variant("no"));
  options_->SetValue("WideScreenMode", Variant("system"));
  options_->SetValue("IsAvailableWideScreenMode", Variant("yes"));
  options_->SetValue("ForceWideScreenMode", Variant("no"));
  options_->SetValue("CustomAspectRatio", Variant("0"));
  options_->SetValue("ApplicationCaption", Variant(DefaultApplicationCaption));
  options_->SetValue("SoundVolume", Variant(70));
  options_->SetValue("MusicVolume", Variant(30));
  // These two go through SetOption, which also forwards volume changes. SetFocused(true) makes the
  // engine active and restarts the frame clock unless it is already focused.
  SetOption("ShowFPS", Variant("no"));
  SetOption("ShowRects", Variant("yes"));
  SetFocused(true);
}

bool TEngine::CreateMainWindow() {
  if (!platform_) {
    std::string error;
    // Only made when UsePlatform supplied none; its error text becomes failure_.
    platform_ = platform::CreatePlatform(error);
    if (!platform_) {
      failure_ = error;
      return false;
    }
  }
  // The window, video and clock belong to platform_ and are valid only while it exists.
  window_ = &platform_->GetWindow();
  video_ = &platform_->GetVideo();
  clock_ = &platform_->GetClock();
  SetCurrentShell(&platform_->GetShell());
  if (!window_->Create(WindowDoubleClicks)) {
    failure_ = "cannot create the game's window";
    return false;
  }
  return true;
}

void TEngine::DestroyMainWindow() {
  if (window_) window_->Destroy();
}

bool TEngine::SetCaption() {
  if (!window_) return false;
  window_->SetCaption(GetOption("ApplicationCaption").ToString());
  return true;
}

void TEngine::SetWindowIcon() {
  std::optional<ProgramResource> icon = FindProgramResource("MAINICON");
  if (!window_ || !icon) return;
  platform::PngImage image;
  std::string error;
  // A missing icon or window is skipped silently. An icon that does not decode is reported, and
  // the window keeps its own icon.
  if (!platform::DecodePng(icon->data, icon->size, "res:MAINICON", image, error)) {
    Warn("res:MAINICON", "not the window's icon (" + error + ")");
    return;
  }
  window_->SetIcon(image.pixels.data(), image.width, image.height);
}

bool TEngine::InitSound() {
  if (!soundManager_) return false;
  if (!audio_) {
    bool headless = platform_ && platform_->Kind() == platform::BackendKind::Headless;
    // A headless platform gets the "null" audio back end and any other gets "sdl", unless UseAudio
    // supplied one.
    audio_ = CreateAudio(headless ? "null" : "sdl");
  }
  soundManager_->SetEngine(this);
  soundManager_->SetAudio(audio_.get());
  if (!soundManager_->Init()) return false;
  // The fallbacks of 30 and 70 match the defaults written by LoadDefaultOptions.
  soundManager_->SetMusicVolume(options_->GetValue("MusicVolume", Variant(30)));
  soundManager_->SetSoundVolume(options_->GetValue("SoundVolume", Variant(70)));
  return true;
}

bool TEngine::LoadGame(const std::string& gameFileName) {
  bool ok = false;
  try {
    std::string problem;
    std::string text = ReadTextFile(gameFileName, FileKeys().engine, problem);
    // A non-empty problem means the file is not the keyed hexadecimal text ReadTextFile expects.
    // It is checked before emptiness, so a bad file reports its actual problem.
    if (!problem.empty()) {
      failure_ = "the game file " + gameFileName + " is not hexadecimal text: " + problem;
    } else if (text.empty()) {
      failure_ = "the game file " + gameFileName + " is missing or empty";
    } else if (Ref<IHierStorageRoot> storage = LoadXmlStorageFromText(text, gameFileName);
               storage && storage->GetName().empty() && !XmlTextProblem(text).empty()) {
      failure_ = "the game file " + gameFileName + " cannot be read: " + XmlTextProblem(text);
    } else if (storage) {
      std::string type = ReadXmlStr(storage, "type");
      Ref<INamedObject> object = CreateNamedObject(type, ReadXmlStr(storage, "name"));
      // The type name must create an object that supports IGame; anything else is rejected by
      // naming the type.
      if (Ref<IGame> game = Supports<IGame>(object)) {
        game_ = game;
        if (Ref<IPersistObject> persist = Supports<IPersistObject>(game)) {
          // Stored properties are loaded before Initialize, so the game starts from the file's
          // values.
          persist->LoadFromStorage(storage);
        }
        game_->Initialize(Ref<IEngine>(this));
        ok = true;
      } else {
        failure_ = "the game file " + gameFileName + " names no known game type (\"" + type + "\")";
      }
    } else {
      failure_ = "the game file " + gameFileName + " holds no document";
    }
  } catch (const std::exception& error) {
    failure_ = "the game file " + gameFileName + " cannot be read: " + ErrorText(error);
    ok = false;
  }
  // Runs after success and after every caught failure.
  ClearXmlStorageRegistry();
  return ok;
}

// ---------------------------------------------------------------------------------------
// The loop

void TEngine::Run() {
  // Errors end the loop, leave their text in failure_, and Run returns normally.
  try {
    StartRunning();
    while (!terminated_) ProcessStep();
  } catch (const std::exception& error) {
    failure_ = std::string("stopped by an error: ") + error.what();
  } catch (...) {
    failure_ = "stopped by an unknown error";
  }
}

void TEngine::StartRunning() {
  running_ = true;
  SetActive(true);
  // SetActive has just restarted the frame clock; ApplyOptions reads the video options and
  // caption.
  ApplyOptions();
}

// Each step handles one pending event instead of drawing, so queued events drain before the next
// frame. An inactive engine blocks until an event arrives.
void TEngine::ProcessStep() {
  if (!window_) {
    terminated_ = true;
    return;
  }
  // Once the game is ending, a step nested in a loading (and the loop's own) has nothing
  // to wait for: a minimised window would wait there until something else came.
  if (terminated_) return;
  platform::Event event;
  if (window_->PollEvent(event)) {
    Dispatch(event);
    return;
  }
  if (!active_) {
    if (window_->WaitEvent(event)) Dispatch(event);
    return;
  }
  if (focused_) {
    // Unsigned: once the interval has passed the difference wraps far above it.
    uint32_t wait = uint32_t(FrameInterval) - (Now() - lastTime_);
    if (wait > 0 && wait <= FrameInterval) clock_->Sleep(wait);
  } else {
    clock_->Sleep(FrameInterval);
    // Unfocused, the step sleeps a full interval; in full screen it then draws nothing.
    if (fullScreen_) return;
  }
  uint32_t now = Now();
  // Capped so that a long stall reaches the sound manager and the game as at most MaxFrameStep.
  uint32_t elapsed = std::min<uint32_t>(now - lastTime_, MaxFrameStep);
  lastTime_ = now;
  // Taken before the sound update, so the measured work includes sound and Frame.
  const int64_t begun = ThreadMicroseconds();
  if (soundManager_) soundManager_->Update(int32_t(elapsed));
  Frame(elapsed);
  UseSpareTime(begun);
}

// Measures this thread's processor time, not wall time: 2 s and 500000 ns give 2000500.
int64_t TEngine::ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void TEngine::UseSpareTime(int64_t frameBegun) {
  // A step of the reserve clears two megabytes, about a millisecond; frames that decode
  // a picture or open a level take up to ten. The frame's own work is measured in the
  // processor time it took, which a busy machine does not stretch.
  constexpr int64_t kSpareAfterMicroseconds = 4000;
  // The reserve is topped up toward 48 MiB (50331648 bytes), 2 MiB per frame, and only after
  // frames that used under 4 ms.
  constexpr size_t kReserveTarget = size_t(48) << 20;
  constexpr size_t kReserveStep = size_t(2) << 20;
  if (ThreadMicroseconds() - frameBegun < kSpareAfterMicroseconds)
    platform::TopUpLargeBlockReserve(kReserveTarget, kReserveStep);
}

void TEngine::Frame(uint32_t elapsed) {
  // Held for the frame: the game may be let go (Finalize) from inside its own calls.
  Ref<IGame> game = game_;
  // A false PrepareFrame skips the whole frame, including the script step.
  if (!game || !PrepareFrame()) return;
  Update(int32_t(elapsed));
  // The game draws only when RedrawRect added a region since the last EndFrame.
  if (repaintPending_) game->Draw(surface_.get(), shiftX_, shiftY_);
  Present();
  EndFrame();
  // The script advances once per drawn frame, after presentation.
  if (platform::ScriptRunner* script = platform_->Script()) script->Step(*this);
}

void TEngine::Update(int32_t elapsedMs) {
  Ref<IGame> game = game_;
  if (!game) return;
  game->Update(elapsedMs);
  // After each update the game is asked to invalidate all of itself.
  game->InvalidateAll();
}

void TEngine::RedrawRect(const TRect& rect) {
  TRect r = rect;
  // In wide mode the game rectangle is moved by the picture's shift, saturating so coordinates
  // near the int32 limits cannot overflow. A shift of 80 moves {0,0,10,10} to {80,0,90,10}.
  if (wide_) {
    r = TRect{SaturateInt32(int64_t(r.Left) + shiftX_), SaturateInt32(int64_t(r.Top) + shiftY_),
              SaturateInt32(int64_t(r.Right) + shiftX_),
              SaturateInt32(int64_t(r.Bottom) + shiftY_)};
  }
  // Rectangles wholly outside the frame are dropped. The rest are clipped: on an 800 by 600 frame,
  // {-10,50,100,700} becomes {0,50,100,600}.
  if (r.Left > frameRect_.Right || r.Top > frameRect_.Bottom || r.Right <= 0 || r.Bottom <= 0) {
    return;
  }
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, frameRect_.Right);
  r.Bottom = std::min(r.Bottom, frameRect_.Bottom);
  // A rectangle clipped to nothing, such as one starting at the frame's right edge, adds no
  // region.
  if (r.Left >= r.Right || r.Top >= r.Bottom) return;
  surface_->AddRegionRect(r);
  repaintPending_ = true;
}

void TEngine::EndFrame() {
  // The region is cleared after presentation, so each frame starts with no invalidated area.
  surface_->ClearRegion();
  repaintPending_ = false;
}

// ---------------------------------------------------------------------------------------
// Events

void TEngine::Dispatch(const platform::Event& event) {
  using platform::EventType;
  switch (event.type) {
    case EventType::Quit:
      terminated_ = true;
      break;
    case EventType::CloseRequest:
      HandleCloseRequest();
      break;
    case EventType::FocusGained:
      SetFocused(true);
      break;
    case EventType::FocusLost:
      SetFocused(false);
      break;
    case EventType::Minimised:
      SetActive(false);
      break;
    case EventType::Restored:
      // A full-screen window that is restored while unfocused stays inactive.
      SetActive(focused_ || !fullScreen_);
      break;
    case EventType::VideoReset:
      resetPending_ = true;
      // Restarting the clock keeps the time lost in the reset out of the next frame's elapsed
      // time.
      lastTime_ = Now();
      break;
    case EventType::Key:
      // Only a character whose key data is exactly the Alt bit is sent the Alt way.
      if (event.message == input::kChar && event.keyData == input::kAltBit) {
        HandleAltMenuKey(event);
      } else {
        HandleKey(event);
      }
      break;
    case EventType::Mouse:
      HandleMouse(event);
      break;
  }
}

// The player's request to close the window is the game's to grant.
void TEngine::HandleCloseRequest() {
  Ref<IGame> game = game_;
  if (game && !game->CanClose()) return;
  // terminated_ is set only when the posted Quit event is dispatched. Until then, an inactive
  // engine waits on events.
  window_->PostQuit();
  active_ = false;
}

void TEngine::HandleKey(const platform::Event& event) {
  Ref<IGame> game = game_;
  // The game sees keys only while the engine is active; keys it leaves unhandled go to the message
  // handler.
  if (active_ && game && game->HandleKey(event.message, event.key, event.keyData)) return;
  DefaultHandling(event);
}

// A character typed with Alt held: the game sees it as a character message whose key
// data is exactly the Alt bit.
void TEngine::HandleAltMenuKey(const platform::Event& event) {
  Ref<IGame> game = game_;
  if (active_ && game && game->HandleKey(input::kChar, event.key, input::kAltBit)) return;
  DefaultHandling(event);
}

void TEngine::HandleMouse(const platform::Event& event) {
  Ref<IGame> game = game_;
  if (!active_ || !game) return DefaultHandling(event);
  // The game receives game coordinates, while the default handler receives the raw window
  // coordinates.
  TPoint point = DisplayToGame({event.x, event.y});
  if (!game->HandleMouse(event.message, point, event.mouseFlags)) DefaultHandling(event);
}

void TEngine::DefaultHandling(const platform::Event& event) {
  if (!messageHandler_) return;
  TMessage message;
  message.Msg = event.message;
  if (event.type == platform::EventType::Key) {
    message.WParam = event.key;
    message.LParam = intptr_t(event.keyData);
  } else if (event.type == platform::EventType::Mouse) {
    message.WParam = event.mouseFlags;
    // Each coordinate is cut to 16 bits, y in the high half: x 300 and y 200 give 13107500, and x
    // -1 becomes 0xFFFF.
    message.LParam = intptr_t((uint32_t(uint16_t(event.y)) << 16) | uint16_t(event.x));
  } else {
    // Events other than keys and mouse events never reach the handler.
    return;
  }
  messageHandler_(message);
}

void TEngine::SetMessageHandler(TMessageHandler handler) {
  messageHandler_ = std::move(handler);
}

void TEngine::ClearMessageHandler() {
  messageHandler_ = nullptr;
}

void TEngine::SetFocused(bool focused) {
  // Repeats are ignored. Gaining focus also activates the engine, but losing focus leaves it
  // active.
  if (focused == focused_) return;
  focused_ = focused;
  if (focused) SetActive(true);
  if (soundManager_) soundManager_->SetPaused(focused);
  if (Ref<IGame> game = game_) game->Activate(focused);
  // Full screen with a valid mode redraws the whole frame when focus changes.
  if (modeOk_ && fullScreen_) InvalidateWholeFrame();
}

void TEngine::SetActive(bool active) {
  active_ = active;
  // The clock restarts so time spent inactive is not counted as frame time.
  lastTime_ = Now();
}

void TEngine::Terminate() {
  // Quitting goes through the event queue; the loop ends when Quit is dispatched.
  if (window_) window_->PostQuit();
  active_ = false;
}

// ---------------------------------------------------------------------------------------
// Options

void TEngine::SetOption(const std::string& name, const Variant& value) {
  options_->SetValue(name, value);
  if (!soundManager_) return;
  // The two volumes reach the sound manager at once; every other option waits for
  // ApplyOptions.
  if (name == "MusicVolume") soundManager_->SetMusicVolume(value);
  if (name == "SoundVolume") soundManager_->SetSoundVolume(value);
}

Variant TEngine::GetOption(const std::string& name) {
  // The picture's horizontal shift is the video output's, never stored.
  if (name == "ShiftLeft") return Variant(shiftX_);
  // An option that was never set reads as Null.
  return options_->GetValue(name, Variant::Null());
}

void TEngine::ApplyOptions() {
  ReadVideoOptions();
  SetCaption();
}

// ---------------------------------------------------------------------------------------
// Shut-down

void TEngine::Finalize() {
  // Each step tolerates what an earlier call already let go.
  cursorShowCount_ = 0;
  // With the count at zero, the system cursor is shown even if the game hid it.
  ShowSystemCursor();
  // game_ is emptied before Done, so calls made during Done see no game; Frame holds its own
  // reference.
  if (Ref<IGame> game = std::move(game_)) game->Done();
  // An empty group removes every resource.
  RemoveResources("");
  if (soundManager_) {
    soundManager_->Done();
    soundManager_->Clear();
  }
  DestroyMainWindow();
  modeOk_ = false;
}
