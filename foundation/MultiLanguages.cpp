/*
 * Expands percent-delimited keys in text the player sees, using one translator for the whole
 * program. ExpandText and GetString each start a fresh Expansion budget and call Expand, which
 * scans for pairs of '%' and hands each key to AppendKey. AppendKey resolves the key in order:
 * first as an error number, then as a run-time variable, then as a table string, whose text it
 * expands again one level deeper on the same budget. Language files fill the table through
 * LoadFile and LoadFromNode. While a TTranslationPlace is alive, a missing key is reported at the
 * element that uses it. The cached new-user caption is refreshed after each LoadLanguage.
 */
#include "foundation/MultiLanguages.h"

#include <cstring>

#include "foundation/EngineDeclarations.h"
#include "foundation/EngineGeneralClasses.h"
#include "foundation/Exceptions.h"
#include "foundation/GameDeclarations.h"
#include "foundation/NameChecks.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"

namespace {

// Decimal digits only; anything else (or an empty text) is 0, as is a number too large.
int DecimalOrZero(std::string_view text) {
  // Nine digits at most keep value*10 within int, so the loop cannot overflow; for example "42"
  // gives 42, while "4a" or "" gives 0.
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::string SystemErrorMessage(int code) {
  char buffer[256];
  // The GNU form may give its own static text instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text ? std::string(text) : std::string();
}

// ---------------------------------------------------------------------------------------

std::string TMultiLanguages::ExpandText(std::string_view text, bool trimLookups) {
  // Each call has its own budget, so separate texts never share the lookup and length limits.
  Expansion state;
  std::string out;
  Expand(text, trimLookups, 0, state, out);
  return out;
}

std::string TMultiLanguages::GetString(std::string_view key, std::string_view def) {
  Expansion state;
  std::string out;
  std::string text = strings_.GetItem(Variant(key));
  // A key that is present with empty text stays empty; only an absent key falls back to Def, which
  // is then expanded like table text.
  if (text.empty() && !strings_.Contains(key)) text = def;
  // Depth 1 counts the looked-up text as one level in, as if it had been reached through
  // AppendKey.
  Expand(text, false, 1, state, out);
  return out;
}

void TMultiLanguages::Expand(std::string_view rest, bool trimLookups, int depth, Expansion& state,
                             std::string& out) {
  // Past the depth limit the text is copied with its keys left unexpanded.
  if (depth > kMaxExpansionDepth) {
    out += rest;
    return;
  }
  while (true) {
    // Trace "50%% of %Name%": "50" is copied, "%%" gives one "%", then "Name" goes to AppendKey. A
    // text ending in "50%" has no closing sign, so its "%" and the rest are copied as they are.
    size_t p = rest.find('%');
    if (p == std::string_view::npos) break;
    out += rest.substr(0, p);
    rest.remove_prefix(p + 1);
    size_t q = rest.find('%');
    if (q == std::string_view::npos) {
      out += '%';  // a lone "%"
      break;
    }
    if (q == 0) {
      out += '%';  // "%%"
      rest.remove_prefix(1);
      continue;
    }
    std::string_view key = rest.substr(0, q);
    rest.remove_prefix(q + 1);
    AppendKey(key, trimLookups, depth, state, out);
  }
  out += rest;
}

void TMultiLanguages::AppendKey(std::string_view key, bool trimLookups, int depth, Expansion& state,
                                std::string& out) {
  // A "0x" key reads the digits after it as decimal: "%0x2%" appends SystemErrorMessage(2), and
  // non-digits or zero append nothing.
  if (key.size() >= 2 && key[0] == '0' && key[1] == 'x') {
    if (int code = DecimalOrZero(key.substr(2))) out += SystemErrorMessage(code);
    return;
  }
  // Variables are checked before the table, so a variable hides a table key of the same name. The
  // comparison is exact, against the spelling SetVariable last stored.
  for (size_t i = 0; i < variableNames_.size(); ++i)
    if (variableNames_[i] == key) {
      out += variableValues_[i];
      return;
    }
  // Past the limits the key stays as written, so the cut is visible and ends.
  if (depth >= kMaxExpansionDepth || ++state.lookups > kMaxLookups ||
      state.length > kMaxExpandedLength) {
    out += '%';
    out += key;
    out += '%';
    return;
  }
  int index = strings_.IndexOf(key);
  // An unknown key adds nothing to Out once it has been reported.
  if (index < 0) {
    WarnMissingKey(key);
    return;
  }
  std::string expanded;
  // The found text is expanded into its own buffer so that its size can be added to the shared
  // budget. Nested lookups are never trimmed; trimming applies only to keys of the text passed to
  // ExpandText.
  Expand(strings_.GetItem(Variant(index)), false, depth + 1, state, expanded);
  // The length is counted before trimming.
  state.length += expanded.size();
  out += trimLookups ? std::string(TrimBlanks(expanded)) : expanded;
}

void TMultiLanguages::SetVariable(const std::string& name, const std::string& value) {
  // A case-insensitive match keeps the slot but takes the new spelling, so setting "name" after
  // "Name" replaces both the name and the value.
  for (size_t i = 0; i < variableNames_.size(); ++i)
    if (SameText(variableNames_[i], name)) {
      variableNames_[i] = name;
      variableValues_[i] = value;
      return;
    }
  variableNames_.push_back(name);
  variableValues_.push_back(value);
}

namespace {
// Points to the innermost live TTranslationPlace. Each place links to the one it hid, forming a
// stack that stays consistent only with scoped, nested lifetimes.
TTranslationPlace* translationPlace = nullptr;
}  // namespace

TTranslationPlace::TTranslationPlace(const Ref<IHierStorage>& node, std::string_view attribute)
    : previous_(translationPlace), node_(node), attribute_(attribute) {
  translationPlace = this;
}

TTranslationPlace::~TTranslationPlace() {
  // Restores the place that was current before this one, so places must end in the reverse order
  // of their start; attribute_ is a view and must outlive the place.
  translationPlace = previous_;
}

void TMultiLanguages::WarnMissingKey(std::string_view key) {
  const std::string what =
      "no text for the key \"" + std::string(key) + "\" in " +
      (files_.empty() ? std::string("any language file") : files_) + "; it reads as nothing" +
      DidYouMean(key, std::vector<std::string_view>(keys_.begin(), keys_.end()));
  // Said where the key is used, when the text came from an attribute of a file.
  if (translationPlace && translationPlace->node_ &&
      !StorageDataFile(translationPlace->node_).empty()) {
    WarnAtElement(translationPlace->node_, std::string(translationPlace->attribute_) + " \"%" +
                                               std::string(key) + "%\": " + what);
    keysSaidWhereUsed_.insert(std::string(key));
    return;
  }
  // Said already where it is used: the same text translated again at run time.
  if (!keysSaidWhereUsed_.count(std::string(key))) Warn(files_, what);
}

void TMultiLanguages::SetString(const std::string& key, const std::string& text) {
  // SetItem succeeds only for a key already present. Otherwise the text is added, and the key's
  // first spelling goes to keys_ for DidYouMean.
  if (strings_.SetItem(key, text)) return;
  strings_.Add(text, key);
  keys_.push_back(key);
}

bool TMultiLanguages::LoadFromNode(const Ref<IHierStorage>& node) {
  // Id and name are taken even when the node has no strings element, so every file read overwrites
  // Id().
  id_ = ReadXmlStr(node, "id");
  name_ = ReadXmlStr(node, "name");
  Ref<IHierStorage> strings = node ? node->GetChild("strings", 0) : nullptr;
  if (!strings) return false;
  int count = strings->GetChildCount("string");
  for (int i = 0; i < count; ++i) {
    Ref<IHierStorage> item = strings->GetChild("string", i);
    std::string key = ReadXmlStr(item, "name");
    // Strings without a name are skipped without a warning.
    if (key.empty()) continue;
    std::string text = item->GetText().ToString();
    // A key with no text reads as nothing wherever it is used: an author seldom means it.
    if (text.empty())
      WarnAtElement(item, "the string \"" + key + "\" is empty; the key reads as nothing");
    SetString(key, text);
  }
  return true;
}

bool TMultiLanguages::LoadFile(const std::string& path) {
  try {
    Ref<IHierStorage> root = LoadXmlStorageFromFile(path);
    if (!root || !LoadFromNode(root)) return false;
    // After two successful loads the list reads "A + B".
    files_ += files_.empty() ? path : " + " + path;
    return true;
  } catch (const std::exception& error) {
    // A damaged language file leaves the table as it was.
    Warn(path, "does not parse (" + ErrorText(error) + "); its texts are not used");
    return false;
  }
}

// ---------------------------------------------------------------------------------------

TMultiLanguages* MultiLanguages() {
  // A function-local static, built on first use, so the pointer is never null.
  static TMultiLanguages translator;
  return &translator;
}

std::string LiteralText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    // Example: "100%" becomes "100%%", which Expand turns back into "100%".
    if (c == '%') out += '%';
  }
  return out;
}

