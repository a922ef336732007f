// Values of the model: the value slot, the XML text form of every kind, Base64, dates,
// and the attribute getters and setters.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "foundation/Routines.h"
#include "foundation/SimpleXML.h"
#include "foundation/SimpleXMLPrivate.h"

// ---------------------------------------------------------------------------------------
// Value slot

void TXmlValue::ReleaseOwned() {
  // A boxed value owns a heap Variant and a heap-placed string owns its char array, so those two
  // places are deleted here; any other place frees nothing and is only forgotten by zeroing
  // state_.
  if (Place() == kBoxed) delete Pointer<Variant>();
  if (Place() == kHeap) delete[] Pointer<char>();
  state_ = 0;
}

// Moves other's content into this slot. The caller has already released this slot, as operator=
// does. nameId moves in every case.
void TXmlValue::Take(TXmlValue& other) {
  nameId = other.nameId;
  // Arena text is never freed by ReleaseOwned, so it is copied out with SetString, which uses no
  // arena, rather than sharing the arena pointer.
  if (other.Place() == kArena) {
    SetString(other.Text());
    other.Release();
    return;
  }
  // Boxed, heap and remaining places move as raw bytes plus state_. Zeroing other.state_
  // afterwards keeps the same pointer from being released twice.
  std::memcpy(data_, other.data_, kRoom);
  state_ = other.state_;
  other.state_ = 0;
}

// Not noexcept: a boxed text is copied, which allocates. A container moving values then
// copies them instead, which is as correct.
// NOLINTNEXTLINE(bugprone-exception-escape,performance-noexcept-move-constructor)
TXmlValue& TXmlValue::operator=(TXmlValue&& other) {
  // Without this guard Release would drop the value before Take reads it.
  if (this == &other) return *this;
  Release();
  Take(other);
  return *this;
}

// Boxed sources get their own Variant through Set. String sources go through SetString, so even
// arena text becomes a copy without an arena. An empty source just releases this slot.
TXmlValue& TXmlValue::operator=(const TXmlValue& other) {
  if (this == &other) return *this;
  nameId = other.nameId;
  if (other.Place() == kBoxed) {
    Set(*other.Pointer<Variant>());
  } else if (other.IsString()) {
    SetString(other.Text());
  } else {
    Release();
  }
  return *this;
}

// Any place that is neither empty nor boxed holds raw text, which reports as WideString.
Variant::Kind TXmlValue::Kind() const {
  if (Place() == kEmpty) return Variant::Kind::Empty;
  if (Place() == kBoxed) return Pointer<Variant>()->GetKind();
  return Variant::Kind::WideString;
}

// Only an empty slot or a boxed Null is clear; a slot holding text never is.
bool TXmlValue::IsClear() const {
  return Place() == kEmpty || (Place() == kBoxed && Pointer<Variant>()->IsNull());
}

// Returns a copy: the boxed Variant itself, or the text wrapped in a new string Variant.
Variant TXmlValue::Get() const {
  if (Place() == kEmpty) return Variant();
  if (Place() == kBoxed) return *Pointer<Variant>();
  return Variant(Text());
}

// Empty values clear the slot and wide strings are stored as plain text, so only other kinds get
// boxed. The new Variant is made before Release, so a value that aliases this slot's own boxed
// Variant is copied before it is deleted. An allocation that throws also leaves the old value in
// place.
void TXmlValue::Set(const Variant& value) {
  if (value.IsEmpty()) return Clear();
  if (value.GetKind() == Variant::Kind::WideString) return SetString(value.RawText());
  auto* boxed = new Variant(value);
  Release();
  SetPointer(boxed);
  state_ = State(0, kBoxed);
}

// Thrown from PrepareLongString when a length does not fit.
void TXmlValue::TooLong() {
  throw Exception("Value too long");
}

// Reserves length bytes and returns them for the caller to fill, taking them from the arena when
// one is given and from new[] otherwise. The length check runs before Release, so an oversized
// request leaves the old value intact. state_ records length and place together, which is how
// ReleaseOwned knows whether to delete[].
char* TXmlValue::PrepareLongString(size_t length, TXmlArena* arena) {
  if (length >= kLongest) TooLong();
  Release();
  char* text = arena ? static_cast<char*>(arena->Allocate(length)) : new char[length];
  SetPointer(text);
  state_ = State(length, arena ? kArena : kHeap);
  return text;
}

