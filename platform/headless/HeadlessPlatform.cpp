/*
 * Runs the headless backend. Events that PostEvent or Minimise queue in queue_ are handed out by
 * PollEvent, but a pending stop request comes first as a Quit event. Present copies into shown_, a
 * buffer of the frame's size, the parts of each frame that the PresentSchedule says to send, and
 * counts presents, displays and sent pixels; Screenshot writes that buffer out. The virtual clock
 * now_ moves by frameInterval_ on every Present and on every WaitEvent that finds nothing queued.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>

#include "platform/Png.h"
#include "platform/StopRequests.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform() {
  // These are the display's modes until SetDesktop replaces them: seven sizes, each listed at 32
  // bits per pixel.
  static constexpr Size kModes[] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                                    {1280, 1024}, {1366, 768}, {1920, 1080}};
  for (Size s : kModes) modes_.push_back({s.Width, s.Height, 32});
}

bool HeadlessPlatform::Create(bool doubleClicks) {
  created_ = true;
  doubleClicks_ = doubleClicks;
  return true;
}

void HeadlessPlatform::SetIcon(const uint32_t* pixels, int32_t width, int32_t height) {
  // A null or empty icon leaves the earlier one in place; otherwise width*height pixels are copied
  // as packed rows.
  if (!pixels || width <= 0 || height <= 0) return;
  icon_.assign(pixels, pixels + size_t(width) * size_t(height));
  iconSize_ = {width, height};
}

void HeadlessPlatform::Minimise() {
  queue_.Push(PlainEvent(EventType::Minimised));
  queue_.Push(PlainEvent(EventType::Restored));
}

bool HeadlessPlatform::PollEvent(Event& event) {
  if (TakeStopRequest()) {
    event = PlainEvent(EventType::Quit);
    return true;
  }
  if (!queue_.Pop(event)) return false;
  // A mouse event moves the cursor that CursorPosition reports, so a posted move also sets the
  // pointer's place.
  if (event.type == EventType::Mouse) cursor_ = {event.x, event.y};
  return true;
}

bool HeadlessPlatform::WaitEvent(Event& event) {
  if (PollEvent(event)) return true;
  // Time advances only when the queue is empty, so a loop that waits on nothing still sees the
  // clock move.
  now_ += frameInterval_;
  return false;
}

bool HeadlessPlatform::SetMode(const VideoMode& mode) {
  if (!created_) return false;
  mode_ = mode;
  schedule_.SendWholeNext();
  return true;
}

void HeadlessPlatform::Present(const Frame& frame) {
  // Time moves before the checks, so even a rejected frame costs one frame interval.
  now_ += frameInterval_;
  // A frame with no pixels, no area or rows shorter than its width is ignored and is not counted.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width) {
    return;
  }
  ++presents_;
  // A new size replaces the buffer and forces a whole send, because the old picture no longer
  // lines up with the frame.
  if (shownSize_ != Size{frame.width, frame.height}) {
    shownSize_ = {frame.width, frame.height};
    // The whole frame is copied in below: its pages are made present at once.
    shown_ = LargeBlock(size_t(frame.width) * size_t(frame.height) * 4, true);
    schedule_.SendWholeNext();
  }
  auto copy = [&](const Rect& r) {
    Rect c = OnFrame(frame, r);
    // Rectangles are clipped to the frame first: {-5, 0, 10, 10} on an 8-wide frame becomes {0, 0,
    // 8, 10}, which adds 80 to sentPixels_.
    if (c.Empty() || !ShownPixels()) return;
    sentPixels_ += uint64_t(c.Width()) * uint64_t(c.Height());
    for (int32_t y = c.Top; y < c.Bottom; ++y) {
      const uint32_t* from = frame.pixels + size_t(y) * size_t(frame.stride) + size_t(c.Left);
      std::copy(from, from + c.Width(),
                ShownPixels() + size_t(y) * size_t(frame.width) + size_t(c.Left));
    }
  };
  // The schedule decides what to copy and whether this frame reaches the display; only a plan that
  // shows bumps displays_.
  PresentPlan plan = schedule_.Take(frame);
  if (plan.sendWhole) copy({0, 0, frame.width, frame.height});
  if (plan.sendDirty)
    for (const Rect& r : frame.dirty) copy(r);
  if (plan.show) ++displays_;
}

bool HeadlessPlatform::Screenshot(const std::string& path, std::string& error) {
  // With no buffer yet, because nothing has been presented, there is nothing to write.
  if (!ShownPixels()) {
    error = "no frame has been shown yet";
    return false;
  }
  // The buffer is packed, so its stride is the width.
  return WritePng(path, ShownPixels(), shownSize_.Width, shownSize_.Height, shownSize_.Width,
                  error);
}

bool HeadlessPlatform::OpenDocument(const std::string& pathOrAddress) {
  // An empty string is refused and not recorded; StartProgram below does the same.
  if (pathOrAddress.empty()) return false;
  opened_.push_back(pathOrAddress);
  return true;
}

bool HeadlessPlatform::StartProgram(const std::string& path) {
  if (path.empty()) return false;
  started_.push_back(path);
  return true;
}

void HeadlessPlatform::SetDesktop(Size desktop, std::vector<DisplayMode> modes) {
  desktop_ = desktop;
  modes_ = std::move(modes);
}

}  // namespace platform