std::string TranslateText(std::string_view text, bool trimLookups) {
  TMultiLanguages* translator = MultiLanguages();
  return translator ? translator->ExpandText(text, trimLookups) : std::string(text);
}

void SetLanguageVariable(const std::string& name, const std::string& value) {
  if (TMultiLanguages* translator = MultiLanguages()) translator->SetVariable(name, value);
}

bool LoadLanguage(const std::string& name) {
  TMultiLanguages* translator = MultiLanguages();
  if (!translator) return false;
  // Only the table, the key list and the file list are emptied. Variables and the keys already
  // warned where used carry over to the new language.
  translator->ClearStrings();
  bool loaded = translator->LoadFile(LanguageFileName);
  // The named file loads over the default, so SetString replaces the default's texts for shared
  // keys. Success of either file makes the result true.
  if (!name.empty() && translator->LoadFile("%apppath%Languages\\" + name + ".lng")) loaded = true;
  // The caption is refreshed after loading so that it follows the new table.
  TranslateNewUserCaption();
  return loaded;
}

namespace {

std::string& NewUserCaptionText() {
  static std::string caption = "Create new user";
  return caption;
}

}  // namespace

const std::string& NewUserCaption() {
  return NewUserCaptionText();
}

const std::string& TranslateNewUserCaption() {
  // An empty translation, as for a missing key, keeps the caption from before.
  if (std::string translated = TranslateText(NewUserCaptionKey); !translated.empty())
    NewUserCaptionText() = std::move(translated);
  return NewUserCaptionText();
}

std::string GetLanguageId() {
  TMultiLanguages* translator = MultiLanguages();
  // The id of the last file read, since LoadFromNode overwrites it for each file.
  return translator ? translator->Id() : std::string();
}
