// The engine's loop step, frame order, events, start-up failures and shut-down.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/EngineRoutines.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/XMLStorage.h"
#include "platform/Png.h"
#include "platform/ProgramResources.h"
#include "platform/StopRequests.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/FakeAudio.h"
#include "tests/support/WarningCapture.h"

namespace {

using platform::Event;
using platform::EventType;

// Keeps the lines of log that do not start with prefix. rfind(prefix, 0) only looks for a match at
// position 0, so it works as a starts-with test, and an empty prefix matches every line and leaves
// nothing.
std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) != 0) out.push_back(line);
  return out;
}

// A started, running engine that has shown its first frame (which sets the mode up).
struct Running : EngineHarness {
  // Start must succeed, and the first StepFrame sets the mode up. The log and the recorded sleeps
  // are then cleared, so each test sees only what its own steps cause.
  explicit Running(const std::string& attributes = {}) : EngineHarness(attributes) {
    EXPECT_TRUE(Start());
    engine->StartRunning();
    EXPECT_TRUE(StepFrame());
    game->log.clear();
    platform->clock.sleeps.clear();
  }
  // Queues the event on the headless platform. The engine takes it on a later ProcessStep, not
  // here.
  void Post(const Event& event) { platform->headless.PostEvent(event); }
};

}  // namespace

// Two key events are queued, and each ProcessStep handles exactly one of them and presents
// nothing. The first step logs only the key-down, the second adds one more entry for a log of two,
// and the present count never moves.
TEST(EngineLoop, AWaitingEventIsOneStepWithoutAFrame) {
  Running h;
  uint32_t presents = h.platform->headless.PresentCount();
  h.Post(platform::KeyEvent(input::kKeyDown, 65, platform::kKeyRepeatOne));
  h.Post(platform::KeyEvent(input::kKeyUp, 65, platform::kKeyRepeatOne));
  h.engine->ProcessStep();
  EXPECT_EQ(h.game->log, (std::vector<std::string>{"Key 256 65 1"}));
  EXPECT_EQ(h.platform->headless.PresentCount(), presents);
  h.engine->ProcessStep();
  EXPECT_EQ(h.game->log.size(), 2u);
  EXPECT_EQ(h.platform->headless.PresentCount(), presents);
}

// Minimised makes the engine inactive, and three steps then present nothing and update nothing.
// The 5000 ms advanced while inactive never reach the game: after Restored, the first frame's
// update is 8 ms, neither 5000 nor the 500 ms stall cap.
TEST(EngineLoop, InactiveWaitsAndResumesWithASmallStep) {
  Running h;
  h.Post(platform::PlainEvent(EventType::Minimised));
  h.engine->ProcessStep();
  EXPECT_FALSE(h.engine->Active());
  uint32_t presents = h.platform->headless.PresentCount();
  for (int i = 0; i < 3; ++i) h.engine->ProcessStep();
  h.platform->clock.Advance(5000);
  EXPECT_EQ(h.platform->headless.PresentCount(), presents);
  EXPECT_EQ(h.game->Count("Update"), 0);
  h.Post(platform::PlainEvent(EventType::Restored));
  h.engine->ProcessStep();
  EXPECT_TRUE(h.engine->Active());
  ASSERT_TRUE(h.StepFrame());
  EXPECT_EQ(h.game->log.front(), "Update 8");
}

