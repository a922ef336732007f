// The SDL backend's translation of keyboard, text, mouse and window events into the
// messages, key codes, characters and flags the game tests.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Letterbox.h"
#include "platform/sdl/SdlInput.h"

namespace platform {
namespace {

// Pops until empty and keeps the queue's order, so each test sees every event once, in order.
std::vector<Event> Drain(EventQueue& queue) {
  std::vector<Event> events;
  Event e;
  while (queue.Pop(e)) events.push_back(e);
  return events;
}

// Builds a key event with both the outer type and key.type set. A repeat of 0 marks a first press.
SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, Uint16 mod, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

struct Message {
  uint32_t message;
  uint32_t key;
  uint32_t keyData;
};

// Letters and digits take their virtual-key code from the key's physical place (the scancode), not
// from the layout's symbol. The letter itself comes through text events. Only some keys type a
// character on key-down, such as Escape, Backspace, Tab and Enter, or any key with left Alt held.
// Right Alt sets no Alt bit, and keys with no code give no message.
TEST(SdlInput, KeysGiveVirtualKeyCodesAndCharacters) {
  struct Case {
    const char* name;
    SDL_Event event;
    std::vector<Message> expected;
  };
  const uint32_t up = kKeyRepeatOne | kKeyWasDown | kKeyReleased;
  const Case cases[] = {
      {"letter down gives only the key (text comes separately)",
       Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 0),
       {{256, 'A', 1}}},
      {"letter up", Key(SDL_KEYUP, SDLK_q, SDL_SCANCODE_Q, 0), {{257, 'Q', up}}},
      {"repeated key-down says the key was down",
       Key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 1),
       {{256, 37, 1 | kKeyWasDown}}},
      {"Escape types character 27",
       Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0),
       {{256, 27, 1}, {258, 27, 1}}},
      {"Backspace types character 8",
       Key(SDL_KEYDOWN, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0),
       {{256, 8, 1}, {258, 8, 1}}},
      {"Tab types character 9",
       Key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, 0),
       {{256, 9, 1}, {258, 9, 1}}},
      {"keypad Enter is Enter",
       Key(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0),
       {{256, 13, 1}, {258, 13, 1}}},
      {"Escape up types nothing",
       Key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0),
       {{257, 27, up}}},
      {"Alt+Enter is character 13 with exactly the Alt bit",
       Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT),
       {{256, 13, 1 | input::kAltBit}, {258, 13, input::kAltBit}}},
      {"Alt+f types f with the Alt bit",
       Key(SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LALT),
       {{256, 'F', 1 | input::kAltBit}, {258, 'f', input::kAltBit}}},
      {"Alt+Shift+r types R",
       Key(SDL_KEYDOWN, SDLK_r, SDL_SCANCODE_R, KMOD_LALT | KMOD_LSHIFT),
       {{256, 'R', 1 | input::kAltBit}, {258, 'R', input::kAltBit}}},
      {"Alt+F4 types nothing",
       Key(SDL_KEYDOWN, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT),
       {{256, 115, 1 | input::kAltBit}}},
      {"right Alt (AltGr) is not the Alt of shortcuts",
       Key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q, KMOD_RALT),
       {{256, 'Q', 1}}},
      {"F12", Key(SDL_KEYDOWN, SDLK_F12, SDL_SCANCODE_F12, 0), {{256, 123, 1}}},
      {"Home", Key(SDL_KEYDOWN, SDLK_HOME, SDL_SCANCODE_HOME, 0), {{256, 36, 1}}},
      {"keypad 7", Key(SDL_KEYDOWN, SDLK_KP_7, SDL_SCANCODE_KP_7, 0), {{256, 103, 1}}},
      {"French number row: the key's place gives the digit",
       Key(SDL_KEYDOWN, SDLK_AMPERSAND, SDL_SCANCODE_1, 0),
       {{256, '1', 1}}},
      {"letter of a non-Latin layout: the key's place gives the letter",
       Key(SDL_KEYDOWN, 0x0444, SDL_SCANCODE_A, 0),
       {{256, 'A', 1}}},
      {"punctuation", Key(SDL_KEYDOWN, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0), {{256, 186, 1}}},
      {"either Shift is 16",
       Key(SDL_KEYDOWN, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT),
       {{256, 16, 1}}},
      {"a key without a code gives nothing",
       Key(SDL_KEYDOWN, SDLK_AUDIONEXT, SDL_SCANCODE_AUDIONEXT, 0),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputContext context;
    // The context's modifiers are made to match the event's own mod.
    context.modifiers = c.event.key.keysym.mod;
    EventQueue queue;
    TranslateSdlEvent(c.event, context, queue);
    std::vector<Event> events = Drain(queue);
    // The count is asserted first, so the loop never indexes past the expected list.
    ASSERT_EQ(events.size(), c.expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].type, EventType::Key);
      EXPECT_EQ(events[i].message, c.expected[i].message);
      EXPECT_EQ(events[i].key, c.expected[i].key);
      EXPECT_EQ(events[i].keyData, c.expected[i].keyData);
    }
  }
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The zero-filled event leaves the last byte as a terminator, so even over-long input stays
  // terminated.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// Each UTF-8 character of the text becomes one kChar message whose data is kKeyRepeatOne, in the