// If text points into this slot's own characters, PrepareString would release them before the
// memcpy reads them. Such text is copied to a local string first and the call repeated with that
// copy.
void TXmlValue::SetLongStringIn(TXmlArena* arena, std::string_view text) {
  const char* own = IsString() ? Text().data() : nullptr;
  if (own && text.data() >= own && text.data() < own + Length()) {
    // Setting a value from a part of itself: copy first.
    std::string copy(text);
    return SetLongStringIn(arena, std::string_view(copy));
  }
  char* to = PrepareString(text.size(), arena);
  // Empty text skips memcpy, since its data() may be null.
  if (!text.empty()) std::memcpy(to, text.data(), text.size());
}

void TXmlValue::SetString(std::string_view text) {
  SetStringIn(nullptr, text);
}

void TXmlValue::Clear() {
  Release();
}

// Boxed values are appended in their XML text form. Strings are appended as stored, with no
// escaping here.
void TXmlValue::AppendXmlText(std::string& out) const {
  if (Place() == kBoxed)
    out += XmlTextOfValue(*Pointer<Variant>());
  else
    out += Text();
}

std::string TXmlValue::XmlText() const {
  std::string out;
  AppendXmlText(out);
  return out;
}

// Unlike XmlText, boxed values use Variant::ToString here, so a Boolean, date or byte array can
// read differently from its XML form.
std::string TXmlValue::GeneralText() const {
  if (Place() == kBoxed) return Pointer<Variant>()->ToString();
  return std::string(Text());
}

// ---------------------------------------------------------------------------------------
// Text forms