TEST(EngineLoop, FramesArePacedToTheIntervalAndStallsCapped) {
  Running h;
  // Each row starts just after a frame, and before is how far the clock moves first. With an 8 ms
  // interval, 3 ms elapsed leaves a 5 ms sleep, 7 leaves 1, and 8 needs none. 20 ms passes as one
  // 20 ms update and 2000 ms is capped to 500. The last row shows the stall left no debt, since
  // the step sleeps the full 8 again.
  struct Case {
    uint32_t before;  // ms that pass before the step
    uint32_t sleep;   // 0: no sleep
    std::string update;
  } cases[] = {
      {0, 8, "Update 8"},   {3, 5, "Update 8"},      {7, 1, "Update 8"}, {8, 0, "Update 8"},
      {20, 0, "Update 20"}, {2000, 0, "Update 500"}, {0, 8, "Update 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update + " after " + std::to_string(c.before));
    // Cleared per row, so each comparison sees only this step's sleep and update.
    h.platform->clock.sleeps.clear();
    h.game->log.clear();
    h.platform->clock.Advance(c.before);
    h.engine->ProcessStep();
    // Expects exactly one sleep of the listed length, or none at all when sleep is 0.
    EXPECT_EQ(h.platform->clock.sleeps,
              c.sleep ? std::vector<uint32_t>{c.sleep} : std::vector<uint32_t>{});
    ASSERT_FALSE(h.game->log.empty());
    EXPECT_EQ(h.game->log.front(), c.update);
  }
}

// Losing focus while windowed does not stop frames. The first step handles the event and logs
// "Activate 0"; the second sleeps one full 8 ms interval and then updates once.
TEST(EngineLoop, UnfocusedWindowedStillDrawsAfterAFullInterval) {
  Running h;
  h.Post(platform::PlainEvent(EventType::FocusLost));
  h.engine->ProcessStep();
  h.engine->ProcessStep();
  EXPECT_EQ(h.platform->clock.sleeps, std::vector<uint32_t>{8});
  EXPECT_EQ(h.game->Count("Update"), 1);
  EXPECT_EQ(h.game->Count("Activate 0"), 1);
}

// The first game invalidates nothing, so the frame logs the update and InvalidateAll with no Draw,
// yet is still presented once. The second game invalidates 10,10,20,20 in green: one Draw, pixel
// 15,15 shows green, and afterwards no repaint flag or region rectangle remains.
TEST(EngineLoop, FrameOrderDrawsOnlyWhatWasInvalidated) {
  {
    Running h;  // invalidates nothing
    uint32_t presents = h.platform->headless.PresentCount();
    h.engine->ProcessStep();
    EXPECT_EQ(h.game->log, (std::vector<std::string>{"Update 8", "InvalidateAll"}));
    EXPECT_EQ(h.platform->headless.PresentCount(), presents + 1);
  }
  {
    Running h(R"(invalidate="10,10,20,20" color="$FF00FF00")");
    uint32_t presents = h.platform->headless.PresentCount();
    h.engine->ProcessStep();
    EXPECT_EQ(h.game->log, (std::vector<std::string>{"Update 8", "InvalidateAll", "Draw 0 0"}));
    EXPECT_EQ(h.platform->headless.PresentCount(), presents + 1);
    // Masked to the low 24 bits so only the colour is compared, not the top byte.
    EXPECT_EQ(h.platform->headless.ShownPixel(15, 15) & 0xFFFFFF, 0x00FF00u);
    EXPECT_FALSE(h.engine->RepaintPending());
    EXPECT_EQ(h.engine->FrameSurface()->Region().Count(), 0);
  }
}

// Present count and display count differ here: still frames are presented but never displayed, so
// three of them leave the display count unchanged.
TEST(EngineLoop, AStillFrameReachesNoDisplay) {
  Running h;  // invalidates nothing
  uint32_t displays = h.platform->headless.DisplayCount();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.StepFrame());
  EXPECT_EQ(h.platform->headless.DisplayCount(), displays);
  // A rectangle the game invalidates is drawn and shown in the next frame only.
  h.engine->RedrawRect(TRect{1, 1, 5, 5});
  // The frame after RedrawRect displays once, and the frame after that displays nothing again.
  ASSERT_TRUE(h.StepFrame());
  EXPECT_EQ(h.platform->headless.DisplayCount(), displays + 1);
  ASSERT_TRUE(h.StepFrame());
  EXPECT_EQ(h.platform->headless.DisplayCount(), displays + 1);
  // A new video mode sends the whole frame again.
  h.Post(platform::PlainEvent(EventType::VideoReset));
  h.engine->ProcessStep();
  ASSERT_TRUE(h.StepFrame());
  EXPECT_EQ(h.platform->headless.DisplayCount(), displays + 2);
}

