// The XML text reader and writer: messages, whitespace, references, CDATA, encodings.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/SimpleXML.h"
#include "foundation/TextConvert.h"
#include "tests/support/ErrorOf.h"

namespace {

// Sets the whitespace mode before LoadXML reads, so the read uses it: whitespace-only text is
// dropped unless preserve is true (see WhitespaceText). A read that fails throws EXmlError out of
// Parse, which the tests below turn into its message through ErrorOf.
Ref<IXmlDocument> Parse(std::string_view text, bool preserve = false) {
  Ref<IXmlDocument> document = CreateXmlDocument();
  document->SetPreserveWhiteSpace(preserve);
  document->LoadXML(text);
  return document;
}

// All the bytes of a literal, zero bytes included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the zero the compiler adds after the literal, so N - 1 keeps every written byte,
  // inner zero bytes included, where building from a plain const char* would stop at the first
  // zero. Example: Bytes("<a/>\0x") has N = 7 and gives 6 bytes.
  return std::string(literal, N - 1);
}

// Reads through LoadXmlFromBuffer with an explicit size, the path the encoding, zero-byte and
// position tests below go through.
Ref<IXmlDocument> FromBuffer(std::string_view bytes) {
  return LoadXmlFromBuffer(bytes.data(), bytes.size());
}

// Each case pairs a broken text with the exact message its first error throws, compared as whole
// strings, so any change of wording in the reader shows here. Character references beyond the top
// code point must fail however their number would wrap: 4294967337 is 2^32 + 41, and 0x100000041
// ends in 0x41, so truncating either to 32 bits would give a valid character. A wrong end tag is
// reported at its first differing character.
TEST(XmlReader, SyntaxErrorsCarryTheirMessages) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"<1a/>", "Name can only begin with a letter or \"_\""},
      {"<a", "Incomplete element definition"},
      {"<a$>", "Incorrect symbol in the element name"},
      {"<a b></a>", "\"=\" expected"},
      {"<a b=", "Attribute value expected"},
      {"<a b=c/>", "String literal expected"},
      {"<a b='<'/>", "\"<\" cannot be used in attribute values"},
      {"<a b=\"x<\"/>", "\"<\" cannot be used in attribute values"},
      {"<a b='x", "\"'\" expected"},
      {"<a>&", "\"#\" or control symbol name expected"},
      {"<a>&#", "Number expected"},
      {"<a>&#X41;</a>", "Number expected"},
      {"<a>&#x;</a>", "Hexadecimal number expected"},
      // Beyond Unicode: no character, however the number would wrap.
      {"<a>&#1114112;</a>", "Number expected"},
      {"<a>&#4294967337;</a>", "Number expected"},
      {"<a>&#99999999999999999999;</a>", "Number expected"},
      {"<a>&#x110000;</a>", "Hexadecimal number expected"},
      {"<a>&#x100000041;</a>", "Hexadecimal number expected"},
      {"<a v='&#x110041;'/>", "Hexadecimal number expected"},
      {"<a>&foo;</a>", "Incorrect control symbol name"},
      {"<a>&#65</a>", "\";\" expected"},
      {"<a></b>", "\"a\" expected"},
      {"<abc></abd>", "\"c\" expected"},
      {"<ab></a>", "\"b\" expected"},
      {"<a></ab>", "\">\" expected"},
      {"<a>", "\"/\" expected"},
      {"<a><b>text</b>", "\"/\" expected"},
      {"<a/ >", "\">\" expected"},
      {"<a x='1' 5>", "\">\" expected"},
      {"<!-- open", "\"-->\" expected"},
      {"<![CDATA[open", "\"]]>\" expected"},
      {"<![CDAT[x]]>", "\"A[\" expected"},
      {"<!DOCTYP x>", "\"E\" expected"},
      {"<!DOCTYPE x", "\">\" expected"},
      {"<?pi x", "\"?>\" expected"},
      {"<?xml version='1'>", "\"?>\" expected"},
      {"<\xC3\xA9t\xC3\xA9></\xC3\xA9t\xC3\xA0>", "\"\xC3\xA9\" expected"},
  };
  // The case text is streamed into the failure so a broken row can be found among many.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { Parse(c.text); }), c.message) << c.text;
}

