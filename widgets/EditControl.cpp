// The edit field: typing, the caret and its place after the text child's glyphs.

#include "widgets/EditControl.h"

#include "foundation/CheckedMath.h"
#include "foundation/TextConvert.h"
#include "platform/InputConstants.h"

namespace {

// Code of Backspace as it arrives in a character message.
constexpr char32_t kBackspace = 8;
const std::string kText = "text";
const std::string kTextAlign = "textalign";
// A placeholder is drawn at this share of the text's own opacity.
constexpr int32_t kPlaceholderPercent = 45;

// Where DecodeUtf8 returns no length, that byte becomes U+FFFD and decoding resumes at the next
// byte, so the loop always advances.
std::u32string CharsOf(std::string_view utf8) {
  std::u32string chars;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    uint32_t code = 0;
    int length = DecodeUtf8(p, end, code);
    if (length <= 0) {
      code = 0xFFFD;
      length = 1;
    }
    chars += char32_t(code);
    p += length;
  }
  return chars;
}

std::string Utf8Of(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) AppendUtf8(out, uint32_t(c));
  return out;
}

bool IsCharacter(char32_t c) {
  // True for Unicode scalar values: at most U+10FFFF and outside the surrogate range D800..DFFF.
  return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

void TEditControl::Init() {
  TControlWidget::Init();
  maxLength_ = 255;
}

const TPropertyTable& TEditControl::Properties() {
  using E = TEditControl;
  static const TPropertyTable table(
      TControlWidget::Properties(),
      {
          Prop("value", &E::TextUtf8, &E::SetTextUtf8).Xml(&E::LoadValue, &E::SaveValue),
          Prop("max", &E::maxLength_).Int(255),
          Attr("capitalize", &E::capitalize_).Bool(),
          Prop("text_utf8", &E::TextUtf8, &E::SetTextUtf8),
          Prop("default_value", &E::defaultValue_, &E::SetDefaultValue),
      });
  return table;
}

void TEditControl::LoadValue(const Ref<IHierStorage>& node) {
  text_ = CharsOf(ReadXmlText(node, "value"));
  // Loaded text puts the caret after its last character.
  cursor_ = int32_t(text_.size());
}

void TEditControl::SaveValue(const Ref<IHierStorage>& node) {
  // The value is written only when the text is not empty.
  WriteXmlStr(node, "value", LiteralText(TextUtf8()), !text_.empty());
}

void TEditControl::SaveToXml(const Ref<IHierStorage>& node) {
  // The caret is saved where the file had it, not where the text has moved it, and the
  // text as opaque as the file drew it.
  if (textChild_) textChild_->SetTransparentLevel(textLevel_);
  if (textChild_ && cursorChild_) {
    cursorChild_->SetAnchorLeft(textChild_->GetAnchorLeft() - cursorOffset_.X);
    cursorChild_->SetAnchorTop(textChild_->GetAnchorTop() - cursorOffset_.Y);
  }
  TControlWidget::SaveToXml(node);
  // Layout brings back the faint placeholder level and the caret's place after the glyphs, both
  // undone above for saving.
  Layout();
}

std::string TEditControl::TextUtf8() const {
  return Utf8Of(text_);
}

void TEditControl::SetTextUtf8(const std::string& text) {
  SetText(CharsOf(text));
}

void TEditControl::SetText(std::u32string text) {
  text_ = std::move(text);
  if (int64_t(text_.size()) < cursor_) cursor_ = 0;
  Layout();
}

void TEditControl::SetDefaultValue(bool value) {
  defaultValue_ = value;
  cursor_ = int32_t(text_.size());
  Layout();
}

void TEditControl::SetOwner(IWidgetOwner* owner) {
  TControlWidget::SetOwner(owner);
  // Every attachment shows the loaded text as a placeholder again.
  defaultValue_ = true;
  Ref<ITextWidget> text = Supports<ITextWidget>(Ref<IWidget>(Child("text")));
  // Attached again, the child may be drawn faint by this field already.
  if (text && text != textChild_) textLevel_ = text->GetTransparentLevel();
  textChild_ = text;
  cursorChild_ = Ref<IWidget>(Child("cursor"));
  cursorOffset_ = TPoint{};
  if (textChild_ && cursorChild_) {
    // The caret's offset from the text is measured once here, from the file's anchors, so Layout
    // can keep that spacing after the glyphs.
    cursorOffset_ =
        TPoint{RoundHalfEven(textChild_->GetAnchorLeft() - cursorChild_->GetAnchorLeft()),
               RoundHalfEven(textChild_->GetAnchorTop() - cursorChild_->GetAnchorTop())};
  }
  Layout();
}

void TEditControl::ReleaseOwner() {
  if (textChild_) textChild_->SetTransparentLevel(textLevel_);
  textChild_ = nullptr;
  cursorChild_ = nullptr;
  TControlWidget::ReleaseOwner();
}

// ---------------------------------------------------------------------------------------
// Layout

void TEditControl::Layout() {
  std::string text = TextUtf8();
  // The text child translates what it is given: the typed text goes in as it is.
  if (textChild_) {
    textChild_->SetProperty(kText, Variant(LiteralText(text)));
    // A placeholder is drawn at 45 percent, so a level of 255 gives 255 * 45 / 100 = 114.
    textChild_->SetTransparentLevel(defaultValue_ ? textLevel_ * kPlaceholderPercent / 100
                                                  : textLevel_);
  }
  if (!cursorChild_) return;
  cursorChild_->SetVisible(focused_);
  if (!textChild_) return;
  int64_t x = TruncSat(textChild_->GetAnchorLeft());
  std::string align = textChild_->GetProperty(kTextAlign).ToString();
  // room is the width left beside the text; center adds half of it and right all of it. For
  // example, a child 200 wide showing text 80 wide shifts the caret 60 when centered.
  int64_t room = int64_t(textChild_->GetWidth()) - textChild_->TextWidth(text);
  if (align == "center")
    x += room / 2;
  else if (align == "right")
    x += room;
  // Before a placeholder the caret stands where the first typed character will go.
  const int32_t caret = defaultValue_ ? 0 : cursor_;
  std::string before = Utf8Of(std::u32string_view(text_).substr(0, size_t(caret)));
  // The measured position is only a fallback; when the text child reports the glyph's rectangle,
  // the caret is set after that glyph instead.
  cursorChild_->SetAnchorLeft(double(x + textChild_->TextWidth(before)));
  // The caret after the glyph before it, at the place the file gave it beside the text.
  TRect glyph;
  if (textChild_->GetCharRect(caret, glyph)) {
    cursorChild_->SetAnchorLeft(double(int64_t(glyph.Right) - cursorOffset_.X));
    cursorChild_->SetAnchorTop(double(int64_t(glyph.Top) - cursorOffset_.Y));
  }
}

// ---------------------------------------------------------------------------------------
// Keys

void TEditControl::TypeChar(char32_t c) {
  if (c == kBackspace) {
    // Backspace needs a character before the caret. On a placeholder it removes the whole text,
    // not one character.
    if (!text_.empty() && cursor_ > 0) {
      if (defaultValue_) {
        defaultValue_ = false;
        text_.clear();
        cursor_ = 0;
      } else {
        text_.erase(size_t(cursor_ - 1), 1);
        --cursor_;
      }
    }
    return;
  }
  if (defaultValue_) {
    defaultValue_ = false;
    text_.clear();
    cursor_ = 0;
  }
  // The character is refused without a text child, at the maximum length, or when it is no scalar
  // value; by then the placeholder has already been cleared.
  if (!textChild_ || int64_t(text_.size()) >= maxLength_ || !IsCharacter(c)) return;
  if (capitalize_) c = UpperCaseChar(c);
  // A character the font cannot show is refused.
  if (textChild_->TextWidth(Utf8Of(std::u32string_view(&c, 1))) <= 0) return;
  text_.insert(size_t(cursor_), 1, c);
  ++cursor_;
}

bool TEditControl::HandleKey(uint32_t message, uintptr_t keyCode, intptr_t keyData) {
  // Without the focus, keys go to the base control.
  if (!focused_) return TControlWidget::HandleKey(message, keyCode, keyData);
  if (message == input::kKeyDown) {
    switch (keyCode) {
      case input::kVkEnd:
        cursor_ = int32_t(text_.size());
        break;
      case input::kVkHome:
        cursor_ = 0;
        break;
      case input::kVkLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case input::kVkRight:
        if (cursor_ < int64_t(text_.size())) ++cursor_;
        break;
      default:
        // Other keys report unhandled and leave the layout as it is.
        return false;
    }
    Layout();
    return true;
  }
  if (message == input::kChar) {
    // Codes beyond U+10FFFF become 0xFFFFFFFF, which IsCharacter rejects, instead of being
    // narrowed to 32 bits.
    TypeChar(keyCode <= 0x10FFFF ? char32_t(keyCode) : char32_t(0xFFFFFFFF));
    Layout();
    // A reference to the field is held while the event is sent, which happens for every character
    // message, inserted or refused.
    Ref<IWidget> self(this);
    SendEvent(control_event::kEditChar);
    return true;
  }
  return TControlWidget::HandleKey(message, keyCode, keyData);
}

void TEditControl::OnSetFocus() {
  // Each focus change lays out again, so the caret shows or hides with focused_.
  TControlWidget::OnSetFocus();
  Layout();
}

void TEditControl::OnKillFocus() {
  TControlWidget::OnKillFocus();
  Layout();
}

void TEditControl::OnLoseCapture() {
  TControlWidget::OnLoseCapture();
  Layout();
}