// order the characters appear.
TEST(SdlInput, TextBecomesOneCharacterMessagePerCharacter) {
  InputContext context;
  EventQueue queue;
  TranslateSdlEvent(Text("a\xC3\xA9\xE2\x82\xAC"), context, queue);  // a, e acute, euro
  std::vector<Event> events = Drain(queue);
  ASSERT_EQ(events.size(), 3u);
  const uint32_t codes[] = {'a', 0xE9, 0x20AC};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].message, input::kChar);
    EXPECT_EQ(events[i].key, codes[i]);
    EXPECT_EQ(events[i].keyData, kKeyRepeatOne);
  }
  // With left Alt held the key-down has typed the character already.
  context.modifiers = KMOD_LALT;
  TranslateSdlEvent(Text("f"), context, queue);
  EXPECT_TRUE(queue.Empty());
  // Malformed text stops at the bad byte and never reads past the text.
  context.modifiers = 0;
  TranslateSdlEvent(Text("x\xC3"), context, queue);
  // Only the "x" before the truncated sequence comes through.
  EXPECT_EQ(Drain(queue).size(), 1u);
}

SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks, Sint32 x, Sint32 y) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(Sint32 x, Sint32 y, Uint32 state) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  return e;
}

// Each button has its own down and up messages. The flags include the button on its down and not
// on its up. A second click becomes a double click only when context.doubleClicks is set, and a
// third click is a plain press again.
TEST(SdlInput, MouseMessagesAndFlags) {
  struct Case {
    const char* name;
    bool doubleClicks;
    SDL_Event event;
    uint32_t message;
    uint32_t flags;
  };
  const Case cases[] = {
      {"move", false, Motion(5, 6, 0), 512, 0},
      {"move dragging left", false, Motion(5, 6, SDL_BUTTON_LMASK), 512, kMouseFlagLeft},
      {"left down", false, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 6), 513,
       kMouseFlagLeft},
      {"left up", false, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 5, 6), 514, 0},
      {"right down", false, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 5, 6), 516,
       kMouseFlagRight},
      {"right up", false, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 5, 6), 517, 0},
      {"middle down", false, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 5, 6), 519,
       kMouseFlagMiddle},
      {"middle up", false, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 5, 6), 520, 0},
      {"second click without double clicks is a press", false,
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6), 513, kMouseFlagLeft},
      {"second click with double clicks", true,
       Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6), 515, kMouseFlagLeft},
      {"third click is a press again", true, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 5, 6),
       513, kMouseFlagLeft},
      {"right double click", true, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 5, 6), 518,
       kMouseFlagRight},
      {"middle double click", true, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 5, 6), 521,
       kMouseFlagMiddle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputContext context;
    context.doubleClicks = c.doubleClicks;
    EventQueue queue;
    TranslateSdlEvent(c.event, context, queue);
    std::vector<Event> events = Drain(queue);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventType::Mouse);
    EXPECT_EQ(events[0].message, c.message);
    EXPECT_EQ(events[0].mouseFlags, c.flags);
    // With no scaling in the default context, coordinates pass through unchanged.
    EXPECT_EQ(events[0].x, 5);
    EXPECT_EQ(events[0].y, 6);
  }
}

