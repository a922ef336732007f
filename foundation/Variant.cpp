#include "foundation/Variant.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "foundation/CheckedMath.h"
#include "foundation/Routines.h"

Variant Variant::Null() {
  Variant v;
  v.kind_ = Kind::Null;
  return v;
}

Variant Variant::SmallInt(int16_t value) {
  Variant v{int(value)};
  v.kind_ = Kind::SmallInt;
  return v;
}

// The amount is kept times 10000 in int_: 12.5 is passed as 125000, and TryDouble and ToString
// divide it back to 12.5.
Variant Variant::Currency(int64_t scaledBy10000) {
  Variant v;
  v.kind_ = Kind::Currency;
  v.int_ = scaledBy10000;
  return v;
}

Variant Variant::Date(double oleDate) {
  Variant v{oleDate};
  v.kind_ = Kind::Date;
  return v;
}

Variant Variant::Byte(uint8_t value) {
  Variant v{int(value)};
  v.kind_ = Kind::Byte;
  return v;
}

Variant Variant::ByteString(std::string bytes) {
  Variant v{std::move(bytes)};
  v.kind_ = Kind::ByteString;
  return v;
}

Variant Variant::ByteArray(std::vector<uint8_t> bytes) {
  Variant v;
  v.kind_ = Kind::ByteArray;
  v.bytes_ = std::move(bytes);
  return v;
}

bool Variant::IsNumeric() const {
  switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::Byte:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Date:
      return true;
    default:
      return false;
  }
}

namespace {

// Every byte up to the space goes from both ends, tabs and line breaks among them; the unsigned
// cast keeps bytes from 0x80 up, which would be negative as plain char.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// One leading '+' is dropped because from_chars takes none, and the whole trimmed text must be
// read, so " 1.5 " gives 1.5 while "1.5x" gives nothing.
std::optional<double> ParseDouble(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A number past the int64 range makes from_chars fail, and the caller then tries the text as a
// double.
std::optional<int64_t> ParseInt(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// A true Boolean reads as -1, false as 0; text kinds are parsed, and every other kind gives
// nothing.
std::optional<double> Variant::TryDouble() const {
  switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::Byte:
    case Kind::Boolean:
      return kind_ == Kind::Boolean ? (int_ ? -1.0 : 0.0) : double(int_);
    case Kind::Single:
    case Kind::Double:
    case Kind::Date:
      return double_;
    case Kind::Currency:
      return double(int_) / 10000.0;
    case Kind::WideString:
    case Kind::ByteString:
      return ParseDouble(text_);
    default:
      return std::nullopt;
  }
}

// Text that is no whole number, such as "12.5", fails ParseInt at the '.', falls through to
// TryDouble and is rounded by RoundHalfEven64; infinity or NaN, from a double or from text, gives
// nothing rather than an undefined conversion.
std::optional<int64_t> Variant::TryInt() const {
  switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::Byte:
      return int_;
    case Kind::Boolean:
      return int_ ? -1 : 0;
    case Kind::WideString:
    case Kind::ByteString:
      if (auto i = ParseInt(text_)) return i;
      [[fallthrough]];
    default:
      if (auto d = TryDouble()) {
        if (!std::isfinite(*d)) return std::nullopt;
        return RoundHalfEven64(*d);
      }
      return std::nullopt;
  }
}

// "true" and "false" are matched without case after trimming; any other text that reads as a
// number is true unless it is zero, so "0" is false and "-1" true; text that is neither gives
// nothing.
std::optional<bool> Variant::TryBool() const {
  if (kind_ == Kind::Boolean) return int_ != 0;
  if (IsString()) {
    std::string_view t = Trimmed(text_);
    if (SameText(t, "true")) return true;
    if (SameText(t, "false")) return false;
  }
  if (auto d = TryDouble()) return *d != 0;
  return std::nullopt;
}

// The int64 from TryInt is narrowed by SaturateInt32 rather than by a plain cast.
int32_t Variant::ToInt(int32_t fallback) const {
  auto i = TryInt();
  return i ? SaturateInt32(*i) : fallback;
}

double Variant::ToDouble(double fallback) const { return TryDouble().value_or(fallback); }

bool Variant::ToBool(bool fallback) const { return TryBool().value_or(fallback); }

// Numbers are written by to_chars in its shortest form; a Single is first narrowed to float so its
// digits are those of the float, not of the widened double. If to_chars fails the text is empty,
// and kinds with no text form (Empty, Null, Interface) give ''.
std::string Variant::ToString() const {
  char buffer[64];
  switch (kind_) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::Byte:
      return std::to_string(int_);
    case Kind::Boolean:
      return int_ ? "True" : "False";
    case Kind::Single: {
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, float(double_));
      return std::string(buffer, ec == std::errc() ? end : buffer);
    }
    case Kind::Double:
    case Kind::Date: {
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, double_);
      return std::string(buffer, ec == std::errc() ? end : buffer);
    }
    case Kind::Currency: {
      auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, double(int_) / 10000.0);
      return std::string(buffer, ec == std::errc() ? end : buffer);
    }
    case Kind::WideString:
    case Kind::ByteString:
      return text_;
    case Kind::ByteArray:
      return std::string(bytes_.begin(), bytes_.end());
    default:
      return {};
  }
}

// The default branch covers every kind held in int_: the integer kinds, Boolean and Currency.
bool operator==(const Variant& a, const Variant& b) {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
      return true;
    case Variant::Kind::Single:
    case Variant::Kind::Double:
    case Variant::Kind::Date:
      // The stored bits, as a value is kept: NaN equals itself, 0 and -0 differ.
      // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
      return std::memcmp(&a.double_, &b.double_, sizeof a.double_) == 0;
    case Variant::Kind::WideString:
    case Variant::Kind::ByteString:
      return a.text_ == b.text_;
    case Variant::Kind::ByteArray:
      return a.bytes_ == b.bytes_;
    case Variant::Kind::Interface:
      return a.interface_ == b.interface_;
    default:
      return a.int_ == b.int_;
  }
}