namespace {

// The general decimal form: up to 15 significant digits, "." as separator whatever the
// process locale, exponents without "+" or leading zeros ("1E20", "1E-5").
std::string FloatText(double value) {
  // to_chars ignores the process locale. For example, 1e20 prints "1e+20", is upper-cased to
  // "1E+20" and ends as "1E20"; 1e-5 goes "1e-05" to "1E-5".
  char buffer[64];
  char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
  std::string text;
  text.reserve(size_t(end - buffer));
  // Infinities and NaN read "INF" and "NAN", as the exponent's "E" is upper case.
  for (char* p = buffer; p < end; ++p) text += (*p >= 'a' && *p <= 'z') ? char(*p - 32) : *p;
  size_t e = text.find('E');
  if (e == std::string::npos) return text;
  std::string_view exponent = std::string_view(text).substr(e + 1);
  bool negative = !exponent.empty() && exponent[0] == '-';
  if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) exponent.remove_prefix(1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.remove_prefix(1);
  return text.substr(0, e) + "E" + (negative ? "-" : "") + std::string(exponent);
}

// Appends the number in decimal with at least `digits` digits (zeros in front).
void AppendPadded(std::string& out, int value, int digits) {
  // The sign is written before the padding, so -5 with 4 digits gives "-0005".
  char buffer[16];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string_view text(buffer, size_t(end - buffer));
  if (!text.empty() && text[0] == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  if (int(text.size()) < digits) out.append(size_t(digits) - text.size(), '0');
  out += text;
}

// Fields come in the order year, month, day, hour, minute, second. The year is padded to 4 digits
// and the rest to 2, and "-" also separates the time fields instead of ":". ParseDateText reads
// this form back.
std::string DateText(double value) {
  int fields[6];
  DecodeXmlDateTime(value, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  static const char kSeparators[] = "--T--";
  std::string text;
  for (int i = 0; i < 6; ++i) {
    if (i > 0) text += kSeparators[i - 1];
    AppendPadded(text, fields[i], i == 0 ? 4 : 2);
  }
  return text;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Any character outside the alphabet, '=' included, counts as 0, so padding and stray characters
// decode as zero bits instead of failing.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

// Days from 1 January 1970 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Counting years from March puts the leap day at the end of the year. An era is 400 years of
  // 146097 days. For example, 1970-01-01 yields y=1969, era 4, yoe 369, doy 306, doe 135080, and
  // 584388+135080-719468=0.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil: shifts back to the March-based count, splits it into 400-year eras and
// recovers year, day of year and month.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(y + (month <= 2));
}

// Day count of the date whose TDateTime serial is 0; encode and decode convert between the two
// counts with it.
const int64_t kOleEpoch = DaysFromCivil(1899, 12, 30);

// Marked noreturn so the getters below may end on it without a return statement.
[[noreturn]] void RaiseConvert(const std::string& text, const char* what) {
  throw Exception("'" + text + "' is not a valid " + what);
}

}  // namespace

// Returns the text an attribute value is written as. Single is narrowed to float before printing.
// Currency holds an integer scaled by 10000, so 12345 prints "1.2345". Booleans print "1" or "0",
// Null prints "{{null}}" and byte arrays print Base64.
std::string XmlTextOfValue(const Variant& value) {
  switch (value.GetKind()) {
    case Variant::Kind::Empty:
      return {};
    case Variant::Kind::Null:
      return "{{null}}";
    case Variant::Kind::SmallInt:
    case Variant::Kind::Integer:
    case Variant::Kind::Byte:
      return std::to_string(value.RawInt());  // no grouping or locale in integers
    case Variant::Kind::Single:
      return FloatText(float(value.RawFloat()));
    case Variant::Kind::Double:
      return FloatText(value.RawFloat());
    case Variant::Kind::Currency:
      return FloatText(double(value.RawInt()) / 10000.0);
    case Variant::Kind::Date:
      return DateText(value.RawFloat());
    case Variant::Kind::WideString:
    case Variant::Kind::ByteString:
      return value.RawText();
    case Variant::Kind::Boolean:
      return value.RawInt() ? "1" : "0";
    case Variant::Kind::ByteArray:
      return Base64Encode(value.RawBytes().data(), value.RawBytes().size());
    default:
      return value.ToString();
  }
}

// Each 3-byte group becomes 4 characters, and missing bytes in the last group show as '='. For
// example, 5 bytes give 8 characters, the last one '=', matching the reserve of (5+2)/3*4.
std::string Base64Encode(const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  for (size_t i = 0; i < length; i += 3) {
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (i + 1 < length) group |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < length) group |= bytes[i + 2];
    out += kBase64[(group >> 18) & 63];
    out += kBase64[(group >> 12) & 63];
    out += i + 1 < length ? kBase64[(group >> 6) & 63] : '=';
    out += i + 2 < length ? kBase64[group & 63] : '=';
  }
  return out;
}

// Only whole 4-character groups are read, so trailing characters beyond a multiple of 4 are
// ignored. '=' in a group's third place yields one byte and '=' only in the fourth yields two.
std::string Base64Decode(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i + 4 <= text.size(); i += 4) {
    uint32_t group = 0;
    for (int k = 0; k < 4; ++k) group = (group << 6) | Base64Value(text[i + k]);
    out += char(group >> 16);
    if (text[i + 2] != '=') out += char(group >> 8);
    if (text[i + 2] != '=' && text[i + 3] != '=') out += char(group);
  }
  return out;
}

// Returns false without touching result when any field is out of range, checking the day against
// the month and the leap-year rule. Before the epoch the time is subtracted, so the fraction keeps
// its magnitude: day -1 at 06:00 gives -1.25.
bool EncodeXmlDateTime(int year, int month, int day, int hour, int minute, int second,
                       TDateTime& result) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (day > kDays[month - 1] + (month == 2 && leap)) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  double days = double(DaysFromCivil(year, month, day) - kOleEpoch);
  double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  result = days < 0 ? days - time : days + time;
  return true;
}

void DecodeXmlDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& minute,
                       int& second) {
  // Non-finite values or magnitudes beyond 3e6 days decode as serial 0.
  if (!std::isfinite(value) || std::fabs(value) > 3e6) value = 0;
  double whole = std::trunc(value);
  int64_t days = int64_t(whole);
  // The fraction is taken as an absolute value, mirroring how EncodeXmlDateTime subtracts time on
  // negative days. Rounding to milliseconds can reach a full day, for example at 0.9999999999, and
  // that day is carried in the value's direction.
  int64_t ms = std::llround(std::fabs(value - whole) * 86400000.0);
  if (ms >= 86400000) {
    ms = 0;
    days += value < 0 ? -1 : 1;
  }
  CivilFromDays(days + kOleEpoch, year, month, day);
  hour = int(ms / 3600000);
  minute = int(ms / 60000 % 60);
  // Leftover milliseconds are dropped, so seconds are truncated.
  second = int(ms / 1000 % 60);
}

