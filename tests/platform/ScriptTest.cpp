// Scripts of input and checks: the parser's reading of each line, and the runner
// driving the headless backend against a fake engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Png.h"
#include "platform/Script.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

TEST(ScriptParser, ReadsEveryCommand) {
  // One row per script line, holding every field of the single command that line should yield.
  struct Case {
    const char* line;
    ScriptOp op;
    uint32_t milliseconds;
    Point point;
    ScriptButton button;
    uint32_t key;
    const char* text;
  };
  // The rows pin down several tokenising rules. Spaces and tabs both separate words, and
  // surrounding blanks are ignored. Key codes may be decimal or 0x hex. Char text keeps its inner
  // double space but loses the trailing one, and multi-byte UTF-8 text is kept byte for byte. A
  // screenshot path keeps its space and its upper-case extension.
  const Case cases[] = {
      {"wait 250", ScriptOp::Wait, 250, {}, ScriptButton::Left, 0, ""},
      {"wait-screen MainMenu",
       ScriptOp::WaitScreen,
       kDefaultScreenWait,
       {},
       ScriptButton::Left,
       0,
       "MainMenu"},
      {"wait-screen options 1500",
       ScriptOp::WaitScreen,
       1500,
       {},
       ScriptButton::Left,
       0,
       "options"},
      {"move 10 -20", ScriptOp::Move, 0, {10, -20}, ScriptButton::Left, 0, ""},
      {"click 512 384", ScriptOp::Click, 0, {512, 384}, ScriptButton::Left, 0, ""},
      {"click 1 2 right", ScriptOp::Click, 0, {1, 2}, ScriptButton::Right, 0, ""},
      {"  click\t3 4 left  ", ScriptOp::Click, 0, {3, 4}, ScriptButton::Left, 0, ""},
      {"press 5 6", ScriptOp::Press, 0, {5, 6}, ScriptButton::Left, 0, ""},
      {"release -7 8 right", ScriptOp::Release, 0, {-7, 8}, ScriptButton::Right, 0, ""},
      {"key 27", ScriptOp::Key, 0, {}, ScriptButton::Left, 27, ""},
      {"key 0x41", ScriptOp::Key, 0, {}, ScriptButton::Left, 0x41, ""},
      {"char Hello  world ", ScriptOp::Char, 0, {}, ScriptButton::Left, 0, "Hello  world"},
      {"char \xC3\xA9t\xC3\xA9", ScriptOp::Char, 0, {}, ScriptButton::Left, 0, "\xC3\xA9t\xC3\xA9"},
      {"screenshot out/menu one.PNG",
       ScriptOp::Screenshot,
       0,
       {},
       ScriptButton::Left,
       0,
       "out/menu one.PNG"},
      {"expect-screen game", ScriptOp::ExpectScreen, 0, {}, ScriptButton::Left, 0, "game"},
      {"play-task c1_lantern/t1",
       ScriptOp::PlayTask,
       0,
       {},
       ScriptButton::Left,
       0,
       "c1_lantern/t1"},
      {"close", ScriptOp::Close, 0, {}, ScriptButton::Left, 0, ""},
      {"quit", ScriptOp::Quit, 0, {}, ScriptButton::Left, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<ScriptCommand> commands;
    std::string error;
    // ASSERT rather than EXPECT, so a failed parse stops this case before commands[0] is read.
    ASSERT_TRUE(ParseScript(c.line, commands, error)) << error;
    ASSERT_EQ(commands.size(), 1u);
    const ScriptCommand& got = commands[0];
    EXPECT_EQ(got.op, c.op);
    EXPECT_EQ(got.line, 1);
    EXPECT_EQ(got.milliseconds, c.milliseconds);
    EXPECT_EQ(got.point, c.point);
    EXPECT_EQ(got.button, c.button);
    EXPECT_EQ(got.key, c.key);
    EXPECT_EQ(got.text, c.text);
  }
}

// Line numbers count every physical line, including blank and comment lines, and a CRLF counts as
// a single break. Traced: "# start" is 1, "" is 2, "   " is 3, "wait 1" is 4, "  # note" is 5 and
// "quit" is 6.
TEST(ScriptParser, SkipsBlankAndCommentLinesAndCountsThem) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("# start\r\n\r\n   \nwait 1\r\n  # note\nquit", commands, error));
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].line, 4);
  EXPECT_EQ(commands[1].line, 6);
  // The same vector, which still holds two commands, comes back empty. So ParseScript replaces the
  // vector's contents rather than appending to them, and empty text is a valid script with no
  // commands.
  ASSERT_TRUE(ParseScript("", commands, error));
  EXPECT_TRUE(commands.empty());
}

