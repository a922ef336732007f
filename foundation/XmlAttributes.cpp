// The one encoding of values in attributes.

#include "foundation/XmlAttributes.h"

#include <charconv>
#include <cmath>

#include "foundation/CheckedMath.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/MultiLanguages.h"
#include "foundation/NameChecks.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"

// ---------------------------------------------------------------------------------------
// Text conversions

std::string CommaToPoint(std::string_view text) {
  // Each comma becomes a point, so a decimal comma such as "1,5" reads as "1.5"; both the float
  // reader and the float writer go through this.
  std::string out(text);
  for (char& c : out)
    if (c == ',') c = '.';
  return out;
}

// An optional sign comes first, then "$" or "0x" for hexadecimal, else decimal. The rest must be
// all digits, or the result is false and Value is left unchanged. For example, "$FF000000" gives
// -16777216.
bool TryTextToInt(std::string_view text, int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text[0] == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // Refuses text that is empty after the prefix ("$", "-") and a second sign after it ("$-1",
  // "+-5").
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  uint64_t magnitude = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  // Trailing characters ("12px") and a magnitude beyond 64 bits both fail.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (base == 16) {
    // Eight hexadecimal digits are a bit pattern (colours), so they may fill the sign.
    if (magnitude > 0xFFFFFFFFull) return false;
    uint32_t bits = static_cast<uint32_t>(magnitude);
    // A negative hexadecimal value is the two's complement of its bits: "-$1" gives -1.
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
  }
  // Decimal values must lie in -2147483648..2147483647, so "2147483648" fails while "-2147483648"
  // reads.
  if (magnitude > (negative ? 2147483648ull : 2147483647ull)) return false;
  // Negates in 64 bits so that a magnitude of 2^31 does not overflow before the cast.
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                   : static_cast<int32_t>(magnitude);
  return true;
}

// Surrounding blanks are trimmed and commas made points first. A leading '+' is dropped because
// from_chars does not take it, and "+-1" is refused so the drop cannot let a minus through.
bool TryTextToFloat(std::string_view text, double& value) {
  std::string point = CommaToPoint(TrimBlanks(text));
  std::string_view digits = point;
  if (!digits.empty() && digits[0] == '+') {
    digits.remove_prefix(1);
    if (!digits.empty() && digits[0] == '-') return false;
  }
  double parsed = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // Text from_chars reads as infinity or NaN is refused by the finiteness check, like text that
  // does not parse.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

// Rounds to the nearest multiple of FloatPrecision, halves to even, then writes 15 significant
// digits. With precision 0.5, the value 1.25 is 2.5 steps, which rounds to 2 steps, giving "1".
std::string FormatFloatValue(double value) {
  double rounded = value;
  if (FloatPrecision > 0 && std::isfinite(value)) {
    double steps = value / FloatPrecision;
    // Beyond 2^53 steps every double is a whole number of steps already.
    if (std::fabs(steps) < 9.0e15) rounded = double(RoundHalfEven64(steps)) * FloatPrecision;
  }
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::general, 15);
  // A failed conversion writes "0".
  if (error != std::errc()) return "0";
  return CommaToPoint(std::string_view(buffer, size_t(end - buffer)));
}

// ---------------------------------------------------------------------------------------
// Attribute readers and writers

namespace {

// The attribute's text into Text, or false when the element leaves it out and the default
// stands. Written gives the default's written form, made only for a storage that asks.
template <class Written>
bool AttrText(const Ref<IHierStorage>& node, std::string_view name, std::string& text,
              Written written) {
  // Found fills Text and Absent lets the default stand. Ask means the storage wants the default's
  // written form to compare with, so only then is written() called and passed to GetAttr.
  switch (node->FindAttr(name, text)) {
    case TAttrLookup::Found:
      return true;
    case TAttrLookup::Absent:
      return false;
    case TAttrLookup::Ask:
      break;
  }
  text = node->GetAttr(name, Variant(written())).ToString();
  return true;
}

}  // namespace

std::string ReadXmlStr(const Ref<IHierStorage>& node, std::string_view name,
                       const std::string& def) {
  // A null node, like an absent attribute, yields def.
  if (!node) return def;
  std::string text;
  return AttrText(node, name, text, [&] { return def; }) ? text : def;
}

void WriteXmlStr(const Ref<IHierStorage>& node, std::string_view name, const std::string& value,
                 bool force) {
  if (!node) return;
  // Without force, nothing is written when the storage reads Value back: the attribute already
  // holds it, or it is absent and the default passed in is returned.
  if (!force && node->GetAttr(name, Variant(value)).ToString() == value) return;
  node->SetAttr(name, Variant(value));
}

std::string ReadXmlText(const Ref<IHierStorage>& node, std::string_view name,
                        const std::string& def) {
  // The place is held across both the read and the translation, so both are tied to this node and
  // attribute.
  TTranslationPlace place(node, name);
  return TranslateText(ReadXmlStr(node, name, def));
}

void WarnAboutNode(const Ref<IHierStorage>& node, std::string_view what) {
  // Without a node, the warning names no file and carries only What.
  if (!node) return Warn({}, what);
  std::string element = node->GetName();
  std::string name = node->GetAttr("name").ToString();
  if (!name.empty()) element += " \"" + name + "\"";
  // For example, `button "ok": ` followed by What, after the element's position and under its data
  // file.
  Warn(StorageDataFile(node), ElementPosition(node) + element + ": " + std::string(what));
}

namespace {

// Text was there but is not a value of the attribute's kind: the default stands.
void WarnUnreadable(const Ref<IHierStorage>& node, std::string_view name, std::string_view text,
                    std::string_view expected) {
  // Reads like: size="big" is not an integer; the default is used.
  WarnAboutNode(node, std::string(name) + "=\"" + std::string(text) + "\" is not " +
                          std::string(expected) + "; the default is used");
}

}  // namespace