// ---------------------------------------------------------------------------------------
// Attributes

TXmlAttrData* TXmlNode::FindAttr(int32_t nameId) {
  // Linear scan returning the first attribute with that id, or null.
  for (TXmlAttrData& attr : attrs_)
    if (attr.nameId == nameId) return &attr;
  return nullptr;
}

const TXmlAttrData* TXmlNode::FindAttrByName(std::string_view name) {
  // FindID gives a negative id for an unknown name; the name lookup then returns null when
  // FindAttr matches nothing.
  int32_t id = names_->FindID(name);
  return id < 0 ? nullptr : FindAttr(id);
}

TXmlAttrData& TXmlNode::EnsureAttr(int32_t nameId) {
  // The node is marked changed before the lookup, so it counts as changed even when an existing
  // attribute is set to the same value. A missing attribute is appended at the end with an empty
  // value.
  MarkChanged();
  if (TXmlAttrData* attr = FindAttr(nameId)) return *attr;
  attrs_.emplace_back();
  attrs_.back().nameId = nameId;
  return attrs_.back();
}

int32_t TXmlNode::GetAttrNameId(int index) {
  // Out-of-range indices throw rather than read past attrs_.
  if (index < 0 || index >= int(attrs_.size())) RaiseXml("List index out of bounds");
  return attrs_[index].nameId;
}

std::string TXmlNode::GetAttrName(int index) {
  return names_->Name(GetAttrNameId(index));
}

void TXmlNode::RemoveAttr(std::string_view name) {
  // An unknown name gives a negative id and normally removes nothing.
  RemoveAttrById(names_->FindID(name));
}

void TXmlNode::RemoveAttrById(int32_t nameId) {
  // Removes only the first match and keeps the order of the remaining attributes.
  for (size_t i = 0; i < attrs_.size(); ++i)
    if (attrs_[i].nameId == nameId) {
      attrs_.erase(attrs_.begin() + i);
      return;
    }
}

bool TXmlNode::HasAttr(std::string_view name) {
  return FindAttrByName(name) != nullptr;
}

// A missing attribute reports WideString, not Empty.
Variant::Kind TXmlNode::GetAttrType(std::string_view name) {
  const TXmlAttrData* attr = FindAttrByName(name);
  return attr ? attr->Kind() : Variant::Kind::WideString;
}

Variant::Kind TXmlNode::GetAttrTypeById(int32_t nameId) {
  const TXmlAttrData* attr = FindAttr(nameId);
  return attr ? attr->Kind() : Variant::Kind::WideString;
}

Variant TXmlNode::GetVarAttr(std::string_view name, const Variant& def) {
  const TXmlAttrData* attr = FindAttrByName(name);
  return attr ? attr->Get() : def;
}

Variant TXmlNode::GetVarAttrById(int32_t nameId, const Variant& def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  return attr ? attr->Get() : def;
}

void TXmlNode::SetVarAttr(std::string_view name, const Variant& value) {
  // Setters look names up with GetID, unlike getters, which use FindID.
  SetVarAttrById(names_->GetID(name), value);
}

void TXmlNode::SetVarAttrById(int32_t nameId, const Variant& value) {
  EnsureAttr(nameId).Set(value);
}

std::string TXmlNode::GetRequiredAttr(std::string_view name) {
  const TXmlAttrData* attr = FindAttrByName(name);
  if (!attr) RaiseXml("Attribute \"" + std::string(name) + "\" not specified");
  // Returns the value's general text through ToString, not its XML form.
  return attr->GeneralText();
}

std::string TXmlNode::GetRequiredAttrById(int32_t nameId) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) RaiseXml("Attribute \"" + names_->Name(nameId) + "\" not specified");
  return attr->GeneralText();
}

std::string TXmlNode::GetAttr(std::string_view name, std::string_view def) {
  const TXmlAttrData* attr = FindAttrByName(name);
  return attr ? attr->GeneralText() : std::string(def);
}