TEST(EngineLoop, RedrawRectIsClippedToTheFrame) {
  Running h;  // windowed 1024 x 768
  // Rectangles are cut to the 1024 x 768 frame with right and bottom exclusive: -5,-5,5,5 becomes
  // 0,0,5,5 and 1020,760,1100,800 becomes 1020,760,1024,768. One with no area left is not added
  // and sets no repaint: left 1024, top 768, bottom 0, zero width 10..10, or left 30 past right
  // 10.
  struct Case {
    TRect rect;
    bool added;
    TRect region;
  } cases[] = {
      {{10, 10, 20, 20}, true, {10, 10, 20, 20}},
      {{-5, -5, 5, 5}, true, {0, 0, 5, 5}},
      {{1020, 760, 1100, 800}, true, {1020, 760, 1024, 768}},
      {{-10, -10, -1, 5}, false, {}},
      {{10, -20, 20, 0}, false, {}},
      {{10, 10, 10, 20}, false, {}},
      {{1025, 0, 1100, 10}, false, {}},
      {{1024, 0, 1100, 10}, false, {}},
      {{0, 768, 10, 800}, false, {}},
      {{30, 20, 10, 40}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.Left) + "," + std::to_string(c.rect.Top));
    // Ends the previous frame first, so each row starts with an empty region and no repaint
    // pending.
    h.engine->EndFrame();
    h.engine->RedrawRect(c.rect);
    EXPECT_EQ(h.engine->RepaintPending(), c.added);
    const TRegion& region = h.engine->FrameSurface()->Region();
    // A clipped rectangle is kept as exactly one region entry.
    ASSERT_EQ(region.Count(), c.added ? 1 : 0);
    if (c.added) {
      EXPECT_EQ(region.Rect(0), c.region);
    }
  }
}

// A close request asks the game through CanClose once per request. Refused, four steps pass
// without terminating and CanClose was called once; allowed, a second request terminates within
// four steps. Terminate() ends the loop even though the game would refuse, and never asks it.
TEST(EngineLoop, CloseRequestAsksTheGameAndTerminateDoesNot) {
  {
    Running h;
    h.game->canClose = false;
    h.Post(platform::PlainEvent(EventType::CloseRequest));
    for (int i = 0; i < 4; ++i) h.engine->ProcessStep();
    EXPECT_EQ(h.game->Count("CanClose"), 1);
    EXPECT_FALSE(h.engine->Terminated());
    h.game->canClose = true;
    h.Post(platform::PlainEvent(EventType::CloseRequest));
    for (int i = 0; i < 4 && !h.engine->Terminated(); ++i) h.engine->ProcessStep();
    EXPECT_TRUE(h.engine->Terminated());
  }
  {
    Running h;
    h.game->canClose = false;
    h.engine->Terminate();
    for (int i = 0; i < 4 && !h.engine->Terminated(); ++i) h.engine->ProcessStep();
    EXPECT_TRUE(h.engine->Terminated());
    EXPECT_EQ(h.game->Count("CanClose"), 0);
  }
}

TEST(EngineLoop, AStopRequestEndsTheLoopAsTheQuitMessageDoesWithoutAskingTheGame) {
  // Both signals behave alike. The disposition is reset to default before CatchStopRequests
  // installs its handler, and again afterwards, so each round and later tests start from the
  // default.
  for (int stop : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(stop);
    Running h;
    h.game->canClose = false;
    std::signal(stop, SIG_DFL);
    platform::CatchStopRequests();
    // raise returns 0 only after the handler has run, so reaching the next line shows the signal
    // was caught rather than ending the process.
    ASSERT_EQ(std::raise(stop), 0);  // the process is still here
    // The loop ends within four steps although the game would refuse, and CanClose is never
    // called.
    for (int i = 0; i < 4 && !h.engine->Terminated(); ++i) h.engine->ProcessStep();
    EXPECT_TRUE(h.engine->Terminated());
    EXPECT_EQ(h.game->Count("CanClose"), 0);
    std::signal(stop, SIG_DFL);
  }
}