// Errors take the form "line N: " followed by either the command's usage or a specific reason.
// Command names are case-sensitive. Numbers that overflow their field are rejected, for example a
// wait beyond 32 bits or a seed beyond 64 bits. Key codes must lie in 1..254, and char text must
// be well-formed UTF-8 with no surrogates or overlong forms.
TEST(ScriptParser, BadLinesNameTheLineAndTheUsage) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The first row shows that a good line before the bad one does not save the script, and that the
  // error counts lines from 1 across the whole text.
  const Case cases[] = {
      {"wait 1\njump 3", "line 2: unknown command \"jump\""},
      {"Wait 1", "line 1: unknown command \"Wait\""},
      {"wait", "line 1: expected \"wait MS\""},
      {"wait -5", "line 1: expected \"wait MS\""},
      {"wait 5ms", "line 1: expected \"wait MS\""},
      {"wait 99999999999", "line 1: expected \"wait MS\""},
      {"wait-screen", "line 1: expected \"wait-screen NAME [MS]\""},
      {"wait-screen a b", "line 1: expected \"wait-screen NAME [MS]\""},
      {"move 1", "line 1: expected \"move X Y\""},
      {"move 1 2 left", "line 1: expected \"move X Y\""},
      {"move 1 y", "line 1: expected \"move X Y\""},
      {"click 1 2 middle", "line 1: expected \"click X Y [left|right]\""},
      {"click 1 2 left 4", "line 1: expected \"click X Y [left|right]\""},
      {"click 1 99999999", "line 1: expected \"click X Y [left|right]\""},
      {"press 1", "line 1: expected \"press X Y [left|right]\""},
      {"release 1 2 middle", "line 1: expected \"release X Y [left|right]\""},
      {"key",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key 0",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key 300",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key alt+",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key meta+13",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key alt++13",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key 13+alt",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"key 0x",
       "line 1: expected \"key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to "
       "254)\""},
      {"char", "line 1: expected \"char TEXT\""},
      {"char \xC3", "line 1: char: the text is not valid UTF-8"},
      {"char \xED\xA0\x80", "line 1: char: the text is not valid UTF-8"},  // a surrogate
      {"char \xC0\xAF", "line 1: char: the text is not valid UTF-8"},      // overlong
      {"screenshot", "line 1: expected \"screenshot FILE.png\""},
      {"screenshot shot.jpg", "line 1: expected \"screenshot FILE.png\""},
      {"screenshot .png", "line 1: expected \"screenshot FILE.png\""},
      {"expect-screen", "line 1: expected \"expect-screen NAME\""},
      {"quit now", "line 1: expected \"quit\""},
      {"close now", "line 1: expected \"close\""},
      {"seed", "line 1: expected \"seed N\""},
      {"seed -1", "line 1: expected \"seed N\""},
      {"seed 7 8", "line 1: expected \"seed N\""},
      {"seed 99999999999999999999", "line 1: expected \"seed N\""},
      {"play-task", "line 1: expected \"play-task CASE/TASK\""},
      {"play-task t1", "line 1: expected \"play-task CASE/TASK\""},
      {"play-task c1/", "line 1: expected \"play-task CASE/TASK\""},
      {"play-task /t1", "line 1: expected \"play-task CASE/TASK\""},
      {"play-task c1/s1/t1", "line 1: expected \"play-task CASE/TASK\""},
      {"play-task c1/t1 c1/t2", "line 1: expected \"play-task CASE/TASK\""},
      {"hand 5", "line 1: expected \"hand MIN MAX [SEED] (0 <= MIN <= MAX <= 1000)\""},
      {"hand 15 10", "line 1: expected \"hand MIN MAX [SEED] (0 <= MIN <= MAX <= 1000)\""},
      {"hand -1 10", "line 1: expected \"hand MIN MAX [SEED] (0 <= MIN <= MAX <= 1000)\""},
      {"hand 1 2 3 4", "line 1: expected \"hand MIN MAX [SEED] (0 <= MIN <= MAX <= 1000)\""},
      {"drag 1 2 3", "line 1: expected \"drag X1 Y1 X2 Y2\""},
      {"drag 1 2 3 x", "line 1: expected \"drag X1 Y1 X2 Y2\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, commands, error));
    EXPECT_EQ(error, c.error);
    // On any error nothing is kept, not even the commands parsed from earlier good lines.
    EXPECT_TRUE(commands.empty());
  }
}