bool TXmlNode::FindAttrText(std::string_view name, std::string& text) {
  const TXmlAttrData* attr = FindAttrByName(name);
  // text is left untouched when the attribute is missing.
  if (attr) text = attr->GeneralText();
  return attr != nullptr;
}

std::string TXmlNode::GetAttrById(int32_t nameId, std::string_view def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  return attr ? attr->GeneralText() : std::string(def);
}

void TXmlNode::SetAttr(std::string_view name, std::string_view value) {
  SetAttrById(names_->GetID(name), value);
}

void TXmlNode::SetAttrById(int32_t nameId, std::string_view value) {
  EnsureAttr(nameId).SetString(value);
}

bool TXmlNode::GetBoolAttr(std::string_view name, bool def) {
  return GetBoolAttrById(names_->FindID(name), def);
}

// A missing attribute returns def. Anything else must convert through TryBool, or it throws with
// the value's text.
bool TXmlNode::GetBoolAttrById(int32_t nameId, bool def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) return def;
  Variant value = attr->Get();
  if (auto b = value.TryBool()) return *b;
  RaiseConvert(value.ToString(), "boolean value");
}

void TXmlNode::SetBoolAttr(std::string_view name, bool value) {
  SetBoolAttrById(names_->GetID(name), value);
}

void TXmlNode::SetBoolAttrById(int32_t nameId, bool value) {
  EnsureAttr(nameId).Set(Variant(value));
}

int32_t TXmlNode::GetIntAttr(std::string_view name, int32_t def) {
  return GetIntAttrById(names_->FindID(name), def);
}

int32_t TXmlNode::GetIntAttrById(int32_t nameId, int32_t def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) return def;
  Variant value = attr->Get();
  auto i = value.TryInt();
  // The converted value must fit in 32 bits; for example, 3000000000 throws instead of wrapping.
  if (!i || *i < INT32_MIN || *i > INT32_MAX) RaiseConvert(value.ToString(), "integer value");
  return int32_t(*i);
}

void TXmlNode::SetIntAttr(std::string_view name, int32_t value) {
  SetIntAttrById(names_->GetID(name), value);
}

void TXmlNode::SetIntAttrById(int32_t nameId, int32_t value) {
  EnsureAttr(nameId).Set(Variant::Integer(value));
}

namespace {

// "YYYY-MM-DDTHH-MM-SS": each field the run of digits at its place; a missing separator
// ends the reading and leaves the later fields 0.
bool ParseDateText(std::string_view text, TDateTime& result) {
  // Each field's digits are capped at 100000 so long runs cannot overflow, and EncodeXmlDateTime
  // then rejects them. Text after the seconds is ignored. For example, "12-3-4" gives year 12,
  // month 3, day 4 at midnight, while a text stopping after the month leaves day 0 and fails.
  static const char kSeparators[] = "--T--";
  int fields[6] = {0, 0, 0, 0, 0, 0};
  size_t pos = 0;
  for (int f = 0; f < 6; ++f) {
    int value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = std::min(value * 10 + (text[pos] - '0'), 100000);
      ++pos;
    }
    fields[f] = value;
    if (f == 5 || pos >= text.size() || text[pos] != kSeparators[f]) break;
    ++pos;
  }
  return EncodeXmlDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                           result);
}

}  // namespace

TDateTime TXmlNode::GetDateTimeAttr(std::string_view name, TDateTime def) {
  return GetDateTimeAttrById(names_->FindID(name), def);
}

TDateTime TXmlNode::GetDateTimeAttrById(int32_t nameId, TDateTime def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) return def;
  Variant value = attr->Get();
  TDateTime result = 0;
  // String values must parse as the date form, and other kinds are read through TryDouble as
  // serial day numbers.
  if (value.IsString()) {
    if (!ParseDateText(value.RawText(), result)) RaiseConvert(value.RawText(), "date and time");
    return result;
  }
  if (auto d = value.TryDouble()) return *d;
  RaiseConvert(value.ToString(), "date and time");
}

void TXmlNode::SetDateTimeAttr(std::string_view name, TDateTime value) {
  SetDateTimeAttrById(names_->GetID(name), value);
}

void TXmlNode::SetDateTimeAttrById(int32_t nameId, TDateTime value) {
  EnsureAttr(nameId).Set(Variant::Date(value));
}