// A loading screen's resource lists step the loop between resources. A stop request met
// in such a step while the window is minimised ends the game: no step after it waits for
// an event (a window would wait there until a second request came).
TEST(EngineLoop, AStopRequestMetWhileLoadingMinimisedIsNotWaitedPast) {
  Running h;
  h.Post(platform::PlainEvent(EventType::Minimised));
  h.engine->ProcessStep();
  ASSERT_FALSE(h.engine->Active());
  std::signal(SIGTERM, SIG_DFL);
  platform::CatchStopRequests();
  ASSERT_EQ(std::raise(SIGTERM), 0);
  // Builds storage holding one content list of two ImageResource entries named first and second.
  auto list = [](const std::string& first, const std::string& second) {
    return LoadXmlStorageFromText("<r><content><resource type=\"ImageResource\" name=\"" + first +
                                  "\"/><resource type=\"ImageResource\" name=\"" + second +
                                  "\"/></content></r>");
  };
  // Run while minimised with the stop request already raised, this first list terminates the
  // engine.
  h.engine->LoadResources(list("a", "b"), "splash", true);
  EXPECT_TRUE(h.engine->Terminated());
  // The lists after it, and the loop's own step, wait for nothing.
  const uint32_t waited = h.platform->headless.Milliseconds();
  h.engine->LoadResources(list("c", "d"), "splash", true);
  h.engine->ProcessStep();
  EXPECT_EQ(h.platform->headless.Milliseconds(), waited);
  std::signal(SIGTERM, SIG_DFL);
}

// An Alt character while active reaches the game as one key entry. After Minimised, the Alt
// character and the left-button press queued behind it reach the game as nothing. Without drops
// the Activate lines that minimising logs, so any other entry fails the check.
TEST(EngineLoop, AltCharacterReachesTheGameOnlyWhileActive) {
  Running h;
  h.Post(platform::KeyEvent(input::kChar, 'x', input::kAltBit));
  h.engine->ProcessStep();
  EXPECT_EQ(h.game->log, (std::vector<std::string>{"Key 258 120 536870912"}));
  h.game->log.clear();
  h.Post(platform::PlainEvent(EventType::Minimised));
  h.Post(platform::KeyEvent(input::kChar, 'x', input::kAltBit));
  h.Post(platform::MouseEvent(input::kLeftButtonDown, 5, 5, platform::kMouseFlagLeft));
  for (int i = 0; i < 3; ++i) h.engine->ProcessStep();
  EXPECT_EQ(Without(h.game->log, "Activate"), std::vector<std::string>{});
}

// With handleInput false the game leaves input unhandled, so each step passes one event to the
// handler: the key-down first, then the mouse move, in posting order. Once the handler is cleared,
// a further key-down reaches nothing and seen stays at two.
TEST(EngineLoop, UnhandledInputGoesToTheMessageHandler) {
  Running h;
  h.game->handleInput = false;
  std::vector<uint32_t> seen;
  h.engine->SetMessageHandler([&](TMessage& m) { seen.push_back(m.Msg); });
  h.Post(platform::KeyEvent(input::kKeyDown, 65, 1));
  h.Post(platform::MouseEvent(input::kMouseMove, 3, 4, 0));
  h.engine->ProcessStep();
  h.engine->ProcessStep();
  EXPECT_EQ(seen, (std::vector<uint32_t>{input::kKeyDown, input::kMouseMove}));
  h.engine->ClearMessageHandler();
  h.Post(platform::KeyEvent(input::kKeyDown, 65, 1));
  h.engine->ProcessStep();
  EXPECT_EQ(seen.size(), 2u);
}

// VideoReset only marks a reset pending in its own step. The next frame sets the mode up again,
// clears the mark and draws once, because the whole frame was invalidated.
TEST(EngineLoop, VideoResetSetsTheModeUpAgain) {
  Running h;
  EXPECT_FALSE(h.engine->ResetPending());
  h.Post(platform::PlainEvent(EventType::VideoReset));
  h.engine->ProcessStep();
  EXPECT_TRUE(h.engine->ResetPending());
  ASSERT_TRUE(h.StepFrame());
  EXPECT_FALSE(h.engine->ResetPending());
  EXPECT_EQ(h.game->Count("Draw"), 1);  // the whole frame was invalidated
}

