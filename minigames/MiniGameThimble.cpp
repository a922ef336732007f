/*
 * Runs a cup-and-ball game: the ball is put under a random cup, animated moves shuffle the cups,
 * and the player must click the cup that now holds it. LoadFromXml reads cups, moves and tasks in
 * that order, because each move's order is checked against the cup count. Update steps through the
 * states up to kShuffle whenever the last queued feedback has finished, and ClickCup then leads
 * from kWait to kRight or kWrong. The ball travels with its TElement record, which PlayMove
 * rearranges in step with each animation, so cups_ always describes where each cup stands now.
 * Each task's size sets the length of its shuffle, and the game is won after the last task.
 */
#include "minigames/MiniGameThimble.h"

#include <algorithm>

#include "foundation/Random.h"
#include "foundation/XmlAttributes.h"
#include "platform/InputConstants.h"

namespace {

// One attempt plays "size" + 1 moves; more than this is a data slip, not a shuffle.
constexpr int32_t kMostMovesPerAttempt = 1000;

// A permutation of the positions 0 .. Count - 1, or nothing.
bool ReadOrder(const std::string& text, size_t count, std::vector<int32_t>& order) {
  // Accepts only a full arrangement: with count 3, "2;0;1" gives the order 2, 0, 1, while "0;0;1"
  // stops at the repeated 0 and "0;1" fails the final size check.
  order.clear();
  std::vector<bool> seen(count, false);
  for (const std::string& entry : TMiniGameWidget::Split(text, ';')) {
    int32_t position = 0;
    if (!TryTextToInt(entry, position) || position < 0 || size_t(position) >= count ||
        seen[size_t(position)])
      return false;
    seen[size_t(position)] = true;
    order.push_back(position);
  }
  return order.size() == count;
}

}  // namespace

void TThimbleWidget::LoadFromXml(const Ref<IHierStorage>& node) {
  TMiniGameWidget::LoadFromXml(node);
  if (!node) return;
  ReadCups(node);
  ReadMoves(node);
  ReadTasks(node);
  current_ = 0;
  // A ball needs cups, a shuffle needs moves and a stage needs tasks. An unplayable game still
  // enters kBegin and counts as playing, but Update never advances it.
  playable_ = !cups_.empty() && !moves_.empty() && !tasks_.empty();
  if (!playable_)
    WarnAboutNode(node, "needs cups, moves and tasks (has " + std::to_string(cups_.size()) + ", " +
                            std::to_string(moves_.size()) + ", " + std::to_string(tasks_.size()) +
                            "): only its skip ends the game");
  SetState(kBegin);
  playing_ = true;
}

void TThimbleWidget::ReadCups(const Ref<IHierStorage>& node) {
  cups_.clear();
  Ref<IHierStorage> section = node->GetChild("elements", 0);
  int count = section ? section->GetChildCount("element") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> cupNode = section->GetChild("element", i);
    TElement cup;
    cup.widget = ReadXmlStr(cupNode, "widget", "null_widget");
    cup.fail = ReadXmlStr(cupNode, "fail_animation", "fail");
    cup.success = ReadXmlStr(cupNode, "success_animation", "success");
    cup.showBall = ReadXmlStr(cupNode, "show_ball_anim", "show_ball_anim");
    cup.showEmpty = ReadXmlStr(cupNode, "show_empty_anim", "show_empty_anim");
    cups_.push_back(std::move(cup));
  }
}

void TThimbleWidget::ReadMoves(const Ref<IHierStorage>& node) {
  moves_.clear();
  Ref<IHierStorage> section = node->GetChild("game_actions", 0);
  int count = section ? section->GetChildCount("game_action") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> moveNode = section->GetChild("game_action", i);
    TGameAction move;
    move.animation = ReadXmlStr(moveNode, "anim_name", "null_widget");
    std::string order = ReadXmlStr(moveNode, "order");
    // Cups that are not all in one place after a move cannot be followed.
    if (!ReadOrder(order, cups_.size(), move.order)) {
      // With no cups, LoadFromXml already reports the game as unplayable, so the per-move warning
      // is left out.
      if (!cups_.empty())
        WarnAboutNode(moveNode, "order \"" + order + "\" is no arrangement of the " +
                                    std::to_string(cups_.size()) + " cups; the move is dropped");
      continue;
    }
    moves_.push_back(std::move(move));
  }
}

void TThimbleWidget::ReadTasks(const Ref<IHierStorage>& node) {
  tasks_.clear();
  Ref<IHierStorage> section = node->GetChild("tasks", 0);
  int count = section ? section->GetChildCount("task") : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> taskNode = section->GetChild("task", i);
    int32_t size = ReadXmlInt(taskNode, "size", 3);
    // A size of 5000 becomes 999, so Shuffle plays at most 1000 moves for one attempt.
    if (size >= kMostMovesPerAttempt) {
      WarnAboutNode(taskNode, "size " + std::to_string(size) + " is lowered to " +
                                  std::to_string(kMostMovesPerAttempt - 1));
      size = kMostMovesPerAttempt - 1;
    }
    tasks_.push_back(size);
  }
}

// Returns the first cup marked as holding the ball, or -1 when none is; ShowBall leaves exactly
// one cup marked.
int TThimbleWidget::BallPosition() const {
  for (size_t i = 0; i < cups_.size(); ++i)
    if (cups_[i].hasBall) return int(i);
  return -1;
}