// The engine as the script sees it: a screen name, and design space twice as large as
// the window's coordinates.
class FakeHost : public ScriptHost {
 public:
  // Returns whatever the test last assigned; every run starts on "logo".
  std::string TopScreenName() override { return screen; }
  // Halves design coordinates, so design (100, 60) reaches the window as (50, 30). Odd values
  // truncate toward zero.
  Point DesignToWindow(Point design) override { return {design.X / 2, design.Y / 2}; }
  // Records each reseed so tests can check the values and their order.
  void Reseed(uint64_t seed) override { seeds.push_back(seed); }
  // Ready after notReady frames; a task of case "c" other than "none" opens.
  bool PlayTask(const std::string& task, std::string& error) override {
    // Every attempt is recorded, including not-ready ones, so a test can count how often the
    // runner retried.
    tasks.push_back(task);
    // The first notReady calls fail without setting error. The runner retries such calls on later
    // frames, as PlayTaskWaitsForTheGameAndSaysWhyItFails shows.
    if (notReady > 0) {
      --notReady;
      return false;
    }
    // rfind with position 0 is a prefix test: "c/t1" opens, while "c/none" and anything outside
    // case "c" fail.
    if (task.rfind("c/", 0) == 0 && task != "c/none") return true;
    // This text is quoted at the end of the runner's failure message.
    error = "no such task";
    return false;
  }
  std::string screen = "logo";
  std::vector<uint64_t> seeds;
  std::vector<std::string> tasks;
  // Counts down once per PlayTask call; at 0 every call goes on to check the task name.
  int notReady = 0;
};

// Runs frames the way the engine does: handle every waiting event, present, step.
class ScriptRun {
 public:
  // The parse uses EXPECT, so a bad script is reported but the run is still built from whatever
  // commands came back.
  explicit ScriptRun(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(ParseScript(text, commands, error)) << error;
    platform.Create(false);
    // The one headless platform fills all three roles the runner takes. The final true makes the
    // runner post Quit once the script ends; EndOfScriptQuitsOnlyWhenAsked contrasts this with
    // false.
    runner =
        std::make_unique<ScriptRunner>(std::move(commands), platform, platform, platform, true);
  }
  // Runs up to max frames; true when the loop got the Quit event.
  bool Frames(int max) {
    // A single-pixel frame; ScreenshotWritesTheLastFrame reads this value back from the PNG.
    uint32_t pixel = 0xFF00FF00;
    for (int i = 0; i < max; ++i) {
      Event e;
      // Events are drained before presenting. A Quit returns at once and is never stored, so
      // events holds only what arrived before it.
      while (platform.PollEvent(e)) {
        if (e.type == EventType::Quit) return true;
        events.push_back(e);
      }
      // A 1 x 1 frame is presented before each Step, so a screenshot taken during the step has a
      // frame to write.
      platform.Present({&pixel, 1, 1, 1, {}});
      // Anything the step posts is seen by the next iteration's PollEvent, one frame later.
      runner->Step(host);
    }
    return false;
  }

