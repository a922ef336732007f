#pragma once
// Decoding image files into surfaces. Every decoder refuses, without taking pixel
// memory, an image larger than maxSide on a side or than a surface may hold (and a PNG
// claiming more pixels than its bytes can fill), and fails cleanly (false, the surface
// left empty) on any damaged or unexpected data.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineSurface.h"

// Any PNG into 0xAARRGGBB pixels. The surface has alpha only when some pixel is not
// opaque; otherwise every alpha is 255.
bool DecodePngImage(std::string_view bytes, TSurface& surface, int32_t maxSide);

// A JPEG of three colour channels into opaque pixels; greyscale or CMYK JPEGs fail.
bool DecodeJpegImage(std::string_view bytes, TSurface& surface, int32_t maxSide);

// A greyscale PNG (grey, or grey with alpha, which is ignored) into one byte a pixel.
bool DecodeGreyPng(std::string_view bytes, std::vector<uint8_t>& grey, int32_t& width,
                   int32_t& height, int32_t maxSide);

// The two PNG decoders above through libpng alone, even for the asset generator's own
// pictures, which the decoders above take a quicker way (OwnPngDecode.h) when they can.
bool DecodePngImageByLibpng(std::string_view bytes, TSurface& surface, int32_t maxSide);
bool DecodeGreyPngByLibpng(std::string_view bytes, std::vector<uint8_t>& grey, int32_t& width,
                           int32_t& height, int32_t maxSide);

// Whether a surface can hold an image of that size within maxSide.
bool AcceptableImageSize(uint64_t width, uint64_t height, int32_t maxSide);

// Whether a PNG of `bytes` bytes can hold width x height pixels of bitsPerPixel. Deflate
// makes at most 1032 bytes of one byte, so a file far too short for the size its header
// claims is refused before any pixel memory is taken.
bool PngDataCanFill(uint64_t bytes, uint64_t width, uint64_t height, uint32_t bitsPerPixel);

// Why a PNG can make no picture, judged from its header alone: a size no surface within
// maxSide may have, or more pixels than its bytes can fill. In words that follow the
// file's name; empty when neither, or when it has no header.
std::string PngSizeProblem(std::string_view bytes, int32_t maxSide);
