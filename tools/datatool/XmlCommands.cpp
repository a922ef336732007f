// The XML commands of the data tool: check a document, convert between the text and
// binary forms.
#include <cstdio>
#include <exception>
#include <sstream>

#include "foundation/Exceptions.h"
#include "foundation/SimpleXML.h"
#include "foundation/XMLStorage.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/Output.h"

namespace {

// Says on stderr what went wrong with the file, as every command does.
void Fail(const char* command, const std::string& path, const std::string& message) {
  std::fprintf(stderr, "datatool %s: %s: %s\n", command, path.c_str(), message.c_str());
}

// Why a document holds no element, as far as the reader can tell.
std::string NoElementSaid(IXmlDocument* document, const std::string& path) {
  std::string bytes;
  if (ReadXmlFileBytes(path, bytes))
    if (std::string problem = XmlTextProblem(bytes); !problem.empty()) return problem;
  if (XmlTextMalformed(document)) return "Malformed UTF-8 text";
  for (const TXmlNote& note : XmlNotesOf(document))
    if (note.what == kXmlEndsAtZeroNote)
      return "no XML element before the zero byte at line " + std::to_string(note.line) +
             ", column " + std::to_string(note.column) + ", where the text ends";
  return "no XML element";
}

// Loads a file in either form, saying the reader's message when it does not parse and
// its notes on what it took (warning lines naming the file).
Ref<IXmlDocument> LoadForTool(const char* command, const std::string& path) {
  try {
    Ref<IXmlDocument> document = LoadXmlFile(path);
    if (!document) {
      Fail(command, path, "cannot be opened");
      return nullptr;
    }
    if (!document->GetDocumentElement()) {
      // The loader takes such text as an empty document; an author wants to know.
      Fail(command, path, NoElementSaid(document.get(), path));
      return nullptr;
    }
    WarnXmlNotes(document.get(), path);
    return document;
  } catch (const std::exception& e) {
    Fail(command, path, ErrorText(e));
    return nullptr;
  }
}

int Usage(const char* text) {
  std::fprintf(stderr, "usage: datatool %s\n", text);
  return 2;
}

int CheckCommand(const Args& args) {
  if (args.size() != 1) return Usage("check FILE");
  return LoadForTool("check", args[0]) ? 0 : 1;
}

int Convert(const Args& args, bool toBinary) {
  if (args.size() != 2) return Usage(toBinary ? "xml2bin IN OUT" : "bin2xml IN OUT");
  const char* command = toBinary ? "xml2bin" : "bin2xml";
  Ref<IXmlDocument> document = LoadForTool(command, args[0]);
  if (!document) return 1;
  std::string bytes;
  try {
    if (toBinary) {
      std::ostringstream out;
      document->SaveBinaryToStream(out, 0);
      bytes = out.str();
    } else {
      bytes = document->GetXml();
    }
  } catch (const std::exception& e) {
    Fail(command, args[0], e.what());
    return 1;
  }
  std::string problem;
  if (WriteOutput(args[1], bytes, problem)) return 0;
  Fail(command, args[1], "cannot be written: " + problem);
  return 1;
}

}  // namespace

int XmlCheckCommand(const Args& args) {
  return CheckCommand(args);
}
int XmlToBinCommand(const Args& args) {
  return Convert(args, true);
}
int BinToXmlCommand(const Args& args) {
  return Convert(args, false);
}