  HeadlessPlatform platform;
  FakeHost host;
  std::unique_ptr<ScriptRunner> runner;
  std::vector<Event> events;
};

// Coordinates are halved by FakeHost, so click 100 60 lands at (50, 30). Each click sends a move,
// a button-down and a button-up. Key 13 yields down, character and up, while key 65 yields only
// down and up. Each character of char text is its own message.
TEST(ScriptRunner, InputArrivesAsEventsInWindowCoordinates) {
  ScriptRun run("click 100 60\nclick 10 20 right\nmove 4 6\nkey 13\nkey 65\nchar a\xC3\xA9\nquit");
  ASSERT_TRUE(run.Frames(20));
  struct Expected {
    uint32_t message, key, data;
    int32_t x, y;
    uint32_t flags;
  };
  // A key-up carries a repeat count of one, the was-down bit and the released bit together.
  const uint32_t up = kKeyRepeatOne | kKeyWasDown | kKeyReleased;
  const Expected expected[] = {
      {512, 0, 0, 50, 30, 0},
      {513, 0, 0, 50, 30, kMouseFlagLeft},
      {514, 0, 0, 50, 30, 0},
      {512, 0, 0, 5, 10, 0},
      {516, 0, 0, 5, 10, kMouseFlagRight},
      {517, 0, 0, 5, 10, 0},
      {512, 0, 0, 2, 3, 0},
      {256, 13, 1, 0, 0, 0},
      {258, 13, 1, 0, 0, 0},
      {257, 13, up, 0, 0, 0},
      {256, 65, 1, 0, 0, 0},
      {257, 65, up, 0, 0, 0},
      {258, 'a', 1, 0, 0, 0},
      {258, 0xE9, 1, 0, 0, 0},
  };
  ASSERT_EQ(run.events.size(), std::size(expected));
  for (size_t i = 0; i < run.events.size(); ++i) {
    SCOPED_TRACE(i);
    const Event& e = run.events[i];
    EXPECT_EQ(e.message, expected[i].message);
    EXPECT_EQ(e.key, expected[i].key);
    EXPECT_EQ(e.keyData, expected[i].data);
    // Only mouse events are checked for position and flags; key events carry no meaningful
    // coordinates here.
    if (e.type == EventType::Mouse) {
      EXPECT_EQ((Point{e.x, e.y}), (Point{expected[i].x, expected[i].y}));
      EXPECT_EQ(e.mouseFlags, expected[i].flags);
    }
  }
  // The pointer itself went along, for what reads its position.
  EXPECT_EQ(run.platform.CursorPosition(), (Point{2, 3}));
  // The explicit quit both finishes the runner and counts as success.
  EXPECT_TRUE(run.runner->Finished());
  EXPECT_FALSE(run.runner->Failed());
}

// A drag: the button goes down at the first point and up at the last; the moves between
// carry the held button.
TEST(ScriptRunner, PressAndReleaseMakeADrag) {
  // Traced through the halving: press 10 20 becomes (5, 10), move 30 20 becomes (15, 10), release
  // 40 24 becomes (20, 12) and the last move becomes (25, 10).
  ScriptRun run("press 10 20\nmove 30 20\nrelease 40 24\nmove 50 20\nquit");
  ASSERT_TRUE(run.Frames(20));
  struct Expected {
    uint32_t message;
    int32_t x, y;
    uint32_t flags;
  };
  // Press and release each start with a move to their own point. Moves made while the button is
  // held carry the left flag, and the move after the release carries none.
  const Expected expected[] = {
      {512, 5, 10, 0},
      {513, 5, 10, kMouseFlagLeft},
      {512, 15, 10, kMouseFlagLeft},
      {512, 20, 12, kMouseFlagLeft},
      {514, 20, 12, 0},
      {512, 25, 10, 0},
  };
  ASSERT_EQ(run.events.size(), std::size(expected));
  for (size_t i = 0; i < run.events.size(); ++i) {
    SCOPED_TRACE(i);
    const Event& e = run.events[i];
    EXPECT_EQ(e.message, expected[i].message);
    EXPECT_EQ((Point{e.x, e.y}), (Point{expected[i].x, expected[i].y}));
    EXPECT_EQ(e.mouseFlags, expected[i].flags);
  }
}