// A syntax error knows where the text went wrong, in characters, as an author counts them;
// its message stays the reader's own.
TEST(XmlReader, SyntaxErrorsSayTheirLineAndColumn) {
  // said is the whole text ErrorText gives: the position first and, for an element left open,
  // where it was opened.
  struct Case {
    const char* text;
    const char* said;
  } cases[] = {
      {"<a", "line 1, column 3: Incomplete element definition"},
      {"<a>\n  <b x='1'>\n</a>",
       "line 3, column 3: \"b\" expected; <b> opened at line 2, column 3 is not closed"},
      {"<a>\r\n<b x=1/></a>", "line 2, column 6: String literal expected"},
      {"<\xC3\xA9t\xC3\xA9>\n  \xC3\xA9<c></c",
       "line 2, column 10: \">\" expected; <c> opened at line 2, column 4 is not closed"},
      {"<a>\n\n  &#xZ;</a>", "line 3, column 6: Hexadecimal number expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      FromBuffer(c.text);
      // Reached only if the text loaded, which for these broken texts is a failure; ADD_FAILURE
      // records it without leaving the loop.
      ADD_FAILURE() << "parsed";
    } catch (const EXmlError& error) {
      EXPECT_EQ(ErrorText(error), c.said);
      // what() is expected to hold only the reader's message: the "line L, column C: " prefix is
      // cut off, then anything from "; <" on, so for the second case what() is "\"b\" expected"
      // and the position lives only in ErrorText.
      const std::string said = std::string(c.said).substr(std::string(c.said).find(": ") + 2);
      EXPECT_EQ(std::string(error.what()), said.substr(0, said.find("; <")));
    }
  }
  // Any other error is said as it is.
  EXPECT_EQ(ErrorText(EXmlError("Data reading error")), "Data reading error");
  // Any exception that is not an EXmlError is given by ErrorText as its what() and nothing more.
  EXPECT_EQ(ErrorText(std::runtime_error("plain")), "plain");
}

// The elements made before the error stay: <d> was created before its attribute value ran out, so
// it is kept without the attribute, and the elements left open are written closed.
TEST(XmlReader, NodesBeforeAnErrorStay) {
  Ref<IXmlDocument> document = CreateXmlDocument();
  EXPECT_THROW(document->LoadXML("<a><b/><c x='1'/><d y='"), EXmlError);
  EXPECT_EQ(document->GetXml(), "<a><b/><c x=\"1\"/><d/></a>");
}

// A stray end tag at the top level ends the reading without an error, so <b/> after it is never
// read; NotesSayWhatIsTakenButSeldomMeant shows the note this leaves.
TEST(XmlReader, TopLevelEndTagEndsTheDocument) {
  EXPECT_EQ(Parse("<a/></x><b/>")->GetXml(), "<a/>");
}

// Whitespace-only text is dropped unless preserve is set; text with anything else is kept whole
// with its spaces, attribute values keep theirs in either mode, and &#32; is whitespace once
// resolved, so it is dropped too.
TEST(XmlReader, WhitespaceText) {
  struct Case {
    const char* text;
    bool preserve;
    const char* written;
    int rootChildren;
  } cases[] = {
      {"<a> <b/>\n\t</a>", false, "<a><b/></a>", 1},
      {"<a> x <b/></a>", false, "<a> x <b/></a>", 2},
      {"<a><b/><c/></a>", true, "<a><b/><c/></a>", 5},
      {"<a>  </a>", true, "<a>  </a>", 1},
      {"<a>  </a>", false, "<a/>", 0},
      {"<a v=' 1 '/>", false, "<a v=\" 1 \"/>", 0},
      {"<a>&#32;</a>", false, "<a/>", 0},
  };
  for (const Case& c : cases) {
    Ref<IXmlDocument> document = Parse(c.text, c.preserve);
    EXPECT_EQ(document->GetXml(), c.written) << c.text;
    EXPECT_EQ(document->GetDocumentElement()->GetChildNodes()->Count(), c.rootChildren) << c.text;
  }
}

