/*
 * Turns script text into ScriptCommand values and runs them one frame at a time. ParseScript
 * splits the text into lines, skips blank and "#" lines, and passes each of the others to
 * ParseLine, which chooses the command by its first word and checks the number and range of its
 * arguments. ScriptRunner::Step then runs the commands in order through Run. The start time of the
 * current command is kept in started_ and startTime_, so a wait can span many frames. Input goes
 * to the window as posted events, and Step stops as soon as a command has to wait or has posted
 * input. Fail and Quit both set finished_ and post a quit. The drag in progress and the hand's
 * generator persist from one frame to the next.
 */
#include "platform/Script.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/AsciiCase.h"
#include "platform/Clock.h"
#include "platform/ErrorText.h"
#include "platform/Events.h"
#include "platform/Folders.h"
#include "platform/Utf8.h"
#include "platform/Video.h"
#include "platform/Window.h"

namespace platform {
namespace {

// ReadWholeFile refuses any script longer than this (4 MiB).
constexpr size_t kMaxScriptBytes = 4u << 20;
// Keeps script coordinates well inside int32_t, so the offsets that a drag adds later cannot
// overflow.
constexpr int32_t kMaxCoordinate = 1000000;

// Splits on spaces and tabs only. A run of blanks gives no empty word, so "  a\tb " gives {"a",
// "b"}.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The line after its first word, without the blanks around it.
std::string Rest(const std::string& line) {
  // Skips leading blanks, then the first word, then the blanks after it. The blanks inside the
  // rest are kept, so "char  a b " gives "a b". A line of one word gives an empty string.
  size_t i = line.find_first_not_of(" \t");
  i = line.find_first_of(" \t", i);
  if (i == std::string::npos) return {};
  i = line.find_first_not_of(" \t", i);
  if (i == std::string::npos) return {};
  size_t end = line.find_last_not_of(" \t");
  return line.substr(i, end + 1 - i);
}

// The number may be decimal or have a "0x"/"0X" hex prefix. The whole word must be consumed and
// the value must lie in [low, high], so "12a" and out-of-range values fail. A bare "0x" is not
// treated as hex and fails as decimal.
bool ParseNumber(const std::string& word, int64_t low, int64_t high, int64_t& value) {
  int base = 10;
  const char* first = word.data();
  const char* last = word.data() + word.size();
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    base = 16;
    first += 2;
  }
  auto [end, error] = std::from_chars(first, last, value, base);
  return error == std::errc() && end == last && first != last && value >= low && value <= high;
}

bool EndsWithPng(const std::string& name) {
  // The name needs at least one character before the extension, so ".png" alone is refused. The
  // extension is matched without regard to case.
  return name.size() > 4 && SameText(name.substr(name.size() - 4), ".png");
}

// "alt+ctrl+0x41": the modifiers, then the key's code.
bool ParseKey(const std::string& word, ScriptCommand& command) {
  struct Modifier {
    const char* name;
    uint8_t bit;
  };
  static constexpr Modifier kModifiers[] = {
      {"alt", kScriptAlt}, {"ctrl", kScriptControl}, {"shift", kScriptShift}};
  // Every '+'-separated piece before the last must name a modifier, and a repeated modifier only
  // sets its bit again. The last piece is the code, from 1 to 254. For example, "ctrl+shift+65"
  // gives modifiers 2|1 and key 65.
  size_t start = 0;
  for (size_t plus; (plus = word.find('+', start)) != std::string::npos; start = plus + 1) {
    std::string name = word.substr(start, plus - start);
    const Modifier* found = nullptr;
    for (const Modifier& m : kModifiers) {
      if (SameText(name, m.name)) found = &m;
    }
    if (!found) return false;
    command.modifiers |= found->bit;
  }
  int64_t code = 0;
  if (!ParseNumber(word.substr(start), 1, 254, code)) return false;
  command.key = uint32_t(code);
  return true;
}

// The character a key types while Alt is held, as the keyboard gives it without regard
// to the layout; 0 for none.
uint32_t AltCharacter(uint32_t virtualKey, bool shift) {
  // Codes 'A' to 'Z' are taken as the letters themselves and lowered without Shift, so 65 gives
  // 'a' (97) and shift+65 gives 'A'.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return shift ? virtualKey : virtualKey + ('a' - 'A');
  if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ') return virtualKey;
  return KeyTypesControlCharacter(virtualKey) ? virtualKey : 0;
}

// The commands that take no argument; null for any other name.
const ScriptOp* CommandWithoutArguments(const std::string& name) {
  // The returned pointer points into this static table, so it outlives the call.
  static constexpr std::pair<std::string_view, ScriptOp> kCommands[] = {
      {"close", ScriptOp::Close},  // the window's close button
      {"quit", ScriptOp::Quit},
  };
  for (const auto& [command, op] : kCommands)
    if (command == name) return &op;
  return nullptr;
}

// Parses one line that has a command; the message of a bad line without its number.
bool ParseLine(const std::string& line, ScriptCommand& command, std::string& error) {
  std::vector<std::string> words = Words(line);
  // words[0] always exists, because ParseScript passes only lines whose first non-blank character
  // is not '#'.
  const std::string& name = words[0];
  size_t arguments = words.size() - 1;
  int64_t a = 0, b = 0;
  auto wrongArguments = [&](const char* usage) {
    error = std::string("expected \"") + usage + "\"";
    return false;
  };
  if (name == "wait") {
    if (arguments != 1 || !ParseNumber(words[1], 0, INT32_MAX, a)) return wrongArguments("wait MS");
    command.op = ScriptOp::Wait;
    command.milliseconds = uint32_t(a);
  } else if (name == "wait-screen") {
    if (arguments < 1 || arguments > 2 ||
        (arguments == 2 && !ParseNumber(words[2], 0, INT32_MAX, a))) {
      return wrongArguments("wait-screen NAME [MS]");
    }
    command.op = ScriptOp::WaitScreen;
    command.text = words[1];
    command.milliseconds = arguments == 2 ? uint32_t(a) : kDefaultScreenWait;
  } else if (name == "move" || name == "click" || name == "press" || name == "release") {
    bool button = name != "move";
    // move takes exactly two numbers. The button commands also accept a third word naming the
    // button.
    bool ok = (arguments == 2 || (button && arguments == 3)) &&
              ParseNumber(words[1], -kMaxCoordinate, kMaxCoordinate, a) &&
              ParseNumber(words[2], -kMaxCoordinate, kMaxCoordinate, b);
    if (ok && arguments == 3) {
      ok = words[3] == "left" || words[3] == "right";
      // Any word other than "right" leaves Left here; an invalid third word has already made ok
      // false.
      command.button = words[3] == "right" ? ScriptButton::Right : ScriptButton::Left;
    }
    // The usage text for a button command is a temporary string. wrongArguments copies it into
    // error before the temporary ends.
    if (!ok) return wrongArguments(button ? (name + " X Y [left|right]").c_str() : "move X Y");
    command.op = name == "move"    ? ScriptOp::Move
                 : name == "click" ? ScriptOp::Click
                 : name == "press" ? ScriptOp::Press
                                   : ScriptOp::Release;
    command.point = {int32_t(a), int32_t(b)};
  } else if (name == "hand") {
    int64_t seed = 1;
    if ((arguments != 2 && arguments != 3) || !ParseNumber(words[1], 0, 1000, a) ||
        !ParseNumber(words[2], a, 1000, b) ||
        (arguments == 3 && !ParseNumber(words[3], 0, INT64_MAX, seed))) {
      return wrongArguments("hand MIN MAX [SEED] (0 <= MIN <= MAX <= 1000)");
    }
    command.op = ScriptOp::Hand;
    command.point = {int32_t(a), int32_t(b)};
    command.seed = uint64_t(seed);
  } else if (name == "drag") {
    int64_t c = 0, d = 0;
    if (arguments != 4 || !ParseNumber(words[1], -kMaxCoordinate, kMaxCoordinate, a) ||
        !ParseNumber(words[2], -kMaxCoordinate, kMaxCoordinate, b) ||
        !ParseNumber(words[3], -kMaxCoordinate, kMaxCoordinate, c) ||
        !ParseNumber(words[4], -kMaxCoordinate, kMaxCoordinate, d)) {
      return wrongArguments("drag X1 Y1 X2 Y2");
    }
    command.op = ScriptOp::Drag;
    command.point = {int32_t(a), int32_t(b)};
    command.to = {int32_t(c), int32_t(d)};
  } else if (name == "key") {
    if (arguments != 1 || !ParseKey(words[1], command)) {
      return wrongArguments(
          "key [MOD+]VK (MOD: alt, ctrl or shift; VK: a virtual-key code from 1 to 254)");
    }
    command.op = ScriptOp::Key;
  } else if (name == "char") {
    command.text = Rest(line);
    if (command.text.empty()) return wrongArguments("char TEXT");
    if (!ForEachCodePoint(command.text, [](uint32_t) {})) {
      error = "char: the text is not valid UTF-8";
      return false;
    }
    command.op = ScriptOp::Char;
  } else if (name == "screenshot") {
    command.text = Rest(line);
    if (!EndsWithPng(command.text)) return wrongArguments("screenshot FILE.png");
    command.op = ScriptOp::Screenshot;
  } else if (name == "expect-screen") {
    if (arguments != 1) return wrongArguments("expect-screen NAME");
    command.op = ScriptOp::ExpectScreen;
    command.text = words[1];
  } else if (name == "play-task") {
    // Exactly one slash is allowed, and it may be neither first nor last. "a/b" passes; "/b", "a/"
    // and "a/b/c" fail.
    const size_t slash = arguments == 1 ? words[1].find('/') : std::string::npos;
    if (slash == std::string::npos || slash == 0 || slash + 1 == words[1].size() ||
        words[1].find('/', slash + 1) != std::string::npos)
      return wrongArguments("play-task CASE/TASK");
    command.op = ScriptOp::PlayTask;
    command.text = words[1];
  } else if (name == "seed") {
    if (arguments != 1 || !ParseNumber(words[1], 0, INT64_MAX, a)) return wrongArguments("seed N");
    command.op = ScriptOp::Seed;
    command.seed = uint64_t(a);
  } else if (const ScriptOp* op = CommandWithoutArguments(name)) {
    // The command's own name serves as its usage text.
    if (arguments != 0) return wrongArguments(name.c_str());
    command.op = *op;
  } else {
    error = "unknown command \"" + name + "\"";
    return false;
  }
  return true;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                 std::string& error) {
  commands.clear();
  // Every line is counted, skipped ones included, so "line N" points at the file's own line. A
  // trailing '\r' is removed so that CRLF files parse the same.
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    // The command is added before it is parsed. On a failure the whole list is cleared, so the
    // caller never gets a partial script.
    ScriptCommand& command = commands.emplace_back();
    command.line = number;
    std::string message;
    if (!ParseLine(line, command, message)) {
      error = "line " + std::to_string(number) + ": " + message;
      commands.clear();
      return false;
    }
  }
  return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& commands, std::string& error) {
  std::string text;
  // errno is reset first so that a read failure with no system error code gives the "not a small
  // regular file" text instead of a stale code.
  errno = 0;
  if (!ReadWholeFile(path, text, kMaxScriptBytes)) {
    int code = errno;
    error = "script " + path + ": cannot read it" +
            (code ? ": " + SystemErrorText(code) : std::string(" (not a small regular file)"));
    return false;
  }
  if (!ParseScript(text, commands, error)) {
    error = "script " + path + ", " + error;
    return false;
  }
  return true;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, Window& window, Video& video,
                           Clock& clock, bool quitAtEnd)
    : commands_(std::move(commands)),
      window_(window),
      video_(video),
      clock_(clock),
      quitAtEnd_(quitAtEnd) {}