bool ReadXmlBool(const Ref<IHierStorage>& node, std::string_view name, bool def) {
  std::string text;
  if (!node || !AttrText(node, name, text, [&] { return std::string(def ? "yes" : "no"); }))
    return def;
  // "yes" and "-1" are true, "no" and "0" are false. Other text warns, and empty text returns def
  // silently.
  if (text == "yes" || text == "-1") return true;
  if (text == "no" || text == "0") return false;
  if (!text.empty()) WarnUnreadable(node, name, text, "yes or no");
  return def;
}

void WriteXmlBool(const Ref<IHierStorage>& node, std::string_view name, bool value, bool force) {
  WriteXmlStr(node, name, value ? "yes" : "no", force);
}

// The default is asked in its written form: a replacement overlay compares the text it
// gets with its own value and drops a value that changes nothing.
int32_t ReadXmlInt(const Ref<IHierStorage>& node, std::string_view name, int32_t def) {
  std::string text;
  if (!node || !AttrText(node, name, text, [&] { return std::to_string(def); })) return def;
  int32_t value = def;
  // Hexadecimal text is accepted here too: "$FF" gives 255.
  if (TryTextToInt(text, value)) return value;
  if (!text.empty()) WarnUnreadable(node, name, text, "an integer");
  return def;
}

void WriteXmlInt(const Ref<IHierStorage>& node, std::string_view name, int32_t value, bool force) {
  char buffer[16];
  // The longest output is "-2147483648", 11 characters.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  (void)error;  // 16 characters always hold a 32-bit integer
  WriteXmlStr(node, name, std::string(buffer, end), force);
}

// Asked with the default in decimal, as a signed 32-bit number.
uint32_t ReadXmlHex(const Ref<IHierStorage>& node, std::string_view name, uint32_t def) {
  std::string text;
  if (!node ||
      !AttrText(node, name, text, [&] { return std::to_string(static_cast<int32_t>(def)); }))
    return def;
  int32_t value = 0;
  if (TryTextToInt(text, value)) return static_cast<uint32_t>(value);
  if (!text.empty()) WarnUnreadable(node, name, text, "a colour or number (\"$AARRGGBB\")");
  return def;
}

void WriteXmlHex(const Ref<IHierStorage>& node, std::string_view name, uint32_t value, bool force) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text = "$00000000";
  // Fills positions 8 down to 1 with uppercase digits, lowest nibble last, keeping '$' at position
  // 0: 0xFF00 gives "$0000FF00".
  for (int i = 8; i >= 1; --i, value >>= 4) text[size_t(i)] = kDigits[value & 15];
  WriteXmlStr(node, name, text, force);
}

// Asked with the default as the float writer writes it.
double ReadXmlFloat(const Ref<IHierStorage>& node, std::string_view name, double def) {
  if (!node) return def;
  // An absent attribute returns the formatted default, which is then parsed. The result is
  // therefore def as FormatFloatValue rounds it, not def itself.
  std::string text = ReadXmlStr(node, name, FormatFloatValue(def));
  double value = def;
  if (TryTextToFloat(text, value)) return value;
  if (!text.empty()) WarnUnreadable(node, name, text, "a number");
  return def;
}

void WriteXmlFloat(const Ref<IHierStorage>& node, std::string_view name, double value, bool force) {
  WriteXmlStr(node, name, FormatFloatValue(value), force);
}

int ReadXmlEnum(const Ref<IHierStorage>& node, std::string_view name, std::string_view list,
                int def) {
  std::string text;
  // A null node or a negative def returns def without any lookup.
  TAttrLookup found = node && def >= 0 ? node->FindAttr(name, text) : TAttrLookup::Absent;
  if (found == TAttrLookup::Absent) return def;
  TOneArrayOfString names = SplitString(list, '/');
  // A def beyond the list returns def unread.
  if (def >= int(names.size())) return def;
  if (found == TAttrLookup::Ask) text = node->GetAttr(name, Variant(names[size_t(def)])).ToString();
  // Def's name is compared first, so a name listed twice resolves to def. With list
  // "left/center/right" and def 1, the text "right" gives 2.
  if (text == names[size_t(def)]) return def;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) return int(i);
  if (!text.empty()) WarnUnreadable(node, name, text, "one of \"" + std::string(list) + "\"");
  return def;
}

std::string ReadXmlListed(const Ref<IHierStorage>& node, std::string_view name,
                          std::string_view list, const std::string& def) {
  std::string text = ReadXmlStr(node, name, def);
  // A macro a factory did not fill in is no value of the author's.
  if (text == def || text.empty() || text.find('%') != std::string::npos) return text;
  for (const std::string& listed : SplitString(list, '/'))
    if (listed == text) return text;
  WarnAboutNode(node, std::string(name) + "=\"" + text + "\" is not one of \"" + std::string(list) +
                          "\"; it reads as \"" + def + "\"");
  return text;
}

void WriteXmlEnum(const Ref<IHierStorage>& node, std::string_view name, std::string_view list,
                  bool force, int index) {
  TOneArrayOfString names = SplitString(list, '/');
  // An index outside the list writes nothing.
  if (index < 0 || index >= int(names.size())) return;
  WriteXmlStr(node, name, names[size_t(index)], force);
}

uint32_t ColorFromVariant(const Variant& value) {
  // Text is parsed like an attribute ("$FF0000FF"), and unreadable text gives 0. Any other variant
  // gives its integer, or 0 when it has none.
  if (value.IsString()) {
    int32_t color = 0;
    return TryTextToInt(value.RawText(), color) ? uint32_t(color) : 0;
  }
  return uint32_t(value.TryInt().value_or(0));
}