// Decimal and hex references become UTF-8, hex digits in either case and with leading zeros, so
// x0010FFFF still gives the top code point; two surrogate references in a row join into one
// four-byte character. The named references resolve in text and in attributes alike.
TEST(XmlReader, References) {
  struct Case {
    const char* text;
    const char* value;
  } cases[] = {
      {"<a>&#65;&#x41;&#x4a;</a>", "AAJ"},
      {"<a>&amp;&lt;&gt;&quot;&apos;</a>", "&<>\"'"},
      {"<a>x&amp;y</a>", "x&y"},
      {"<a>&#233;</a>", "\xC3\xA9"},
      {"<a>&#x1F600;</a>", "\xF0\x9F\x98\x80"},
      {"<a>&#1114111;</a>", "\xF4\x8F\xBF\xBF"},
      {"<a>&#x0010FFFF;</a>", "\xF4\x8F\xBF\xBF"},
      {"<a>&#xD83D;&#xDE00;</a>", "\xF0\x9F\x98\x80"},
      {"<a v='&#65;&amp;'/>", "A&"},
  };
  for (const Case& c : cases) {
    Ref<IXmlElement> root = Parse(c.text)->GetDocumentElement();
    // The attribute v is read when present, else the root's text, so one table covers both places
    // a reference can stand.
    std::string value = root->HasAttr("v") ? root->GetAttr("v") : root->GetText();
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// Either quote is read; the writer always uses double quotes, so it writes a double quote in a
// value as &quot; and leaves an apostrophe as it is.
TEST(XmlReader, QuotesInAttributes) {
  Ref<IXmlDocument> document = Parse("<a v='say \"hi\"' w=\"it's\"/>");
  Ref<IXmlElement> root = document->GetDocumentElement();
  EXPECT_EQ(root->GetAttr("v"), "say \"hi\"");
  EXPECT_EQ(root->GetAttr("w"), "it's");
  EXPECT_EQ(document->GetXml(), "<a v=\"say &quot;hi&quot;\" w=\"it's\"/>");
}

// A repeated attribute keeps the place it first had and takes the later value: two attributes
// remain, and x stays at index 0.
TEST(XmlReader, RepeatedAttributeReplacesInPlace) {
  Ref<IXmlElement> root = Parse("<a x='1' y='2' x='3'/>")->GetDocumentElement();
  EXPECT_EQ(root->GetAttrCount(), 2);
  EXPECT_EQ(root->GetAttrName(0), "x");
  EXPECT_EQ(root->GetAttr("x"), "3");
  // The same among very many attributes, which load in time proportional to them.
  std::string text = "<a";
  // 20000 distinct attributes, then n5 and n7 given again: the count stays 20000 and n5 keeps
  // index 5, so repeats are found among very many.
  for (int i = 0; i < 20000; ++i) text += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
  root = Parse(text + " n5='again' n7='&amp;'/>")->GetDocumentElement();
  EXPECT_EQ(root->GetAttrCount(), 20000);
  EXPECT_EQ(root->GetAttrName(5), "n5");
  EXPECT_EQ(root->GetAttr("n5"), "again");
  EXPECT_EQ(root->GetAttr("n7"), "&");
  EXPECT_EQ(root->GetAttr("n19999"), "19999");
}

// What the reader takes as the rules allow but an author seldom means is noted, with
// its line and column; the document is what it always was.
TEST(XmlReader, NotesSayWhatIsTakenButSeldomMeant) {
  // An empty xml skips the check of the written document; notes compare in the order the reader
  // made them.
  struct Case {
    std::string text;
    std::string xml;                 // the document, as before
    std::vector<std::string> notes;  // "line:column: what"
  } cases[] = {
      {"<?xml version='1.0'?>\n<!-- c -->\n<a x='1'>\n  <b/> text </a>\n\n", "", {}},
      {"<a x='1' y='2' x='3'/>",
       "<a x=\"3\" y=\"2\"/>",
       {"1:16: attribute \"x\" of <a> is given twice; the later value is kept"}},
      {"<a>\n <b k='1'\n    k='2'/></a>",
       "<a><b k=\"2\"/></a>",
       {"3:5: attribute \"k\" of <b> is given twice; the later value is kept"}},
      {"<a/>\n<b><c/></b>",
       "<a/><b><c/></b>",
       {"2:1: a second top-level element <b>; only the first, <a>, is the document"}},
      {"<é/>\t<ü/>",
       "<é/><ü/>",
       {"1:6: a second top-level element <ü>; only the first, <é>, is the document"}},
      {"<a/>\n  written after the end\n",
       "<a/>\n  written after the end\n",
       {"2:3: text \"written after the end\" after the document element <a>"}},
      {"préface <a/>", "préface <a/>", {"1:1: text \"préface\" before the document element"}},
      {"<a/>0123456789012345678901234567890",
       "<a/>0123456789012345678901234567890",
       {"1:5: text \"012345678901234567890123...\" after the document element <a>"}},
      {"<a>\n</a></a>\n<b/>",
       "<a/>",
       {"2:5: end tag </a> closes no element; the rest of the text is not read"}},
  };
  // A clean text, the first case, must give no notes at all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<IXmlDocument> document = LoadXmlFromBuffer(c.text.data(), c.text.size());
    if (!c.xml.empty()) EXPECT_EQ(document->GetXml(), c.xml);
    std::vector<std::string> notes;
    for (const TXmlNote& note : XmlNotesOf(document.get()))
      notes.push_back(std::to_string(note.line) + ":" + std::to_string(note.column) + ": " +
                      note.what);
    EXPECT_EQ(notes, c.notes);
  }
}

TEST(XmlReader, NotesComeFromEveryWayOfReadingText) {
  const char* repeated = "<a\n x='1' x='2'/>";
  Ref<IXmlDocument> parsed = Parse(repeated);
  Ref<IXmlDocument> streamed = CreateXmlDocument();
  std::istringstream stream(repeated);
  streamed->LoadFromStream(stream);
  for (IXmlDocument* document : {parsed.get(), streamed.get()}) {
    ASSERT_EQ(XmlNotesOf(document).size(), 1u);
    EXPECT_EQ(XmlNoteText(XmlNotesOf(document)[0]),
              "line 2, column 8: attribute \"x\" of <a> is given twice; the later value is kept");
  }
  // Among many attributes too, and in the declaration.
  std::string many = "<?xml version='1.0' version='1.1'?><a";
  for (int i = 0; i < 40; ++i) many += " n" + std::to_string(i) + "='" + std::to_string(i) + "'";
  // The pseudo-attributes of the declaration are checked as well, under the name xml, and the
  // notes come in the order of the text.
  std::vector<TXmlNote> notes = XmlNotesOf(Parse(many + " n30='again'/>").get());
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].what,
            "attribute \"version\" of <xml> is given twice; the later value is kept");
  EXPECT_EQ(notes[1].what, "attribute \"n30\" of <a> is given twice; the later value is kept");
  // A load of another kind, or a clean one, leaves none behind.
  parsed->LoadXML("<a/>");
  EXPECT_TRUE(XmlNotesOf(parsed.get()).empty());
  parsed->LoadXML(repeated);
  parsed->LoadBinaryXml(Parse("<a/>")->SaveBinaryXml());
  EXPECT_TRUE(XmlNotesOf(parsed.get()).empty());
}