// The context remembers held buttons across events. After a left down, the right down reports both
// buttons plus Shift and Control from the modifiers. Once left is released only right remains, and
// either side's Shift or Control counts.
TEST(SdlInput, ButtonsHeldAndModifiersReachTheFlags) {
  InputContext context;
  EventQueue queue;
  TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 0, 0), context, queue);
  context.modifiers = KMOD_LSHIFT | KMOD_RCTRL;
  TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0), context, queue);
  TranslateSdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 0, 0), context, queue);
  TranslateSdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 0, 0), context, queue);
  std::vector<Event> events = Drain(queue);
  // The X1 button is consumed without producing any event.
  ASSERT_EQ(events.size(), 3u);  // side buttons have no message
  EXPECT_EQ(events[0].mouseFlags, kMouseFlagLeft);
  EXPECT_EQ(events[1].mouseFlags,
            kMouseFlagLeft | kMouseFlagRight | kMouseFlagShift | kMouseFlagControl);
  EXPECT_EQ(events[2].mouseFlags, kMouseFlagRight | kMouseFlagShift | kMouseFlagControl);
}

TEST(SdlInput, ScaledFullScreenMapsThePointerIntoTheFrame) {
  // A 1024 x 768 frame fitted to a 1920 x 1080 desktop: 1440 x 1080 from x = 240.
  InputContext context;
  // The dest rect is left, top, right, bottom. The scale is 1440 / 1024 = 1.40625, so (960, 540)
  // maps to ((960 - 240) / 1.40625, 540 / 1.40625) = (512, 384). Clamping pins x = 100 in the left
  // bar to 0 and x = 1919 in the right bar to 1023.
  context.pointer.scaled = context.pointer.clamp = true;
  context.pointer.dest = {240, 0, 1680, 1080};
  context.pointer.frame = {1024, 768};
  EventQueue queue;
  TranslateSdlEvent(Motion(960, 540, 0), context, queue);
  TranslateSdlEvent(Motion(100, 10, 0), context, queue);     // in the left bar
  TranslateSdlEvent(Motion(1919, 1079, 0), context, queue);  // in the right bar
  std::vector<Event> events = Drain(queue);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ((Point{events[0].x, events[0].y}), (Point{512, 384}));
  EXPECT_EQ((Point{events[1].x, events[1].y}), (Point{0, 7}));
  EXPECT_EQ((Point{events[2].x, events[2].y}), (Point{1023, 767}));
}

TEST(SdlInput, APointerPutInAShrunkWindowReportsThePointItWasSentTo) {
  // A 1024 x 768 frame in a 960 x 720 window: frame pixel 7 shares window pixel 7 with
  // frame pixel 8, which the window pixel's centre maps back to.
  PointerMap map;
  map.scaled = true;
  map.dest = {0, 0, 960, 720};
  map.frame = {1024, 768};
  // Frame 7 scales to window 7 × 960 / 1024 ≈ 6.56, shown as pixel 7. That pixel's centre, 7.5 ×
  // 1024 / 960 = 8.0, maps back to frame 8.
  Point output = FrameToOutput({7, 7}, map.dest, map.frame);
  EXPECT_EQ(output, (Point{7, 7}));
  EXPECT_EQ(MapPointer(map, output), (Point{8, 8}));
  map.pinned = true;
  map.pinnedOutput = output;
  map.pinnedFrame = {7, 7};
  // While pinned, the pinned output maps back to the exact frame point it was sent for.
  EXPECT_EQ(MapPointer(map, output), (Point{7, 7}));
  // At y = 8 the centre 8.5 × 1024 / 960 ≈ 9.07 gives 9, with no pin involved.
  EXPECT_EQ(MapPointer(map, {7, 8}), (Point{8, 9})) << "elsewhere the scaling alone";
}

TEST(SdlInput, WindowEventsAndCloseRequest) {
  struct Case {
    Uint32 type;
    Uint8 windowEvent;
    EventType expected;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, EventType::FocusGained},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, EventType::FocusLost},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, EventType::Minimised},
      {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, EventType::Restored},
      {SDL_QUIT, 0, EventType::CloseRequest},
      {SDL_RENDER_DEVICE_RESET, 0, EventType::VideoReset},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    // Window events are matched on both the event type and the window sub-event.
    e.window.event = c.windowEvent;
    InputContext context;
    EventQueue queue;
    TranslateSdlEvent(e, context, queue);
    std::vector<Event> events = Drain(queue);
    ASSERT_EQ(events.size(), 1u) << c.type;
    EXPECT_EQ(events[0].type, c.expected);
  }
  SDL_Event moved{};
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  InputContext context;
  EventQueue queue;
  TranslateSdlEvent(moved, context, queue);
  // A window move produces no event at all.
  EXPECT_TRUE(queue.Empty());
}

