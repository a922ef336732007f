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
bool InflateAsZlib(const uint8_t* z, size_t length, uint8_t* out, size_t size);

}  // namespace own_png