TEST(XmlReader, TextCutAtAZeroByteIsNoted) {
  std::string text = Bytes("<a/>\n<!-- -->\0<b/>");
  Ref<IXmlDocument> document = FromBuffer(text);
  EXPECT_EQ(document->GetXml(), "<a/><!-- -->");
  ASSERT_EQ(XmlNotesOf(document.get()).size(), 1u);
  EXPECT_EQ(XmlNoteText(XmlNotesOf(document.get())[0]),
            "line 2, column 9: the text ends at a zero byte; nothing after it is read");
  EXPECT_EQ(XmlNotesOf(document.get())[0].column, 9);
  // A text that declares another encoding is converted first; the note stays.
  text = Bytes("<?xml version='1.0' encoding='windows-1252'?><a>\xE9</a>\0");
  document = FromBuffer(text);
  EXPECT_EQ(document->GetDocumentElement()->GetText(), "é");
  ASSERT_EQ(XmlNotesOf(document.get()).size(), 1u);
  EXPECT_EQ(XmlNotesOf(document.get())[0].what, kXmlEndsAtZeroNote);
}

// A hundred extra top-level elements would each give a note; the list stops at kMaxXmlNotes, its
// last entry saying more follow. Each <b/> is four characters after the four of <a/>, so the k-th
// note sits at column 5 + 4k, and the last real note must still carry its true column.
TEST(XmlReader, NotesStopAtTheirMost) {
  std::string text = "<a/>";
  for (int i = 0; i < 100; ++i) text += "<b/>";
  std::vector<TXmlNote> notes = XmlNotesOf(Parse(text).get());
  ASSERT_EQ(notes.size(), kMaxXmlNotes);
  EXPECT_EQ(notes.back().what, "more notes like these follow; they are not listed");
  EXPECT_EQ(notes[kMaxXmlNotes - 2].column, 5 + 4 * int(kMaxXmlNotes - 2));
}