// A hand's drag: pressed a few px off the start, several held moves, let go MIN to MAX px
// off the end (plus the grab's own offset, which the thing held keeps); the same seed
// draws the same drag, and "hand 0 0" drops exactly.
TEST(ScriptRunner, DragLandsOffItsEndAsTheHandSays) {
  // What one drag produced: where the button went down, where it came up, and how many moves
  // happened in between while it was held.
  struct Drag {
    Point press, release;
    int moves = 0;
  };
  // Each call builds a fresh ScriptRun, so runs share no state, and collects the drag from the
  // recorded events.
  auto drag = [](const std::string& hand) {
    // Design (400, 300) to (800, 600) becomes window (200, 150) to (400, 300) through FakeHost's
    // halving.
    ScriptRun run(hand + "\ndrag 400 300 800 600\nquit");
    EXPECT_TRUE(run.Frames(40));
    Drag d;
    bool held = false;
    for (const Event& e : run.events) {
      if (e.message == 513) {
        d.press = {e.x, e.y};
        held = true;
      } else if (e.message == 514) {
        d.release = {e.x, e.y};
        // The button-up's flags no longer include the released button.
        EXPECT_EQ(e.mouseFlags, 0u);
        held = false;
      } else if (e.message == 512 && held) {
        EXPECT_EQ(e.mouseFlags, kMouseFlagLeft);
        ++d.moves;
      }
    }
    // Every press must have been matched by a release before the run quit.
    EXPECT_FALSE(held);
    return d;
  };
  // Twenty seeds spread the check over many random draws of the same hand.
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    const std::string hand = "hand 20 30 " + std::to_string(seed);
    Drag d = drag(hand);
    // FakeHost halves design space: the grab 4 px off is 2 here, the miss 10 to 15.
    EXPECT_LE(std::abs(d.press.X - 200), 2);
    EXPECT_LE(std::abs(d.press.Y - 150), 2);
    EXPECT_GE(d.moves, 10);
    // Subtracting the grab offset leaves only the miss. Example: press (201, 149) is a grab of
    // (+1, -1), and release (409, 305) then gives dx = 8 and dy = 6, a miss of 10.
    const double dx = d.release.X - 400 - (d.press.X - 200);
    const double dy = d.release.Y - 300 - (d.press.Y - 150);
    const double miss = std::sqrt(dx * dx + dy * dy);
    // The 1.5 px slack absorbs the truncation of halved coordinates around the 10 to 15 px
    // window-space band.
    EXPECT_GE(miss, 10 - 1.5);
    EXPECT_LE(miss, 15 + 1.5);
    // A second run with the same seed must reproduce both the press and the release exactly.
    Drag again = drag(hand);
    EXPECT_EQ(again.press, d.press);
    EXPECT_EQ(again.release, d.release);
  }
  // Different seeds must draw different releases.
  EXPECT_NE(drag("hand 20 30 1").release, drag("hand 20 30 2").release);
  // With no miss, and no seed given, the release sits off the end by exactly the grab's own
  // offset.
  Drag exact = drag("hand 0 0");
  EXPECT_EQ(exact.release.X - 400, exact.press.X - 200);
  EXPECT_EQ(exact.release.Y - 300, exact.press.Y - 150);
}