TEST(EngineStart, BadGameFilesFailCleanly) {
  // Each row writes a different game file, and said must appear in the failure message. An empty
  // said matches any message, since finding an empty string returns 0, so only the non-empty check
  // applies to it.
  struct Case {
    const char* name;
    std::string content;  // enciphered unless plain
    bool plain;
    const char* said;  // in the failure message
  } cases[] = {
      {"missing", "", false, "is missing or empty"},
      {"unregistered type", "<game type=\"NoSuchGame\"/>", false,
       "names no known game type (\"NoSuchGame\")"},
      {"not a game", "<game type=\"ImageResource\" name=\"x\"/>", false,
       "names no known game type"},
      // A game file left in plain text, or cut short: said as the data tool says it.
      {"not enciphered", "<game type=\"FakeGame\"/>", true,
       "is not hexadecimal text: unexpected character 0x3C at byte 0"},
      {"a digit short", "985B00BFDA5", true,
       "is not hexadecimal text: odd number of hexadecimal digits"},
      {"wrong key", "985B00BFDA5C", true, ""},
      {"damaged", "<game type=\"FakeGame\"", false, "cannot be read: "},
      {"malformed UTF-8 in one attribute", "<game type=\"FakeGame\" name=\"caf\xE9\"/>", false,
       "cannot be read: Malformed UTF-8 text"},
      {"game refuses", "<game type=\"FakeGame\" fail_initialize=\"yes\"/>", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineHarness h;
    // The missing case points the game file at a name never written. Plain rows are written as
    // given, and all others are enciphered first.
    if (std::string(c.name) == "missing") {
      h.gameFile = h.folder / "nothing.ini";
    } else if (c.plain) {
      h.folder.Write("game.ini", c.content);
    } else {
      h.WriteEnciphered("game.ini", c.content);
    }
    // totalDoneCalls counts across every fake game, so only the difference over this row is
    // checked.
    int doneBefore = TFakeGame::totalDoneCalls;
    EXPECT_FALSE(h.engine->Initialize(h.gameFile));
    EXPECT_FALSE(h.engine->FailureMessage().empty());
    EXPECT_NE(h.engine->FailureMessage().find(c.said), std::string::npos)
        << h.engine->FailureMessage();
    // Every message except the missing file's must name the game file as it was given.
    if (std::string(c.name) != "missing") {
      EXPECT_NE(h.engine->FailureMessage().find(h.gameFile), std::string::npos);
    }
    // A failed start creates no window and leaves no game.
    EXPECT_FALSE(h.platform->headless.IsCreated());
    EXPECT_EQ(h.engine->GetGame(), nullptr);
    // Finalize after a failed Initialize gives Done only to a game that was created. Only the game
    // that refuses to initialise gets exactly one Done call.
    h.engine->Finalize();  // as the start-up routine does once more
    int expectedDone = std::string(c.name) == "game refuses" ? 1 : 0;
    EXPECT_EQ(TFakeGame::totalDoneCalls - doneBefore, expectedDone);
  }
}

// A value of the game file that does not read keeps its default and is said once, naming
// the game file as it was given.
TEST(EngineStart, AnUnreadableColourIsSaidOnceNamingTheGameFile) {
  // $FF00GG00 holds non-hexadecimal digits, so the colour keeps the default 0xFF336699. Exactly
  // one warning line is captured, giving the file, the position and the attribute.
  WarningCapture warnings;
  EngineHarness h(R"(color="$FF00GG00")");
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.game->color, 0xFF336699u);
  EXPECT_EQ(warnings.Lines(),
            std::vector<std::string>{"warning: " + h.gameFile +
                                     ": line 1, column 1: game \"fake\": color=\"$FF00GG00\" is "
                                     "not a colour or number (\"$AARRGGBB\"); the default is "
                                     "used"});
}

// A second Finalize adds nothing: the game is told Done once and the window is gone.
TEST(EngineStart, FinaliseTellsTheGameDoneOnce) {
  EngineHarness h;
  ASSERT_TRUE(h.Start());
  int before = TFakeGame::totalDoneCalls;
  h.engine->Finalize();
  h.engine->Finalize();
  EXPECT_EQ(TFakeGame::totalDoneCalls - before, 1);
  EXPECT_FALSE(h.platform->headless.IsCreated());
}