// Names come back in the same order again and again, and are recognised by their bytes
// when they do: a name that begins like one met before, ends where it would go on, or
// stands at the end of the text is still read whole.
TEST(XmlReader, NamesMetBeforeAreReadWhole) {
  // k16 is sixteen characters and k17 is k16 followed by one more, so one name is the other cut
  // short; the other texts try names that go on with a multi-byte character, with ".", "-" or ":",
  // and attributes met again in a different order.
  const std::string k16 = "aaaaaaaaaaaaaaaa", k17 = k16 + "b";
  const std::string texts[] = {
      "<r><e a='1' ab='2' abc='3'/><e ab='4' a='5' abc='6'/><e abc='7' ab='8' a='9'/>"
      "<e a='0'/></r>",
      "<r><" + k16 + " " + k16 + "='1'/><" + k17 + " " + k17 + "='2' " + k16 + "='3'/><" + k16 +
          " " + k16 + "='4'/></r>",
      "<r><e x='1'/><e x\xC3\xA9='2'/><e x='3'/><e\xC3\xA9 x='4'/><e x='5'/></r>",
      "<r><e e='1'/><e e='2'><e/></e><e.x e.x='3'/><e-x e='4'/><e:x e='5'/></r>",
      "<r><e a='1' b='2' c='3' d='4' f='5'/><e a='1' c='2'/><e b='1' d='2' a='3'/>"
      "<e f='1'/><e d='2' a='3' b='4' c='5'/></r>",
  };
  for (const std::string& text : texts) {
    // The writer puts every value in double quotes, so the text as read is the input with its
    // quotes swapped; three passes let names met on one pass be met again on the next.
    std::string expected = text;  // as read, in double quotes
    std::replace(expected.begin(), expected.end(), '\'', '"');
    for (int pass = 0; pass < 3; ++pass)
      EXPECT_EQ(Parse(text)->GetXml(), expected) << text << " pass " << pass;
  }
  // A name cut off by the end of the text, after it was met whole.
  EXPECT_EQ(ErrorOf([] { Parse("<abcd/><abcd/><abc"); }), "Incomplete element definition");
  EXPECT_EQ(ErrorOf([] { Parse("<a abcd='1' abcd"); }), "\"=\" expected");
}

// The DOCTYPE is read and not kept: the document holds only the declaration and <a>. A comment
// ends at the first "-->", so "--->" leaves "dash-", and the instruction's text keeps the space
// after its target.
TEST(XmlReader, CommentsCdataDoctypeAndInstructions) {
  Ref<IXmlDocument> document = Parse(
      "<?xml version=\"1.0\"?><!DOCTYPE a><a><!--note--><!--dash---><![CDATA[<&>]]>"
      "<?pi some text?></a>");
  ASSERT_EQ(document->GetChildNodes()->Count(), 2);  // declaration and element
  Ref<IXmlNodeList> children = document->GetDocumentElement()->GetChildNodes();
  ASSERT_EQ(children->Count(), 4);
  EXPECT_EQ(children->Item(0)->GetNodeType(), NODE_COMMENT);
  EXPECT_EQ(children->Item(1)->GetText(), "dash-");
  EXPECT_EQ(children->Item(2)->GetText(), "<&>");
  EXPECT_EQ(children->Item(3)->GetNodeName(), "pi");
  EXPECT_EQ(children->Item(3)->GetText(), " some text");
  EXPECT_EQ(document->GetXml(),
            "<?xml version=\"1.0\"?><a><!--note--><!--dash---><![CDATA[<&>]]><?pi some "
            "text?></a>");
}