bool TThimbleWidget::IsQueueBusy() {
  // lastQueued_ holds a widget name; the queue counts as idle once that widget is gone or dead.
  Ref<IWidget> tail = FindWidget(lastQueued_);
  return tail && !tail->IsDead();
}

void TThimbleWidget::Update(int32_t dt) {
  TMiniGameWidget::Update(dt);
  // Each state up to kShuffle moves on to the next enumerator once its feedback has played; any
  // later state waits for ClickCup or for SetState's own chaining.
  if (!playable_ || won_ || state_ > kShuffle || IsQueueBusy()) return;
  SetState(TState(state_ + 1));
}

bool TThimbleWidget::HandleMouse(uint32_t message, const TPoint& point, uint32_t keys) {
  bool result = TMiniGameWidget::HandleMouse(message, point, keys);
  if (message == input::kLeftButtonDown && hovered_) ClickCup(GetHoveredWidgetName());
  return result;
}

void TThimbleWidget::ClickCup(const std::string& name) {
  // Clicks made while the ball is shown or the cups are shuffled are ignored.
  if (!playing_ || state_ != kWait) return;
  int position = -1;
  // If two cups share a widget name, the later one is taken, because the loop does not stop at the
  // first match.
  for (size_t i = 0; i < cups_.size(); ++i)
    if (cups_[i].widget == name) position = int(i);
  if (position < 0) return;
  // Both outcomes pass along the cup's values copied with the "fail_" prefix.
  Ref<IParamCollection> params = CupParams(cups_[size_t(position)], "fail_");
  if (cups_[size_t(position)].hasBall) {
    params->SetValue("curr_task", Variant::Integer(current_));
    params->SetValue("task_count", Variant::Integer(int32_t(tasks_.size())));
    // Set before kRight raises current_: with 3 tasks and current_ at 0, the success animation
    // gets curr_task 0, task_count 3 and task_need 3.
    params->SetValue("task_need", Variant::Integer(int32_t(tasks_.size()) - current_));
    MakeFeedback(cups_[size_t(position)].success, params);
    SetState(kRight);
  } else {
    int ball = BallPosition();
    // Names the cup that held the ball so the fail feedback can reveal it; the name is empty when
    // no cup holds the ball.
    params->SetValue("ball_widget",
                     Variant(ball >= 0 ? cups_[size_t(ball)].widget : std::string()));
    MakeFeedback(cups_[size_t(position)].fail, params);
    SetState(kWrong);
  }
}

Ref<IParamCollection> TThimbleWidget::CupParams(const TElement& cup, std::string_view prefix) {
  Ref<IParamCollection> params = NewParams();
  Ref<IWidget> widget = FindWidget(cup.widget);
  // CopyNumbered is called even when no widget is found; elem_widget is set only when one is.
  CopyNumbered(params, widget.get(), prefix);
  if (widget) params->SetValue("elem_widget", Variant(cup.widget));
  return params;
}

void TThimbleWidget::SetState(TState state) {
  state_ = state;
  switch (state) {
    case kBegin:
      MakeFeedback("begin_animation");
      break;
    case kShowBall:
      Announce("watch", current_ + 1, int32_t(tasks_.size()));
      ShowBall();
      break;
    case kShuffle:
      Shuffle();
      break;
    case kWait:
      Announce("your_turn", current_ + 1, int32_t(tasks_.size()));
      break;
    case kWrong:
      // The same task again: the ball is placed anew.
      SetState(kShowBall);
      break;
    case kRight:
      ++current_;
      // With 2 tasks, the second right answer makes current_ 2, which is not below 2, so the game
      // goes to kWon; otherwise the ball is shown again for the next task.
      SetState(size_t(current_) < tasks_.size() ? kShowBall : kWon);
      break;
    case kWon:
      Win();
      break;
  }
}

void TThimbleWidget::ShowBall() {
  // Every cup is cleared first, so only the drawn cup holds the ball, whatever the previous
  // attempt left behind.
  for (TElement& cup : cups_) cup.hasBall = false;
  TElement& cup = cups_[size_t(Random(int32_t(cups_.size())))];
  cup.hasBall = true;
  MakeFeedback(cup.showBall, CupParams(cup, "show_ball_"));
}

void TThimbleWidget::Shuffle() {
  // A task of size 3 plays 4 moves, each drawn from all moves, so the same move can repeat.
  int32_t count = tasks_[size_t(current_)] + 1;
  for (int32_t i = 0; i < count; ++i) PlayMove(moves_[size_t(Random(int32_t(moves_.size())))]);
}

void TThimbleWidget::PlayMove(const TGameAction& move) {
  Ref<IParamCollection> params = NewParams();
  // The animation's elem_0, elem_1, ... name the cup widgets by the slots they hold before the
  // move.
  for (size_t i = 0; i < cups_.size(); ++i)
    params->SetValue("elem_" + std::to_string(i), Variant(cups_[i].widget));
  MakeFeedback(move.animation, params);
  // The copy is needed because the new arrangement reads from the old one: with order 2, 0, 1,
  // slot 0 takes the cup from slot 2, slot 1 the cup from slot 0 and slot 2 the cup from slot 1,
  // and the ball moves with its cup. ReadOrder guarantees that order has one valid entry per cup.
  std::vector<TElement> before = cups_;
  for (size_t i = 0; i < cups_.size(); ++i) cups_[i] = before[size_t(move.order[i])];
}
