// Image decoding through the image resource, as the engine loads pictures: PNG, JPEG
// and the jpng pair. The first byte picks the format (its value modulo 3) and whether the
// PNG gets the asset generator's mark after its header (odd value divided by 3), so that
// the quick way for our own pictures sees hostile files too; such a PNG is also decoded
// both ways, which must agree. For jpng the next two bytes (little-endian) give the
// length of the alpha PNG, and the JPEG follows it. The quick way's inflater is also held
// against zlib's own, on the data of every PNG and on every input that is no PNG.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/EngineRegistration.h"
#include "engine/EngineResources.h"
#include "engine/EngineResourcesImages.h"
#include "engine/EngineSurface.h"
#include "engine/OwnPictureMark.h"
#include "engine/OwnPngDecode.h"
#include "engine/OwnPngInflate.h"
#include "foundation/XMLStorage.h"

namespace {

class FuzzOwner : public TInterfacedObject, public IResourceOwner {
 public:
  Ref<IStream> OpenStream(const std::string& path) override {
    auto found = files.find(path);
    if (found == files.end()) return nullptr;
    return Ref<IStream>(new TFastMemoryStream(found->second));
  }
  void GetPixelFormat(TPixelFormat& format) override { format = {}; }
  uint32_t ColorToPixel(uint32_t rgb) override { return rgb; }
  AudioHandle LoadMusic(const std::string&) override { return kNoAudio; }
  void FreeMusic(AudioHandle) override {}
  AudioHandle LoadSample(const std::string&, uint16_t, bool) override { return kNoAudio; }
  AudioHandle LoadSampleChannel(const std::string&, AudioHandle& sample) override {
    sample = kNoAudio;
    return kNoAudio;
  }
  void FreeSample(AudioHandle) override {}
  Ref<IResource> GetResource(const std::string&) override { return nullptr; }

  std::map<std::string, std::string> files;
};

// The mark where the generator puts it, unless the file is too short to have a header.
void Mark(std::string& png) {
  if (png.size() < own_picture::kMarkOffset) return;
  constexpr auto kMark = own_picture::Chunk();
  png.insert(own_picture::kMarkOffset, reinterpret_cast<const char*>(kMark.data()), kMark.size());
}

// Whatever the quick way decodes, libpng decodes to the same.
void CompareWithLibpng(const std::string& png) {
  constexpr int32_t kSide = TImageResource::kMaxImageSide;
  Ref<TSurface> quick = TAbstractObject::Create<TSurface>();
  if (own_png::DecodeColour(png, *quick, kSide)) {
    Ref<TSurface> reference = TAbstractObject::Create<TSurface>();
    if (!DecodePngImageByLibpng(png, *reference, kSide)) std::abort();
    int32_t w = quick->GetWidth(), h = quick->GetHeight();
    if (reference->GetWidth() != w || reference->GetHeight() != h ||
        reference->GetHasAlpha() != quick->GetHasAlpha())
      std::abort();
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        if (quick->GetScanLine(y)[x] != reference->GetScanLine(y)[x]) std::abort();
  }
  std::vector<uint8_t> grey, greyReference;
  int32_t w = 0, h = 0, rw = 0, rh = 0;
  if (own_png::DecodeGrey(png, grey, w, h, kSide)) {
    if (!DecodeGreyPngByLibpng(png, greyReference, rw, rh, kSide) || rw != w || rh != h ||
        grey != greyReference)
      std::abort();
  }
}

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// The data of a PNG's chunks, joined as the quick way joins them.
std::string ImageData(const std::string& png) {
  std::string data;
  if (png.compare(0, kSignature.size(), kSignature) != 0) return data;
  for (size_t at = kSignature.size(); png.size() - at >= 12;) {
    uint32_t length = 0;
    for (size_t i = 0; i < 4; ++i) length = length << 8 | uint8_t(png[at + i]);
    if (length > png.size() - at - 12) break;
    if (png.compare(at + 4, 4, "IDAT") == 0) data.append(png, at + 8, length);
    at += 12 + length;
  }
  return data;
}

// The quick way's inflater makes what zlib makes in one call with the stream's window,
// the checksum not looked at, and refuses what zlib refuses, any other size and a window
// smaller than the data.
void CompareInflaters(const std::string& stream) {
  constexpr size_t kMost = size_t(1) << 22;
  static std::vector<uint8_t> reference(kMost), quick(kMost + 1);
  z_stream z{};
  if (inflateInit2(&z, 0) != Z_OK) std::abort();
  inflateValidate(&z, 0);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = uInt(stream.size());
  z.next_out = reference.data();
  z.avail_out = uInt(kMost);
  int result = inflate(&z, Z_FINISH);
  const size_t made = z.total_out;
  const bool whole = result == Z_STREAM_END && z.avail_in == 0;
  const bool beyondCap = z.avail_out == 0 && result != Z_STREAM_END;
  inflateEnd(&z);
  if (beyondCap) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
  const bool windowHoldsData =
      !stream.empty() && (size_t(256) << (bytes[0] >> 4)) >= std::min(made, size_t(32768));
  bool taken = own_png::InflateAsZlib(bytes, stream.size(), quick.data(), made);
  if (taken != (whole && windowHoldsData)) std::abort();
  if (taken && std::memcmp(quick.data(), reference.data(), made) != 0) std::abort();
  if (made > 0 && own_png::InflateAsZlib(bytes, stream.size(), quick.data(), made - 1))
    std::abort();
  if (own_png::InflateAsZlib(bytes, stream.size(), quick.data(), made + 1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool registered = (RegisterFoundationClasses(), RegisterEngineClasses(), true);
  (void)registered;
  if (size < 1) return 0;
  static const char* const kFormats[] = {"png", "jpeg", "jpng"};
  int format = data[0] % 3;
  bool marked = (data[0] / 3) % 2 == 1;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  Ref<FuzzOwner> owner(new FuzzOwner());
  if (format == 2) {
    if (rest.size() < 2) return 0;
    size_t alphaLength = uint8_t(rest[0]) | (size_t(uint8_t(rest[1])) << 8);
    rest.erase(0, 2);
    alphaLength = std::min(alphaLength, rest.size());
    owner->files["f.png"] = rest.substr(0, alphaLength);
    owner->files["f.jpg"] = rest.substr(alphaLength);
  } else {
    owner->files["f.png"] = rest;
  }
  if (marked && format != 1) {
    Mark(owner->files["f.png"]);
    CompareWithLibpng(owner->files["f.png"]);
  }
  std::string imageData = ImageData(owner->files["f.png"]);
  CompareInflaters(imageData.empty() ? rest : imageData);

  Ref<IHierStorageRoot> node = LoadXmlStorageFromText(
      std::string("<resource type=\"ImageResource\" name=\"f\" file=\"f.png\" format=\"") +
      kFormats[format] + "\"/>");
  Ref<IResourceSlave> resource = CreateResourceByType("ImageResource", "f");
  Supports<IPersistObject>(resource)->LoadFromStorage(Ref<IHierStorage>(node.get()));
  resource->SetOwner(owner.get());
  Ref<IImageResource> image = Supports<IImageResource>(resource);
  // Every pixel is read, so a surface smaller than it claims shows up.
  if (Ref<ISurface> surface = image->GetSurface()) {
    uint32_t sum = 0;
    for (int32_t y = 0; y < image->GetHeight(); ++y) {
      const uint32_t* row = surface->GetScanLine(y);
      for (int32_t x = 0; x < image->GetWidth(); ++x) sum += row[x];
    }
    volatile uint32_t sink = sum;
    (void)sink;
  }
  resource->Detach();
  return 0;
}