// Modifiers go down in the order written and come up in reverse, for example shift down, alt down,
// then alt up, shift up. While Alt is held its bit is in the data of every key message, including
// Alt's own down, but not in Alt's own up. A typed character's data is the Alt bit alone. Modifier
// names ignore case.
TEST(ScriptRunner, KeysWithModifiersComeAsAKeyboardSendsThem) {
  const uint32_t up = kKeyRepeatOne | kKeyWasDown | kKeyReleased;
  const uint32_t alt = input::kAltBit;
  struct Expected {
    uint32_t message, key, data;
  };
  struct Case {
    const char* line;
    uint8_t modifiers;
    std::vector<Expected> events;
  } cases[] = {
      // Alt+Enter: a character message whose data is exactly the Alt bit.
      {"key alt+0x0D",
       kScriptAlt,
       {{256, 18, 1 | alt},
        {256, 13, 1 | alt},
        {258, 13, alt},
        {257, 13, up | alt},
        {257, 18, up}}},
      {"key ALT+70",
       kScriptAlt,
       {{256, 18, 1 | alt},
        {256, 70, 1 | alt},
        {258, 'f', alt},
        {257, 70, up | alt},
        {257, 18, up}}},
      {"key shift+alt+0x46",
       kScriptAlt | kScriptShift,
       {{256, 16, 1},
        {256, 18, 1 | alt},
        {256, 70, 1 | alt},
        {258, 'F', alt},
        {257, 70, up | alt},
        {257, 18, up},
        {257, 16, up}}},
      // Keys that type nothing with Alt send only their key messages.
      {"key alt+115",
       kScriptAlt,
       {{256, 18, 1 | alt}, {256, 115, 1 | alt}, {257, 115, up | alt}, {257, 18, up}}},
      {"key ctrl+65", kScriptControl, {{256, 17, 1}, {256, 65, 1}, {257, 65, up}, {257, 17, up}}},
  };
  // Each line runs in its own ScriptRun, then is parsed alone to check the modifier mask the
  // parser stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptRun run(std::string(c.line) + "\nquit");
    // With quit on the next line, five frames are enough for the whole sequence.
    ASSERT_TRUE(run.Frames(5));
    ASSERT_EQ(run.events.size(), c.events.size());
    for (size_t i = 0; i < c.events.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(run.events[i].message, c.events[i].message);
      EXPECT_EQ(run.events[i].key, c.events[i].key);
      EXPECT_EQ(run.events[i].keyData, c.events[i].data);
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript(c.line, commands, error));
    // Combined modifiers are ORed into one mask.
    EXPECT_EQ(commands[0].modifiers, c.modifiers);
  }
}

TEST(ScriptRunner, CloseAsksAsTheWindowsCloseButtonDoes) {
  // Close only posts a CloseRequest, which the loop receives as an ordinary event. The run ends
  // later, through quit.
  ScriptRun run("close\nwait 20\nquit");
  ASSERT_TRUE(run.Frames(20));
  ASSERT_EQ(run.events.size(), 1u);
  EXPECT_EQ(run.events[0].type, EventType::CloseRequest);
}

TEST(ScriptRunner, WaitsCountPlatformTime) {
  ScriptRun run("wait 100\nquit");
  ASSERT_TRUE(run.Frames(100));
  // 8 ms a frame: the wait ends on the first step at least 100 ms after it began.
  EXPECT_GE(run.platform.Milliseconds(), 100u);
  // The upper bound allows a few frame intervals of overshoot past the 100 ms.
  EXPECT_LE(run.platform.Milliseconds(), 100u + 3 * HeadlessPlatform::kDefaultFrameInterval);
}

TEST(ScriptRunner, SeedReseedsThroughTheHostInOrder) {
  // Seed 0 is accepted, and a large value passes through to the host unchanged.
  ScriptRun run("seed 7\nwait 20\nseed 0\nseed 18446744073709551\nquit");
  ASSERT_TRUE(run.Frames(20));
  EXPECT_EQ(run.host.seeds, (std::vector<uint64_t>{7, 0, 18446744073709551u}));
}

// Ten frames are far short of the 1000 ms limit, so the runner is still waiting, not failed. Once
// the screen name matches, ignoring case, both the wait and the case-blind expect-screen pass.
TEST(ScriptRunner, WaitScreenWaitsForTheScreenWithoutCase) {
  ScriptRun run("wait-screen MainMenu 1000\nexpect-screen mainmenu\nquit");
  // False means no Quit came within these frames: the runner was still waiting.
  EXPECT_FALSE(run.Frames(10));
  run.host.screen = "mainMENU";
  EXPECT_TRUE(run.Frames(3));
  EXPECT_FALSE(run.runner->Failed());
}