// "]]>" cannot stand inside one CDATA section, so the writer splits it between the two brackets:
// the first section holds "x]" and the second "]>y", and reading the result back gives two
// sections whose texts join to the original.
TEST(XmlReader, CdataHoldingTheTerminatorIsSplitAndReadsBack) {
  Ref<IXmlDocument> document = CreateXmlDocument("a");
  document->GetDocumentElement()->AppendCDATA("x]]>y");
  std::string xml = document->GetXml();
  EXPECT_EQ(xml, "<a><![CDATA[x]]]><![CDATA[]>y]]></a>");
  Ref<IXmlNodeList> sections = Parse(xml)->GetDocumentElement()->GetChildNodes();
  ASSERT_EQ(sections->Count(), 2);
  EXPECT_EQ(sections->Item(0)->GetText() + sections->Item(1)->GetText(), "x]]>y");
}

// A declared encoding is converted to UTF-8, a byte order mark is skipped, and reading stops at a
// zero byte without checking what follows it, even bytes that are not valid UTF-8. A surrogate
// pair written as two three-byte sequences is joined into one four-byte character.
TEST(XmlReader, EncodingOfBuffers) {
  struct Case {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"<?xml version='1.0' encoding='windows-1251'?><a>\xE9\x80</a>", "\xC3\xA9\xE2\x82\xAC"},
      {"<?xml version='1.0' encoding='UTF-8'?><a>\xC3\xA9</a>", "\xC3\xA9"},
      {"<a>\xC3\xA9</a>", "\xC3\xA9"},
      {"\xEF\xBB\xBF<a>x</a>", "x"},
      {"\xEF\xBB\xBF<a>\xC3\xA9</a>", "\xC3\xA9"},
      // The text ends at a zero byte; what follows it is not looked at, near or far.
      {Bytes("<a>x</a>\0<b>"), "x"},
      {Bytes("<a>x</a>\0\xFF"), "x"},
      {Bytes("<a long='attribute value'>x\xC3\xA9</a>\0\xFF\xFE"), "x\xC3\xA9"},
      {Bytes("<a long='attribute value'>x</a>\0\xC3\xA9<b>"), "x"},
      {"<a>\xED\xA0\xBD\xED\xB8\x80</a>", "\xF0\x9F\x98\x80"},  // pair as two sequences
      {"<a>\xF0\x9F\x98\x80</a>", "\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    Ref<IXmlDocument> document = FromBuffer(c.bytes);
    ASSERT_TRUE(document->GetDocumentElement()) << c.bytes;
    EXPECT_EQ(document->GetDocumentElement()->GetText(), c.text) << c.bytes;
  }
}

// Invalid UTF-8 in an undeclared buffer throws nothing: the call gives a document with no element,
// for a cut-off sequence, a stray continuation byte and a bad byte after the root alike.
TEST(XmlReader, MalformedUtf8BufferLoadsEmpty) {
  for (std::string bytes : {"<a>\xC3</a>", "<a>x\x80</a>", "<a/>\xBF"}) {
    Ref<IXmlDocument> document = FromBuffer(bytes);
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->GetDocumentElement()) << bytes;
  }
}

// kXmlMaxDepth levels still load; 100000 levels stop with the message naming 512 as the limit.
TEST(XmlReader, NestingIsCapped) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "<a>";
    for (int i = 0; i < depth; ++i) text += "</a>";
    return text;
  };
  EXPECT_NO_THROW(Parse(nested(kXmlMaxDepth)));
  EXPECT_EQ(ErrorOf([&] { Parse(nested(100000)); }), "Elements are nested deeper than 512 levels");
}

// In attributes the writer escapes double quote, <, > and & but not the apostrophe; text escapes
// <. A true bool is written as 1, 0.1 as "0.1", and attributes keep the order they were set in.
TEST(XmlWriter, CompactTextOfEveryKind) {
  Ref<IXmlDocument> document = CreateXmlDocument("root");
  Ref<IXmlElement> root = document->GetDocumentElement();
  root->SetAttr("q", "a\"b<c>&d'e");
  root->SetIntAttr("n", -5);
  root->SetBoolAttr("b", true);
  root->SetFloatAttr("f", 0.1);
  root->AppendElement("empty");
  root->AppendElement("value")->SetText("1 < 2");
  root->AppendComment(" c ");
  root->AppendProcessingInstruction("pi", "data");
  EXPECT_EQ(document->GetXml(),
            "<root q=\"a&quot;b&lt;c&gt;&amp;d'e\" n=\"-5\" b=\"1\" f=\"0.1\"><empty/>"
            "<value>1 &lt; 2</value><!-- c --><?pi data?></root>");
}

}  // namespace