// Run returns false when the command must wait, fails or quits, and then next_ stays where it is
// for the next frame. started_ is reset so the following command records its own start time.
void ScriptRunner::Step(ScriptHost& host) {
  while (!finished_ && next_ < commands_.size()) {
    bool yield = false;
    if (!Run(commands_[next_], host, yield)) return;
    ++next_;
    started_ = false;
    if (yield) return;
  }
  // This point is reached only once. Running out of commands marks the script finished, and with
  // quitAtEnd it also ends the program.
  if (finished_) return;
  finished_ = true;
  if (quitAtEnd_) window_.PostQuit();
}

void ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
  failure_ = "script line " + std::to_string(command.line) + ": " + message;
  finished_ = true;
  window_.PostQuit();
}

void ScriptRunner::PostKey(const ScriptCommand& command) {
  // Each modifier bit is paired with the virtual-key code that PostKey presses for it. The
  // modifiers go down in this order: Shift, Control, Alt.
  static constexpr struct {
    uint8_t bit;
    uint32_t virtualKey;
  } kHeld[] = {{kScriptShift, 16}, {kScriptControl, 17}, {kScriptAlt, 18}};
  // Flags for a key release: a repeat count of one, the key was down, and it is now released.
  const uint32_t up = kKeyRepeatOne | kKeyWasDown | kKeyReleased;
  bool alt = (command.modifiers & kScriptAlt) != 0;
  bool shift = (command.modifiers & kScriptShift) != 0;
  // Key messages carry the Alt bit while Alt is down, the Alt key's own down included.
  uint32_t altBit = alt ? input::kAltBit : 0;
  for (const auto& held : kHeld) {
    if (command.modifiers & held.bit) {
      window_.PostEvent(KeyEvent(input::kKeyDown, held.virtualKey,
                                 kKeyRepeatOne | (held.bit == kScriptAlt ? altBit : 0)));
    }
  }
  window_.PostEvent(KeyEvent(input::kKeyDown, command.key, kKeyRepeatOne | altBit));
  if (alt) {
    // With Alt held the key is a shortcut: a character message whose data is the Alt bit.
    if (uint32_t c = AltCharacter(command.key, shift)) {
      window_.PostEvent(KeyEvent(input::kChar, c, input::kAltBit));
    }
  } else if (KeyTypesControlCharacter(command.key)) {
    window_.PostEvent(KeyEvent(input::kChar, command.key, kKeyRepeatOne));
  }
  window_.PostEvent(KeyEvent(input::kKeyUp, command.key, up | altBit));
  // The modifiers are released in reverse order. For example, ctrl+shift+65 posts Shift down, Ctrl
  // down, 65 down, 65 up, Ctrl up, Shift up.
  for (size_t i = std::size(kHeld); i-- > 0;) {
    if (command.modifiers & kHeld[i].bit) {
      window_.PostEvent(KeyEvent(input::kKeyUp, kHeld[i].virtualKey, up));
    }
  }
}