double TXmlNode::GetFloatAttr(std::string_view name, double def) {
  return GetFloatAttrById(names_->FindID(name), def);
}

double TXmlNode::GetFloatAttrById(int32_t nameId, double def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) return def;
  Variant value = attr->Get();
  // Numeric kinds convert directly. Any other value goes through its text, with only the first
  // comma replaced by ".".
  if (value.IsNumeric()) return *value.TryDouble();
  // Either decimal separator reads: "1,5" and "1.5" are the same number.
  std::string text = value.ToString();
  if (size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  if (auto d = Variant(text).TryDouble()) return *d;
  RaiseConvert(text, "floating point value");
}

void TXmlNode::SetFloatAttr(std::string_view name, double value) {
  SetFloatAttrById(names_->GetID(name), value);
}

void TXmlNode::SetFloatAttrById(int32_t nameId, double value) {
  EnsureAttr(nameId).Set(Variant(value));
}

int32_t TXmlNode::GetHexAttr(std::string_view name, int32_t def) {
  return GetHexAttrById(names_->FindID(name), def);
}

int32_t TXmlNode::GetHexAttrById(int32_t nameId, int32_t def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) return def;
  std::string text = attr->GeneralText();
  uint64_t value = 0;
  // from_chars in base 16 takes no "0x" prefix, and the whole text must be consumed. Values up to
  // FFFFFFFF are accepted and wrap into int32, so "FFFFFFFF" returns -1. Explicit signs are
  // rejected, and the error text shows the value with a "$" prefix.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      value > 0xFFFFFFFFu || text[0] == '-' || text[0] == '+')
    RaiseConvert("$" + text, "integer value");
  return int32_t(uint32_t(value));
}

void TXmlNode::SetHexAttr(std::string_view name, int32_t value, int digits) {
  SetHexAttrById(names_->GetID(name), value, digits);
}

void TXmlNode::SetHexAttrById(int32_t nameId, int32_t value, int digits) {
  std::string text;
  char buffer[16];
  // The value is printed as unsigned, so -1 becomes "FFFFFFFF". digits is a minimum width clamped
  // to 0..8, so 255 with 4 digits gives "00FF", written in upper case.
  char* end = std::to_chars(buffer, buffer + sizeof buffer, uint32_t(value), 16).ptr;
  size_t length = size_t(end - buffer);
  size_t width = size_t(std::clamp(digits, 0, 8));
  if (length < width) text.append(width - length, '0');
  for (char* p = buffer; p < end; ++p) text += (*p >= 'a' && *p <= 'f') ? char(*p - 32) : *p;
  EnsureAttr(nameId).SetString(text);
}

int TXmlNode::GetEnumAttr(std::string_view name, const TXmlTexts& values, int def) {
  return GetEnumAttrById(names_->FindID(name), values, def);
}

// Returns the index of the first entry SameText matches with the attribute's text. With no match
// it throws, listing the valid values one per line.
int TXmlNode::GetEnumAttrById(int32_t nameId, const TXmlTexts& values, int def) {
  const TXmlAttrData* attr = FindAttr(nameId);
  if (!attr) return def;
  std::string text = attr->GeneralText();
  for (size_t i = 0; i < values.size(); ++i)
    if (SameText(values[i], text)) return int(i);
  std::string valid;
  for (size_t i = 0; i < values.size(); ++i) valid += (i ? "\r\n" : "") + values[i];
  RaiseXml("Wrong value of attribute \"" + names_->Name(nameId) + "\" in element \"" +
           GetNodeName() + "\".\r\nValid values are:\r\n" + valid);
}

int TXmlNode::GetRequiredEnumAttr(std::string_view name, const TXmlTexts& values) {
  int32_t id = names_->FindID(name);
  // The required forms throw "not found" for a missing attribute first, so the default 0 passed on
  // is never returned.
  if (id < 0 || !FindAttr(id)) RaiseXml("Attribute \"" + std::string(name) + "\" not found");
  return GetEnumAttrById(id, values, 0);
}

int TXmlNode::GetRequiredEnumAttrById(int32_t nameId, const TXmlTexts& values) {
  if (!FindAttr(nameId)) RaiseXml("Attribute \"" + names_->Name(nameId) + "\" not found");
  return GetEnumAttrById(nameId, values, 0);
}
