#include "screens/Tv2PlayScores.h"

#include <algorithm>

#include "engine/EngineRoutines.h"
#include "foundation/CheckedMath.h"
#include "foundation/Params.h"

namespace {

struct TComboStep {
  int32_t finds;
  int32_t bonus;
  const char* label;  // a language key: the player sees why the score jumps
};
// The fifth step closes the series; it pays in line with the four before it. The labels
// rise with the bonus, and the last two share the highest.
constexpr TComboStep kComboSteps[] = {{3, 300, "%SUPER!%"},
                                      {6, 700, "%EXCELLENT!%"},
                                      {9, 1200, "%GRAND!%"},
                                      {12, 2000, "%PERFECT!%"},
                                      {15, 3000, "%PERFECT!%"}};

// A combo's label stands in the half of the scene away from the find, so that neither the
// find's caption above the press nor the pointer covers it.
constexpr int32_t kComboLabelHigh = 150;
constexpr int32_t kComboLabelLow = 480;

constexpr int32_t kWrongClickWeight = 2000;
constexpr int32_t kPenaltyThreshold = 10000;

Ref<IParamCollection> At(const TPoint& point) {
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("x", Variant(point.X));
  params->SetValue("y", Variant(point.Y));
  return params;
}

}  // namespace

void TPlayScores::Reset() {
  if (widgets_.objectsCountText) {
    widgets_.objectsCountText->SetProperty("text", Variant(""));
    widgets_.objectsCountText->SetProperty("Count", Variant(0));
  }
  if (widgets_.scoresText) widgets_.scoresText->SetProperty("text", Variant(""));
  combo_ = 0;
  wrongAccumulator_ = 0;
  lastClick_ = -1;
  lastFind_ = -1;
  wrongClicks_ = 0;
  successClicks_ = 0;
  pending_ = 0;
}

void TPlayScores::Add(int32_t points) {
  pending_ = SaturatingAdd(pending_, points);
  if (pending_ <= 0) return;
  if (int64_t(countStep_) * countStep_ < pending_)
    ++countStep_;
  else
    --countStep_;
  int32_t amount = std::min(countStep_, pending_);
  if (amount < 0) amount = 0;
  pending_ -= amount;
  shown_ = SaturatingAdd(shown_, amount);
  ShowText();
  static const std::string kAddScores = "sound_add_scores";
  screen_.PlaySound(kAddScores);
}

void TPlayScores::ShowText() {
  if (widgets_.scoresText)
    widgets_.scoresText->SetProperty("text", Variant(FormatThousands(shown_)));
}

void TPlayScores::ShowObjectsLeft(int32_t count) {
  if (!widgets_.objectsCountText) return;
  widgets_.objectsCountText->SetProperty("text", Variant(std::to_string(count)));
  widgets_.objectsCountText->SetProperty("Count", Variant(count));
}

void TPlayScores::Found(const TPoint& point, int32_t clock) {
  ++combo_;
  for (const TComboStep& step : kComboSteps) {
    if (combo_ != step.finds) continue;
    // Through the screen: the managers' bonuses count up the same way.
    screen_.AddScores(step.bonus);
    Ref<IParamCollection> label = NewParamCollection();
    label->SetValue("text", Variant(step.label));
    label->SetValue("bonus", Variant(step.bonus));
    label->SetValue("x", Variant(point.X));
    label->SetValue("y", Variant(point.Y));
    // The scene ends at the panel's top; its middle rounds down the way the label reads.
    const int32_t sceneMiddle = (widgets_.layout.panelTop + 1) / 2;
    label->SetValue("label_top", Variant(point.Y < sceneMiddle ? kComboLabelLow : kComboLabelHigh));
    screen_.PlayEffect("combo_bonus", label);
    if (step.finds == 15) combo_ = 0;
    break;
  }
  screen_.PlaySound("sound_success_click");
  Ref<IParamCollection> params = NewParamCollection();
  params->SetValue("radius", Variant(50));
  params->SetValue("duration", Variant(1000));
  params->SetValue("x", Variant(point.X));
  params->SetValue("y", Variant(point.Y));
  screen_.PlayEffect("ps_star_circle_wide", params);
  lastClick_ = clock;
  lastFind_ = clock;
}

void TPlayScores::Missed(const TPoint& point, int32_t clock, bool hastens, bool timed) {
  combo_ = 0;
  if (hastens) wrongAccumulator_ = SaturateInt32(int64_t(wrongAccumulator_) + kWrongClickWeight);
  if (timed && wrongAccumulator_ > kPenaltyThreshold) {
    screen_.TickTimer(kPenaltyMs);
    Ref<IParamCollection> params = At(point);
    params->SetValue("value", Variant(kPenaltyMs));
    params->SetValue("seconds", Variant(kPenaltyMs / 1000));
    screen_.PlayEffect("wrong_clicks_penalty", params);
    wrongAccumulator_ = 0;
    screen_.PlaySound("sound_wrong_clicks_penalty");
  }
  screen_.PlaySound("sound_wrong_click");
  // Every miss is answered where it happened, not only the one that costs time.
  screen_.PlayEffect("wrong_click", At(point));
  lastClick_ = clock;
  wrongClicks_ = SaturateInt32(int64_t(wrongClicks_) + 1);
}

void TPlayScores::Decay(int32_t elapsed, int32_t clock) {
  if (lastClick_ >= 0 && int64_t(clock) >= int64_t(lastClick_) + kComboWindowMs) {
    combo_ = 0;
    lastClick_ = -1;
  }
  if (wrongAccumulator_ > 0)
    wrongAccumulator_ = SaturateInt32(int64_t(wrongAccumulator_) - elapsed);
  else if (wrongAccumulator_ < 0)
    wrongAccumulator_ = 0;
}

int32_t TPlayScores::SinceLastFind(int32_t clock) const {
  return SaturateInt32(int64_t(clock) - lastFind_);
}

void TPlayScores::Settle() {
  shown_ = SaturateInt32(int64_t(shown_) + pending_);
  pending_ = 0;
}