// An unknown option reads as a null Variant rather than failing.
TEST(EngineStart, DefaultOptionsAndCaption) {
  EngineHarness h;
  ASSERT_TRUE(h.Start());
  EXPECT_EQ(h.engine->GetOption("ScreenWidth").ToInt(), DesignWidth);
  EXPECT_EQ(h.engine->GetOption("SoundVolume").ToInt(), 70);
  EXPECT_EQ(h.engine->GetOption("MusicVolume").ToInt(), 30);
  EXPECT_EQ(h.engine->GetOption("WideScreenMode").ToString(), "system");
  EXPECT_EQ(h.engine->GetOption("ShowRects").ToString(), "yes");
  EXPECT_TRUE(h.engine->GetOption("NoSuchOption").IsNull());
  // Before any mode the frame is the design size, so nothing divides by zero.
  EXPECT_EQ(h.engine->FrameRect(), (TRect{0, 0, DesignWidth, DesignHeight}));
  // The caption goes through ApplyOptions to the window unchanged, including the non-ASCII
  // character.
  h.engine->SetOption("ApplicationCaption", Variant("Caption ü"));
  h.engine->ApplyOptions();
  EXPECT_EQ(h.platform->headless.Caption(), "Caption ü");
  // Without a sound manager every sound operation does nothing.
  EXPECT_EQ(h.engine->PlaySound(nullptr), kNoAudio);
  EXPECT_EQ(h.engine->LoadSample(h.gameFile, 1, false), kNoAudio);
  EXPECT_EQ(h.engine->LoadMusic(h.gameFile), kNoAudio);
  EXPECT_FALSE(h.engine->IsSoundPlaying(1));
}

