// The picture kind "item": a hidden object drawn by name ("item=teacup") at the size its scene
// gives it, lit as its place is lit ("light=day" outdoors, "lamp" indoors, "dim" in the dark)
// and set down in it: never brighter, more saturated or more outlined than its place.
#include "tools/assetgen/Items.h"

#include <cmath>

#include "tools/assetgen/Pictures.h"

namespace assetgen {

namespace {

using item::Hex;

struct ItemKind {
  const char* name;
  item::Drawing draw;
  uint32_t colour;  // when the line gives none
};

const ItemKind kItems[] = {
    {"lantern", item::Lantern, 0xe0a030},
    {"oil_can", item::OilCan, 0x7a8a96},
    {"wick_spool", item::WickSpool, 0xe8e0c8},
    {"lamp_glass", item::LampGlass, 0xcfe8f0},
    {"lamp_post", item::LampPost, 0x37474f},
    {"candle", item::Candle, 0xfff3e0},
    {"candlestick", item::Candlestick, 0xffd54f},
    {"oil_lamp", item::OilLamp, 0xe08030},
    {"teacup", item::Teacup, 0xd9534f},
    {"teapot", item::Teapot, 0x5b9bd5},
    {"kettle", item::Kettle, 0x455a64},
    {"sugar_tin", item::SugarTin, 0x4caf50},
    {"shell", item::Shell, 0xe8c4a0},
    {"anchor_charm", item::AnchorCharm, 0x607d8b},
    {"apple", item::Apple, 0xc62828},
    {"book_stack", item::BookStack, 0x8d6e63},
    {"open_book", item::OpenBook, 0x6a3a2a},
    {"scroll", item::Scroll, 0xe8dcc0},
    {"gear", item::Gear, 0x9e9e9e},
    {"hour_hand", item::HourHand, 0x212121},
    {"minute_hand", item::MinuteHand, 0x424242},
    {"counterweight_hand", item::CounterweightHand, 0x3a3a40},
    {"vase", item::Vase, 0x5c6bc0},
    {"portrait", item::Portrait, 0xa1887f},
    {"thimble", item::Thimble, 0xb0bec5},
    {"sewing_drawer", item::SewingDrawer, 0x6d4c41},
    {"cellar_key", item::CellarKey, 0xc8a040},
    {"winding_key", item::WindingKey, 0xc8a050},
    {"bell", item::Bell, 0xb08040},
    {"clock_weight", item::ClockWeight, 0x4a4a50},
    {"mainspring", item::Mainspring, 0x3a5a9a},
    {"escapement", item::Escapement, 0x8a8a94},
    {"numeral_plate", item::NumeralPlate, 0xf4eee0},
    {"crank", item::Crank, 0x5a5a60},
    {"pinion", item::Pinion, 0xc09048},
    {"doll", item::Doll, 0xd94f7a},
    {"moth_doll", item::MothDoll, 0x8e6bbf},
};

constexpr int kMargin = 2;  // room the contact shadow needs inside the picture

// A thing set down rather than cut out: a faint shadow where it meets what it stands on,
// down and right of the drawing (the places are lit from the upper left), and no line round it.
Canvas Grounded(const Canvas& art) {
  Canvas out(art.Width(), art.Height());
  const Rgba shade = Hex(0x140c06, 1);
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      float cover = 0;
      for (int dy = 0; dy <= 2; ++dy)
        for (int dx = 0; dx <= 2; ++dx)
          cover = std::max(cover, art.Pixel(x - dx, y - dy).a * (1 - 0.25f * float(dx + dy)));
      out.Blend(x, y, shade, 0.28f * cover);
    }
  out.Draw(art, 0, 0);
  return out;
}

// The place's light over the whole drawing: its colour, its strength and how much colour it
// leaves, so that an object is no brighter or more saturated than the room round it. Its
// alpha stays, so a dim object keeps its shape.
struct Light {
  Rgba tint;
  float saturation;  // of the drawing's own
  float ceiling;     // the brightest a channel gets, before the light's colour
};

Light LightNamed(const std::string& name) {
  if (name == "dim") return {{0.5f, 0.52f, 0.64f, 1}, 0.6f, 0.75f};
  if (name == "lamp") return {{0.96f, 0.86f, 0.7f, 1}, 0.7f, 0.8f};
  return {{0.96f, 0.95f, 0.92f, 1}, 0.82f, 0.93f};
}

Canvas Lighted(const Canvas& art, const std::string& name) {
  const Light light = LightNamed(name);
  Canvas out(art.Width(), art.Height());
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      const Rgba p = art.Pixel(x, y);
      if (p.a <= 0) continue;
      const float grey = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
      auto channel = [&](float v, float tint) {
        const float toned = grey + (v - grey) * light.saturation;
        // Highlights roll off below the ceiling instead of clipping to white; the light's
        // colour after, so that it tints the highlights too.
        return tint * light.ceiling * (1 - std::exp(-1.6f * toned)) / (1 - std::exp(-1.6f));
      };
      out.Blend(x, y, {channel(p.r, light.tint.r), channel(p.g, light.tint.g),
                       channel(p.b, light.tint.b), p.a}, 1);
    }
  return out;
}

}  // namespace

Canvas ItemPicture(const AssetArgs& args) {
  std::vector<std::string> names;
  for (const ItemKind& k : kItems) names.push_back(k.name);
  if (!args.Has("item")) throw AssetError("'item' must name the object to draw");
  const std::string name = args.Choice("item", names);
  const ItemKind* kind = nullptr;
  for (const ItemKind& k : kItems)
    if (name == k.name) kind = &k;
  const Rgba colour = args.Colour("color", Hex(kind->colour));
  const std::string light = args.Choice("light", {"day", "lamp", "dim"});
  return item::ItemArt(kind->draw, args.Int("w", 48, 12, 512), args.Int("h", 48, 12, 512), colour,
                       light);
}

namespace item {

Canvas ItemArt(Drawing draw, int w, int h, Rgba colour, const std::string& light) {
  Canvas art(w, h);
  const Frame frame{kMargin, kMargin, static_cast<float>(w - 2 * kMargin),
                    static_cast<float>(h - 2 * kMargin)};
  draw(art, frame, colour);
  return Grounded(Lighted(art, light));
}

}  // namespace item

}  // namespace assetgen