void ScriptRunner::PostPointer(ScriptHost& host, Point design) {
  // The pointer goes there too, for what reads its position rather than events.
  Point p = host.DesignToWindow(design);
  // The cursor is warped before the move event is posted, so a position read during that event's
  // handling already matches it.
  window_.WarpCursor(p);
  window_.PostEvent(MouseEvent(input::kMouseMove, p.X, p.Y, heldButtons_));
}

void ScriptRunner::PostButton(ScriptHost& host, Point design, ScriptButton button, bool down) {
  Point p = host.DesignToWindow(design);
  bool right = button == ScriptButton::Right;
  uint32_t flag = right ? kMouseFlagRight : kMouseFlagLeft;
  uint32_t message;
  if (down) {
    // heldButtons_ is updated before posting, so the event carries the button state after the
    // change. A release therefore no longer lists its own button.
    heldButtons_ |= flag;
    message = right ? input::kRightButtonDown : input::kLeftButtonDown;
  } else {
    heldButtons_ &= ~flag;
    message = right ? input::kRightButtonUp : input::kLeftButtonUp;
  }
  window_.PostEvent(MouseEvent(message, p.X, p.Y, heldButtons_));
}

uint32_t ScriptRunner::HandDraw() {
  // splitmix64: small, and the same on every platform.
  uint64_t z = (handState_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((z ^ (z >> 31)) >> 32);
}

int32_t ScriptRunner::HandBetween(int32_t low, int32_t high) {
  // The result is low plus the draw modulo the range's size. For example, (-4, 4) gives -4 + draw
  // % 9. The caller must pass high >= low.
  return low + int32_t(HandDraw() % uint32_t(high - low + 1));
}

bool ScriptRunner::StepDrag(const ScriptCommand& command, ScriptHost& host) {
  constexpr int32_t kGrabSlack = 4;  // px a hand's grab lands off the point it aims at
  constexpr int32_t kWobble = 6;     // px a carrying hand strays off the straight way
  // The first call builds the whole path. Draws happen in a fixed order: grab X, grab Y, angle,
  // miss, move count, then two wobbles per point. Changing that order changes every later drag
  // made with the same seed.
  if (dragPath_.empty()) {
    Point grab{command.point.X + HandBetween(-kGrabSlack, kGrabSlack),
               command.point.Y + HandBetween(-kGrabSlack, kGrabSlack)};
    // The thing held keeps the grab's offset; the drop adds the hand's miss, a distance
    // between MIN and MAX in a drawn direction (exact to the pixel's rounding).
    double angle = double(HandDraw()) / 4294967296.0 * 6.283185307179586;
    double miss = double(HandBetween(handMin_, handMax_));
    // The drop is the end point plus the grab's offset plus the miss vector. For example, with a
    // start of (100,100), an end of (300,100), a grab at (103,98), a miss of 10 and an angle of 0,
    // the drop lands at (313,98).
    Point drop{
        command.to.X + (grab.X - command.point.X) + int32_t(std::lround(miss * std::cos(angle))),
        command.to.Y + (grab.Y - command.point.Y) + int32_t(std::lround(miss * std::sin(angle)))};
    // The path holds moves + 1 points: the grab, moves - 1 points in between, and the drop.
    int moves = HandBetween(10, 16);
    dragPath_.push_back(grab);
    for (int i = 1; i < moves; ++i) {
      // Quick in the middle, slow at both ends, and a little off the line.
      double t = double(i) / moves;
      // This is smoothstep: t = 0.5 stays 0.5, while t = 0.1 becomes 0.028, so the steps are short
      // near both ends.
      t = t * t * (3 - 2 * t);
      dragPath_.push_back(
          {grab.X + int32_t(std::lround((drop.X - grab.X) * t)) + HandBetween(-kWobble, kWobble),
           grab.Y + int32_t(std::lround((drop.Y - grab.Y) * t)) + HandBetween(-kWobble, kWobble)});
    }
    dragPath_.push_back(drop);
    dragNext_ = 0;
  }
  Point p = dragPath_[dragNext_];
  PostPointer(host, p);
  // Each call posts one point. The first point also presses the left button, and the last one
  // releases it and clears the path for the next drag.
  if (dragNext_ == 0) PostButton(host, p, ScriptButton::Left, true);
  bool done = ++dragNext_ == dragPath_.size();
  if (done) {
    PostButton(host, p, ScriptButton::Left, false);
    dragPath_.clear();
  }
  return done;
}

bool ScriptRunner::Run(const ScriptCommand& command, ScriptHost& host, bool& yield) {
  // Milliseconds are uint32_t, so now - startTime_ stays correct when the clock wraps around.
  uint32_t now = clock_.Milliseconds();
  if (!started_) {
    started_ = true;
    startTime_ = now;
  }
  uint32_t waited = now - startTime_;
  switch (command.op) {
    case ScriptOp::Wait:
      // Until the time has passed, this returns false while started_ stays set, so the wait counts
      // from the frame on which it began.
      return waited >= command.milliseconds;
    case ScriptOp::WaitScreen: {
      std::string top = host.TopScreenName();
      if (SameText(top, command.text)) return true;
      // Fail sets finished_, which ends Step's loop even though this returns false.
      if (waited >= command.milliseconds) {
        Fail(command, "screen \"" + command.text + "\" not on top after " +
                          std::to_string(command.milliseconds) + " ms (top: \"" + top + "\")");
      }
      return false;
    }
    case ScriptOp::ExpectScreen: {
      std::string top = host.TopScreenName();
      if (SameText(top, command.text)) return true;
      Fail(command, "expected screen \"" + command.text + "\", top is \"" + top + "\"");
      return false;
    }
    case ScriptOp::PlayTask: {
      std::string error;
      if (host.PlayTask(command.text, error)) {
        yield = true;  // the game shows the level first
        return true;
      }
      // An empty error means the game is not ready yet. The command is retried each frame until
      // kDefaultScreenWait has passed, and only then fails.
      if (error.empty() && waited < kDefaultScreenWait) return false;
      if (error.empty())
        error = "the game was not ready after " + std::to_string(kDefaultScreenWait) + " ms";
      Fail(command, "play-task " + command.text + ": " + error);
      return false;
    }
    case ScriptOp::Move:
    case ScriptOp::Click:
    case ScriptOp::Press:
    case ScriptOp::Release: {
      PostPointer(host, command.point);
      if (command.op == ScriptOp::Click || command.op == ScriptOp::Press)
        PostButton(host, command.point, command.button, true);
      if (command.op == ScriptOp::Click || command.op == ScriptOp::Release)
        PostButton(host, command.point, command.button, false);
      // The runner yields so the engine handles the posted input before the next command runs.
      yield = true;
      return true;
    }
    case ScriptOp::Hand:
      handMin_ = command.point.X;
      handMax_ = command.point.Y;
      // Resetting the generator here means a given seed gives the same drags however many draws
      // came before.
      handState_ = command.seed;
      return true;
    case ScriptOp::Drag:
      // One point a frame, as a hand's moves come.
      yield = true;
      // The result stays false until the drop, so the same Drag command runs again on the next
      // frame.
      return StepDrag(command, host);
    case ScriptOp::Close:
      window_.PostEvent(PlainEvent(EventType::CloseRequest));
      yield = true;
      return true;
    case ScriptOp::Key:
      PostKey(command);
      yield = true;
      return true;
    case ScriptOp::Char: {
      ForEachCodePoint(command.text, [this](uint32_t code) {
        window_.PostEvent(KeyEvent(input::kChar, code, kKeyRepeatOne));
      });
      yield = true;
      return true;
    }
    case ScriptOp::Screenshot: {
      std::string error;
      if (video_.Screenshot(PathFromStartFolder(command.text), error)) return true;
      Fail(command, "screenshot: " + error);
      return false;
    }
    case ScriptOp::Seed:
      host.Reseed(command.seed);
      return true;
    case ScriptOp::Quit:
      finished_ = true;
      window_.PostQuit();
      // Returning false keeps next_ where it is; finished_ then stops any further Step.
      return false;
  }
  // Reached only for an op value that no case lists; that command counts as done.
  return true;
}

}  // namespace platform
