#pragma once
// The quick decoder's zlib streams, inflated in one call under zlib's own rules: a stream
// is taken only when zlib, as libpng drives it, would take it and make the same bytes.
// (A more lenient inflater would take more length or distance codes than deflate has,
// codes that zlib leaves unassigned, or matches reaching beyond the window the stream
// declares, which libpng then refuses.)

#include <cstddef>
#include <cstdint>

namespace own_png {

// The zlib stream of `length` bytes into exactly `size` bytes at `out`, ending where the
// data does. Its checksum is not looked at (the generator's pictures skip theirs). False,
// with `out` undefined, for a stream zlib refuses, one that does not give exactly `size`
// bytes, and one whose window is smaller than the data: libpng inflates a row at a time,
// and a match that reaches beyond the window from one row into another is refused there.
//
// With a watch, what is made is shown to it every `every` bytes or so, as the data makes
// it: a check that answers false ends the inflation there (false), before more of `out`
// is written.
struct InflateWatch {
  size_t every = 0;
  bool (*check)(void* context, size_t made) = nullptr;
  void* context = nullptr;
};
bool InflateAsZlib(const uint8_t* z, size_t length, uint8_t* out, size_t size,
                   const InflateWatch* watch = nullptr);

}  // namespace own_png