// A task opens once the game is ready for it; one the game lacks ends the run with its
// line and the game's reason, and one never ready ends it after the screen wait.
TEST(ScriptRunner, PlayTaskWaitsForTheGameAndSaysWhyItFails) {
  ScriptRun run("play-task c/t1\nplay-task c/none\nquit");
  // Three not-ready answers, then c/t1 opens on the fourth call.
  run.host.notReady = 3;
  ASSERT_TRUE(run.Frames(20));
  // Four tries of c/t1 (three not ready and one success), then one call for c/none, which fails
  // for good.
  EXPECT_EQ(run.host.tasks, (std::vector<std::string>{"c/t1", "c/t1", "c/t1", "c/t1", "c/none"}));
  // The failure names the script line and the command with its argument, followed by the host's
  // reason.
  EXPECT_EQ(run.runner->Failure(), "script line 2: play-task c/none: no such task");

  ScriptRun never("play-task c/t1\nquit");
  // Effectively never ready within this run.
  never.host.notReady = 1 << 30;
  // Enough frames to pass the default screen wait at the default frame interval, with a margin of
  // five.
  ASSERT_TRUE(never.Frames(int(kDefaultScreenWait / HeadlessPlatform::kDefaultFrameInterval) + 5));
  // The message states the wait it gave up after.
  EXPECT_EQ(never.runner->Failure(),
            "script line 1: play-task c/t1: the game was not ready after 30000 ms");
}

// Each failure also ends the run, which is why Frames still returns true. Only the message's
// prefix is compared, so any detail after it may vary.
TEST(ScriptRunner, FailedChecksEndTheRunWithTheirLine) {
  struct Case {
    const char* script;
    const char* failure;
  };
  const Case cases[] = {
      {"wait 1\nexpect-screen menu\nquit",
       "script line 2: expected screen \"menu\", top is \"logo\""},
      {"wait-screen menu 80\nquit",
       "script line 1: screen \"menu\" not on top after 80 ms (top: \"logo\")"},
      {"screenshot /nonexistent-folder/x.png",
       "script line 1: screenshot: cannot write /nonexistent-folder/x.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptRun run(c.script);
    ASSERT_TRUE(run.Frames(50));
    EXPECT_TRUE(run.runner->Failed());
    EXPECT_EQ(run.runner->Failure().substr(0, std::string(c.failure).size()), c.failure);
  }
}

// With quit-at-end on, a script without quit still makes the loop see Quit, within five frames
// here.
TEST(ScriptRunner, EndOfScriptQuitsOnlyWhenAsked) {
  ScriptRun run("wait 1");
  EXPECT_TRUE(run.Frames(5));
  EXPECT_TRUE(run.runner->Finished());
  // A player's backend keeps running after the script.
  HeadlessPlatform p;
  FakeHost host;
  // An empty command list with quit-at-end off.
  ScriptRunner runner({}, p, p, p, false);
  // A single step finishes an empty script.
  runner.Step(host);
  EXPECT_TRUE(runner.Finished());
  Event e;
  // With quit-at-end off, finishing posts no event.
  EXPECT_FALSE(p.PollEvent(e));
}

TEST(ScriptRunner, ScreenshotWritesTheLastFrame) {
  TempFolder folder;
  // Joining the folder with the file name gives the path used in the script text.
  ScriptRun run("wait 20\nscreenshot " + (folder / "shot.png") + "\nquit");
  ASSERT_TRUE(run.Frames(20));
  ASSERT_FALSE(run.runner->Failed()) << run.runner->Failure();
  PngImage image;
  std::string error;
  ASSERT_TRUE(ReadPng(folder / "shot.png", image, error)) << error;
  // The written image is the 1 x 1 frame presented by Frames.
  ASSERT_EQ(image.width, 1);
  EXPECT_EQ(image.At(0, 0), 0xFF00FF00u);
}

}  // namespace
}  // namespace platform