namespace {

// Text with each "|" replaced by Break.
std::string WithBreaks(std::string_view text, std::string_view lineBreak) {
  // Goes character by character, so a single template yields the same text with LF, CR or CR LF
  // breaks.
  std::string out;
  for (char c : text) {
    if (c == '|')
      out += lineBreak;
    else
      out += c;
  }
  return out;
}

}  // namespace

// Files from any system: CR (old Mac), LF and CR LF each end one line, in every place the
// reader reports.
TEST(XmlReader, EveryKindOfLineEndEndsOneLine) {
  // For each kind of break, the same text must give the same place in an error, in a note and in
  // an element's position.
  for (const char* lineBreak : {"\n", "\r", "\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
    try {
      FromBuffer(WithBreaks("<a>|  <b x='1'>|</a>", lineBreak));
      ADD_FAILURE() << "parsed";
    } catch (const EXmlError& error) {
      EXPECT_EQ(ErrorText(error), "line 3, column 3: \"b\" expected");
    }
    Ref<IXmlDocument> noted = FromBuffer(WithBreaks("<a>||<c|  x='1' x='2'/></a>", lineBreak));
    ASSERT_EQ(XmlNotesOf(noted.get()).size(), 1u);
    EXPECT_EQ(XmlNoteText(XmlNotesOf(noted.get())[0]),
              "line 4, column 9: attribute \"x\" of <c> is given twice; the later value is kept");
    Ref<IXmlDocument> placed = FromBuffer(WithBreaks("<a>|||    <b/>|</a>", lineBreak));
    Ref<IXmlNode> b = placed->GetDocumentElement()->GetRequiredChild("b");
    int line = 0, column = 0;
    ASSERT_TRUE(XmlElementPosition(b.get(), line, column));
    EXPECT_EQ(std::make_pair(line, column), std::make_pair(4, 5));
  }
  // Mixed ends: "\n\r" is two breaks, "\r\r\n" two, "\r\n" one.
  Ref<IXmlDocument> mixed = FromBuffer("<a>\n\r\r\r\n\r\n<b/></a>");
  int line = 0, column = 0;
  ASSERT_TRUE(
      XmlElementPosition(mixed->GetDocumentElement()->GetRequiredChild("b").get(), line, column));
  EXPECT_EQ(std::make_pair(line, column), std::make_pair(6, 1));
}

// A warning at each of many elements costs about one pass over the text in all, not one
// for each warning; the places stay right across the whole text, a CR LF split by the
// steps the count keeps included.
TEST(XmlReader, PlacingEveryElementCountsTheTextOnce) {
  // Each player line has i % 7 spaces before its element and ends in CR LF, so player i is at line
  // i + 2, column i % 7 + 1.
  std::string text = "<players>\r\n";
  for (int i = 0; i < 5000; ++i)
    text += std::string(size_t(i % 7), ' ') + "<p n='" + std::to_string(i) + "'/>\r\n";
  text += "</players>";
  Ref<IXmlDocument> document = FromBuffer(text);
  Ref<IXmlNodeList> players = document->GetDocumentElement()->GetChildNodes();
  ASSERT_EQ(players->Count(), 5000);
  // The work counter must grow by at most one pass over the text plus 1024 per element placed;
  // counting again from the start for each of the 5000 elements would take far more.
  const uint64_t before = XmlPlacingWork();
  for (int i = 0; i < players->Count(); ++i) {
    int line = 0, column = 0;
    ASSERT_TRUE(XmlElementPosition(players->Item(i).get(), line, column));
    ASSERT_EQ(std::make_pair(line, column), std::make_pair(i + 2, i % 7 + 1)) << i;
  }
  EXPECT_LE(XmlPlacingWork() - before, text.size() + 5000 * 1024);
}
