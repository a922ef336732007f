/*
 * Runs the play screen's timer. Step moves the level's time, counting down in timed play and up
 * otherwise, and hands long frames to a bank that pays out at most kMaxStep per call. Advance
 * keeps a separate level clock. Show redraws the text, its pulse and the two hands from the whole
 * seconds left. Start must come before the first Step, and StartClock before the first Show.
 */
#include "screens/Tv2PlayTimer.h"

#include "engine/EngineRoutines.h"
#include "engine/EngineSounds.h"
#include "foundation/CheckedMath.h"
#include "foundation/MultiLanguages.h"

namespace {

constexpr int32_t kPulseBelowMs = 10000;
constexpr int32_t kPulseStep = 7;

double Angle(const Ref<IWidget>& widget) {
  return widget->GetPropertyDef("angle", Variant(0)).ToDouble();
}

}  // namespace

void TPlayTimer::Attach() {
  accentSound_ = widgets_.timerText ? widgets_.timerText->FindSound("sound_accent_time") : nullptr;
}

void TPlayTimer::Reset() {
  for (const Ref<IWidget>& hand : {widgets_.minuteHand, widgets_.secondHand})
    if (hand) hand->SetProperty("angle", Variant(180));
  if (widgets_.timerText) {
    widgets_.timerText->SetProperty("text", Variant(""));
    widgets_.timerText->SetTransparentLevel(255);
  }
  firstTick_ = false;
  banked_ = 0;
  pulseStep_ = 0;
}

void TPlayTimer::Start(int32_t time) {
  timer_ = time;
  firstTick_ = true;
}

void TPlayTimer::StartClock() {
  timeSeparator_ = TranslateText("%time_separator%");
  lastSecondShown_ = -1;
  // Setting -1 makes the next Show write the text whatever the seconds are.
  clock_ = 0;
}

void TPlayTimer::Advance(int32_t dt) {
  clock_ = SaturatingAdd(clock_, dt);
}

std::optional<int32_t> TPlayTimer::Step(int32_t elapsed) {
  int32_t step = elapsed;
  int32_t charge = elapsed;
  // Once anything is banked, every frame joins the bank so the steps keep their order: elapsed
  // 2500 gives a 1000 step and banks 1500, then two frames of 16 ms give 1000 and 532.
  if (banked_ > 0 || elapsed >= kMaxStep) {
    banked_ = SaturatingAdd(banked_, elapsed);
    if (banked_ <= kMaxStep) {
      step = banked_;
      banked_ = 0;
    } else {
      step = kMaxStep;
      banked_ -= kMaxStep;
    }
    charge = 0;
  }
  // The first step after Start leaves the timer alone but still returns its charge.
  if (firstTick_) {
    firstTick_ = false;
  } else if (!timed_) {
    timer_ = SaturatingAdd(timer_, step);
  } else if (timer_ >= 1) {
    // Can end below zero (500 - 1000 gives -500); the next step then returns nothing, though its
    // elapsed time has already joined the bank.
    timer_ = SaturatingAdd(timer_, -int64_t(step));
  } else {
    return std::nullopt;
  }
  return charge;
}

// As the timer text would play it at volume 100, without looking it up by name (a name
// long enough to be copied into the heap) at every update.
void TPlayTimer::PlayAccent() {
  IEngine* engine = screen_.GetEngine();
  if (accentSound_ && engine) PlaySoundWithValues(*engine, accentSound_, 100, 0);
}

void TPlayTimer::Show() {
  if (!timed_) return;
  const int32_t seconds = timer_ / 1000;
  if (const Ref<IWidget>& text = widgets_.timerText) {
    if (seconds != lastSecondShown_) {
      lastSecondShown_ = seconds;
      text->SetProperty("text", Variant(FormatMinSec(seconds, timeSeparator_)));
    }
    // Until the pulse starts, each call plays the accent; under ten seconds the pulse begins at
    // +7.
    if (pulseStep_ == 0) {
      if (timer_ < kPulseBelowMs) pulseStep_ = kPulseStep;
      PlayAccent();
    } else {
      int32_t level = text->GetTransparentLevel();
      // The pulse turns at either end, so the level stays within 0..255: at 255 the step turns to
      // -7 and gives 248.
      if (level < kPulseStep || level > 255 - kPulseStep) pulseStep_ = -pulseStep_;
      text->SetTransparentLevel(ModSafe(level + pulseStep_, 256));
    }
  }
  if (const Ref<IWidget>& second = widgets_.secondHand) {
    // Six degrees a second, starting from 180: 45 s gives 450, so 90.
    int32_t angle = ModSafe(SaturatingAdd(180, int64_t(seconds) * 6), 360);
    if (Angle(second) != angle) {
      second->SetProperty("angle", Variant(angle));
      if (const Ref<IWidget>& minute = widgets_.minuteHand) {
        // A tenth of a degree a second, six a minute: 600 s gives 240. It is only checked when the
        // second hand moves.
        int32_t minuteAngle = ModSafe(SaturatingAdd(180, seconds / 10), 360);
        if (Angle(minute) != minuteAngle) minute->SetProperty("angle", Variant(minuteAngle));
      }
    }
  }
}