TEST(EngineStart, TheWindowTakesTheProgramsIconAndADamagedOneIsSaid) {
  // Writes a 3 by 2 PNG and registers its bytes as the MAINICON program resource that Start reads.
  TempFolder folder;
  const uint32_t pixels[] = {0xFF102030, 0xFFA0B0C0, 0xFF405060,
                             0xFFFFFFFF, 0xFF000000, 0xFF7F7F7F};
  std::string error;
  ASSERT_TRUE(platform::WritePng(folder / "icon.png", pixels, 3, 2, 3, error)) << error;
  const std::string png = folder.Read("icon.png");
  RegisterProgramResource("MAINICON", reinterpret_cast<const uint8_t*>(png.data()), png.size());
  {
    EngineHarness h;
    ASSERT_TRUE(h.Start());
    // The window icon has the PNG's size and the same six pixels in row order.
    EXPECT_EQ(h.platform->headless.IconSize(), (platform::Size{3, 2}));
    EXPECT_EQ(h.platform->headless.IconPixels(), std::vector<uint32_t>(pixels, pixels + 6));
  }
  // These bytes do not make a readable PNG. The game still starts, with an empty icon and one
  // warning naming res:MAINICON.
  const uint8_t damaged[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
  RegisterProgramResource("MAINICON", damaged, sizeof damaged);
  {
    WarningCapture warnings;
    EngineHarness h;
    ASSERT_TRUE(h.Start()) << "the game starts without its icon";
    EXPECT_EQ(h.platform->headless.IconSize(), (platform::Size{0, 0}));
    ASSERT_EQ(warnings.Lines().size(), 1u);
    EXPECT_NE(warnings.Lines()[0].find("res:MAINICON"), std::string::npos) << warnings.Lines()[0];
  }
  // Removes the resource so later tests start without an icon.
  UnregisterProgramResource("MAINICON");
}

// OpenFile on a file that does not exist opens nothing. The existing file and the address given to
// RunProgram each reach the opener as one whole string, the address with its shell characters
// unchanged.
TEST(EngineServices, DocumentsGoToTheOpenerAsOneArgument) {
  Running h;
  h.folder.Write("manual.pdf", "%PDF");
  platform::HeadlessPlatform& headless = h.platform->headless;
  h.engine->OpenFile(h.folder / "missing.pdf");
  EXPECT_TRUE(headless.OpenedDocuments().empty());
  h.engine->OpenFile(h.folder / "manual.pdf");
  std::string address = "https://example.org/?a=1;b=$(touch x)";
  h.engine->RunProgram(address);
  EXPECT_EQ(headless.OpenedDocuments(),
            (std::vector<std::string>{h.folder / "manual.pdf", address}));
  // Each minimised the window (it comes back at once headless).
  h.engine->ProcessStep();
  EXPECT_FALSE(h.engine->Active());
}

// Data may name any text to run: only the game's own programs run, started directly.
TEST(EngineServices, RunProgramStartsOnlyProgramsOfTheProgramFolder) {
  Running h;
  platform::HeadlessPlatform& headless = h.platform->headless;
  // A probe script and a .txt file beside it go in the program folder, and an executable script
  // goes in the test folder outside it.
  std::string program = GetProgramFolder();
  std::string name = "run-probe-" + std::to_string(getpid());
  // The temporary stream closes at the end of the statement, so chmod below sees the written file.
  std::ofstream(program + name) << "#!/bin/sh\n";
  std::ofstream(program + name + ".txt") << "text";
  ASSERT_EQ(chmod((program + name).c_str(), 0755), 0);
  h.folder.Write("elsewhere", "#!/bin/sh\n");
  ASSERT_EQ(chmod((h.folder / "elsewhere").c_str(), 0755), 0);
  // problem is the reason the warning gives. The bare name and the %apppath% form both run the
  // probe. The text file, missing names, paths outside the folder, a backslash ".." climb, URLs
  // and a shell command are refused.
  struct Case {
    std::string path;
    const char* problem;  // '' when it runs
  } cases[] = {
      {name, ""},
      {"%apppath%" + name, ""},
      {name + ".txt", "not a program"},
      {"no-such-program", "no such program"},
      {h.folder / "elsewhere", "outside the program folder"},
      {"/bin/sh", "outside the program folder"},
      {"..\\" + name, "the path climbs out with \"..\""},
      {"file:///bin/sh", "no such program"},
      {"ftp://example.org/setup", "no such program"},
      {"sh -c 'touch x'", "no such program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WarningCapture warnings;
    size_t before = headless.StartedPrograms().size();
    h.engine->RunProgram(c.path);
    if (std::string(c.problem).empty()) {
      ASSERT_EQ(headless.StartedPrograms().size(), before + 1);
      // What starts is the canonical path of the probe, whatever form the row gave.
      EXPECT_EQ(headless.StartedPrograms().back(), std::filesystem::canonical(program + name));
      EXPECT_TRUE(warnings.Lines().empty());
    } else {
      EXPECT_EQ(headless.StartedPrograms().size(), before);
      // A refusal starts nothing and gives one warning made of the path, "not run" and the reason.
      EXPECT_EQ(warnings.Lines(),
                std::vector<std::string>{"warning: " + c.path + ": not run: " + c.problem});
    }
  }
  EXPECT_TRUE(headless.OpenedDocuments().empty()) << "nothing goes to the desktop's opener";
  // Removes the probe files from the program folder.
  std::filesystem::remove(program + name);
  std::filesystem::remove(program + name + ".txt");
}

namespace {

// A sound manager that only records what the engine asks of it and lends it the audio.
class RecordingSoundManager : public TInterfacedObject, public ISoundManager {
 public:
  // Records whether it was given an engine or null.
  void SetEngine(IEngine* engine) override {
    calls.push_back(engine ? "SetEngine" : "SetEngine 0");
  }
  void SetAudio(IAudio* newAudio) override {
    audio = newAudio;
    calls.push_back("SetAudio");
  }
  // The audio is lent out only after Init has succeeded; before that, and after Done, this returns
  // null.
  IAudio* GetAudio() override { return initialised ? audio : nullptr; }
  void Clear() override { calls.push_back("Clear"); }
  void Update(int32_t ms) override { updates += ms; }
  // Succeeds only when audio was set and its own Init succeeds.
  bool Init() override {
    calls.push_back("Init");
    initialised = audio && audio->Init();
    return initialised;
  }
  void Done() override {
    calls.push_back("Done");
    initialised = false;
  }
  bool IsInitialised() override { return initialised; }
  // Reports the playing flag exactly as SetPaused last set it.
  bool IsPaused() override { return playing; }
  // Records "SetPaused 1" for true and "SetPaused 0" for false, so the test can read which way the
  // engine turned output.
  void SetPaused(bool play) override {
    playing = play;
    calls.push_back(play ? "SetPaused 1" : "SetPaused 0");
  }
  void SetMusicVolume(const Variant& v) override { calls.push_back("Music " + v.ToString()); }
  void SetSoundVolume(const Variant& v) override { calls.push_back("Sound " + v.ToString()); }
  // The fixed handles 7 and 9 let the test tell a call the manager answered from kNoAudio.
  AudioHandle PlayMusic(const Ref<IMusic>&) override { return 7; }
  void StopMusic(const Ref<IMusic>&) override {}
  void PauseMusic(int32_t) override {}
  void ResumeMusic(int32_t) override {}
  AudioHandle PlaySound(const Ref<ISound>&) override { return 9; }
  void StopSound(const Ref<ISound>&) override {}
  void StopAllSounds() override {}
  void StopSoundGroup(const std::string&) override {}
  void PauseSoundGroup(const std::string& g) override { calls.push_back("Pause " + g); }
  void ResumeSoundGroup(const std::string& g) override { calls.push_back("Resume " + g); }
  bool IsSoundPlaying(AudioHandle) override { return false; }

  // The calls the test checks, in order. Update is left out and only adds to updates.
  std::vector<std::string> calls;
  IAudio* audio = nullptr;
  bool initialised = false;
  bool playing = true;
  // Total milliseconds passed to Update.
  int updates = 0;
};

}  // namespace

TEST(EngineServices, TheSoundManagerGetsTheAudioAndEveryStep) {
  EngineHarness h;
  Ref<RecordingSoundManager> manager(new RecordingSoundManager());
  // The manager and the audio are handed over before Start. After the move the engine holds the
  // audio, and the raw pointer is kept only to read its counts.
  h.engine->UseSoundManager(Ref<ISoundManager>(manager.get()));
  auto owned = std::make_unique<FakeAudio>();
  FakeAudio* audio = owned.get();
  h.engine->UseAudio(std::move(owned));
  ASSERT_TRUE(h.Start());
  // The window starts focused before sound starts: output is to run.
  EXPECT_EQ(manager->calls, (std::vector<std::string>{"SetPaused 1", "SetEngine", "SetAudio",
                                                      "Init", "Music 30", "Sound 70"}));
  EXPECT_EQ(manager->audio, audio);
  h.engine->StartRunning();
  ASSERT_TRUE(h.StepFrame());
  // A frame step passes elapsed time to Update.
  EXPECT_GT(manager->updates, 0);

  // Loads go through the manager's audio once it is initialised.
  h.folder.Write("s.wav", "not really a wave");
  AudioHandle sample = h.engine->LoadSample(h.folder / "s.wav", 2, false);
  EXPECT_NE(sample, kNoAudio);
  EXPECT_EQ(audio->Count("LoadSample"), 1);
  AudioHandle oggSample = kNoAudio;
  // LoadSampleChannel also fills its out handle, and a file that does not exist gives kNoAudio.
  EXPECT_NE(h.engine->LoadSampleChannel(h.folder / "s.wav", oggSample), kNoAudio);
  EXPECT_NE(oggSample, kNoAudio);
  EXPECT_EQ(h.engine->LoadSample(h.folder / "none.wav", 1, false), kNoAudio);
  h.engine->FreeSample(sample);
  EXPECT_EQ(audio->Count("FreeSample"), 1);

  manager->calls.clear();
  // Group pause, resume and the volume option reach the manager at once, in call order. FocusLost
  // pauses output only in the next step, so it comes last.
  h.engine->PauseSoundGroup("main", true);
  h.engine->PauseSoundGroup("main", false);
  h.engine->SetOption("MusicVolume", Variant(12));
  h.platform->headless.PostEvent(platform::PlainEvent(EventType::FocusLost));
  h.engine->ProcessStep();
  EXPECT_EQ(manager->calls,
            (std::vector<std::string>{"Pause main", "Resume main", "Music 12", "SetPaused 0"}));
  EXPECT_EQ(h.engine->PlaySound(nullptr), 9u);
  // Finalize ends with Clear, and loads afterwards give kNoAudio.
  h.engine->Finalize();
  EXPECT_EQ(manager->calls.back(), "Clear");
  EXPECT_EQ(h.engine->LoadSample(h.folder / "s.wav", 1, false), kNoAudio);
}