// Any 24-bit true-colour format reports 32 bits, while 16- and 8-bit formats report their own
// depth.
TEST(SdlInput, TrueColourModesAre32Bit) {
  EXPECT_EQ(ModeBitsPerPixel(SDL_PIXELFORMAT_RGB888), 32);  // what X11 reports as 24-bit
  EXPECT_EQ(ModeBitsPerPixel(SDL_PIXELFORMAT_ARGB8888), 32);
  EXPECT_EQ(ModeBitsPerPixel(SDL_PIXELFORMAT_RGB24), 32);
  EXPECT_EQ(ModeBitsPerPixel(SDL_PIXELFORMAT_RGB565), 16);
  EXPECT_EQ(ModeBitsPerPixel(SDL_PIXELFORMAT_INDEX8), 8);
}

// With no window manager the full-screen window may be given another size from outside
// (or come back from being minimised at another): the frame is shown at the size the
// window has, and the pointer lands at that scale. A 1024 x 768 design laid out wide by
// the engine for a 1280 x 800 display (a 1228 x 768 frame over the whole display), then
// shown in a window made 1024 x 768: 1024 x 640 from y = 64.
TEST(SdlInput, AWideFullScreenFrameIsShownAtTheSizeTheWindowHas) {
  VideoMode mode;
  mode.mode = PresentMode::WideFullScreen;
  mode.frame = {1228, 768};
  mode.dest = {0, 0, 1280, 800};
  const Size display{1280, 800};
  PointerMap map;
  // Shown at display size, the landing rect is the mode's own dest, and the pointer passes through
  // one to one.
  EXPECT_EQ(LandFrame(mode, mode.frame, display, display, map), mode.dest);
  EXPECT_FALSE(map.scaled) << "the engine maps display pixels itself";
  EXPECT_EQ(MapPointer(map, {640, 400}), (Point{640, 400}));

  // 1228 × 768 fitted to 1024 wide is 640 high, centred at (768 - 640) / 2 = 64.
  EXPECT_EQ(LandFrame(mode, mode.frame, display, {1024, 768}, map), (Rect{0, 64, 1024, 704}));
  // Each window pixel reaches the engine as the display pixel it stands for.
  EXPECT_EQ(MapPointer(map, {512, 384}), (Point{640, 400}));
  EXPECT_EQ(MapPointer(map, {0, 64}), (Point{0, 0}));
  EXPECT_EQ(MapPointer(map, {1023, 703}), (Point{1279, 799}));
  // A pointer the program puts at a display pixel is put where that pixel is shown.
  Point output = FrameToOutput({640 - map.offset.X, 400 - map.offset.Y}, map.dest, map.frame);
  EXPECT_EQ(output, (Point{512, 384}));

  // A wide layout that leaves bars on the display keeps its place there, and is fitted
  // whole into a smaller window.
  mode.dest = {40, 0, 1240, 800};
  EXPECT_EQ(LandFrame(mode, mode.frame, display, display, map), mode.dest);
  EXPECT_EQ(MapPointer(map, {40, 0}), (Point{40, 0}));
  // 1228 × 768 fitted to 800 wide is 500 high, so y starts at (600 - 500) / 2 = 50.
  EXPECT_EQ(LandFrame(mode, mode.frame, display, {800, 600}, map), (Rect{0, 50, 800, 550}));
  // The left edge of the shown frame maps back to the dest's left edge at display x = 40.
  EXPECT_EQ(MapPointer(map, {0, 50}), (Point{40, 0}));

  // Full screen of the design itself was always fitted to the window as it is.
  mode.mode = PresentMode::FullScreen;
  mode.frame = {1024, 768};
  EXPECT_EQ(LandFrame(mode, mode.frame, display, {1024, 768}, map), (Rect{0, 0, 1024, 768}));
  // A design-size frame in a window of the same size fills it, with no offset.
  EXPECT_EQ(map.offset, (Point{0, 0}));
}

}  // namespace
}  // namespace platform
