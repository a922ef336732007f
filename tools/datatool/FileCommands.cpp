// The data tool's file commands: enciphering and deciphering the game's own files,
// reading a file the way the game finds it, and packing a folder into an archive.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "foundation/ArchiveWriter.h"
#include "foundation/Cipher.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/Exceptions.h"
#include "foundation/GameDeclarations.h"
#include "foundation/ResourceReader.h"
#include "foundation/SimpleXML.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "gameplay/Tv2Declarations.h"
#include "tools/datatool/Commands.h"
#include "tools/datatool/Output.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Why Bytes are no XML document the game could read ('' when they are one).
std::string DocumentProblem(const std::string& bytes) {
  try {
    // A parse that yields no document or a document without a root element is not readable;
    // XmlTextProblem then gives the reason, with "no XML element" when it finds none. Anything the
    // loader throws becomes its error text instead.
    Ref<IXmlDocument> document = LoadXmlFromBuffer(bytes.data(), bytes.size());
    if (document && document->GetDocumentElement()) return {};
    std::string problem = XmlTextProblem(bytes);
    return problem.empty() ? "no XML element" : problem;
  } catch (const std::exception& error) {
    return ErrorText(error);
  }
}

// A literal key, or "@name" for one of the game's own.
std::optional<std::string> KeyFromArgument(const std::string& argument) {
  // Only a leading '@' marks a name, so an empty argument is an empty literal key and no literal
  // key can begin with '@'.
  if (argument.empty() || argument[0] != '@') return argument;
  // Tv2DeclarationsInit runs only for named keys, before FileKeys is read.
  Tv2DeclarationsInit();
  struct Named {
    const char* name;
    const std::string* key;
  };
  const Named keys[] = {{"@engine", &FileKeys().engine},
                        {"@options", &FileKeys().globalOptions},
                        {"@highscores", &FileKeys().highScores},
                        {"@records", &FileKeys().levelRecords},
                        {"@users", &FileKeys().userProfiles}};
  // An '@' argument matching none of the five names gives nullopt, which the caller reports as an
  // unknown key name.
  for (const Named& k : keys)
    if (argument == k.name) return *k.key;
  return std::nullopt;
}

// Shared by both cipher commands, with direction choosing which. It returns 2 for wrong usage or
// an unknown key name, 1 when reading, checking or writing fails, and 0 on success. Every check
// runs before WriteOutput, so a failed check leaves OUT untouched.
int RunCipher(const Args& args, int direction) {
  const char* command = direction == kCipherEncipher ? "encipher" : "decipher";
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: datatool %s KEY IN OUT\n", command);
    return 2;
  }
  std::optional<std::string> key = KeyFromArgument(args[0]);
  if (!key) {
    std::fprintf(stderr,
                 "datatool %s: unknown key name '%s' (use @engine, @options, @highscores, "
                 "@records or @users, or a literal key)\n",
                 command, args[0].c_str());
    return 2;
  }
  std::optional<std::string> input = ReadFile(args[1]);
  if (!input) {
    std::fprintf(stderr, "datatool %s: cannot read '%s'\n", command, args[1].c_str());
    return 1;
  }
  if (direction == kCipherEncipher) {
    // The game reads every enciphered file as an XML document: one that does not parse
    // would only fail later, in the game, under the enciphered name.
    std::string problem = DocumentProblem(*input);
    if (!problem.empty()) {
      std::fprintf(stderr, "datatool encipher: %s: %s; nothing is written\n", args[1].c_str(),
                   problem.c_str());
      return 1;
    }
  }
  if (direction == kCipherDecipher) {
    // Deciphering expects the hexadecimal text that enciphering produces, so anything else is
    // refused here rather than turned into garbage bytes.
    std::string problem = HexTextProblem(*input);
    if (!problem.empty()) {
      std::fprintf(stderr, "datatool decipher: '%s' is not hexadecimal text: %s\n", args[1].c_str(),
                   problem.c_str());
      return 1;
    }
  }
  // kFormatHex makes the enciphered side hexadecimal text: enciphering turns bytes into text,
  // deciphering turns text back into bytes.
  std::string output = TCipher_Xtea(*key).CodeString(*input, direction, kFormatHex);
  std::string problem;
  // On failure WriteOutput leaves the reason in problem for the message.
  if (!WriteOutput(args[2], output, problem)) {
    std::fprintf(stderr, "datatool %s: cannot write '%s': %s\n", command, args[2].c_str(),
                 problem.c_str());
    return 1;
  }
  return 0;
}

int RunEncipher(const Args& args) {
  return RunCipher(args, kCipherEncipher);
}
int RunDecipher(const Args& args) {
  return RunCipher(args, kCipherDecipher);
}

int RunCat(const Args& args) {
  if (args.size() != 1) {
    std::fputs("usage: datatool cat PATH\n", stderr);
    return 2;
  }
  // The game's archives replacing folders have its own extension, as the start-up
  // routine sets it.
  ArchiveExtension = GameArchiveExtension;
  Ref<IStream> stream = OpenResourceStream(args[0], true);
  if (!stream) {
    std::fprintf(stderr, "datatool cat: '%s' not found\n", args[0].c_str());
    return 1;
  }
  std::string bytes = ReadStreamToString(stream.get());
  // A read shorter than the stream's Size counts as a failed read instead of printing a truncated
  // file.
  if (bytes.size() != static_cast<size_t>(stream->Size())) {
    std::fprintf(stderr, "datatool cat: cannot read '%s'\n", args[0].c_str());
    return 1;
  }
  // The flush result is checked too, since a buffered write can fail only when it is flushed.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    std::fputs("datatool cat: cannot write to standard output\n", stderr);
    return 1;
  }
  return 0;
}

int RunPack(const Args& args) {
  namespace fs = std::filesystem;
  if (args.size() != 2) {
    std::fputs("usage: datatool pack DIR OUT\n", stderr);
    return 2;
  }
  const fs::path root(args[0]);
  std::error_code error;
  // The error_code overload gives false for a missing or unreadable path instead of throwing.
  if (!fs::is_directory(root, error)) {
    std::fprintf(stderr, "datatool pack: '%s' is not a folder\n", args[0].c_str());
    return 1;
  }
  // An older archive written into the folder itself is not packed into the new one.
  const fs::path out(args[1]);
  std::vector<fs::path> files;
  // Listing stops at the first error, which is reported after the loop; folder links are not
  // followed.
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code ignored;
    // A link to a regular file counts as a regular file and is packed with its target's bytes.
    // Folders themselves are skipped silently, since the iterator descends into them.
    if (it->is_regular_file(ignored)) {
      // When OUT does not exist yet, equivalent fails and gives false, so the file is kept.
      if (!fs::equivalent(it->path(), out, ignored)) files.push_back(it->path());
    } else if (it->is_symlink(ignored) || !it->is_directory(ignored)) {
      // A pipe, a device, a link to a folder or to nothing: the game would find no file.
      Warn(it->path().string(), "not a regular file; not packed");
    }
  }
  if (error) {
    std::fprintf(stderr, "datatool pack: cannot list '%s': %s\n", args[0].c_str(),
                 error.message().c_str());
    return 1;
  }
  // Sorted, so the same folder always packs to the same bytes.
  std::vector<TArchiveEntry> entries;
  for (const fs::path& file : files) {
    std::optional<std::string> bytes = ReadFile(file.string());
    if (!bytes) {
      std::fprintf(stderr, "datatool pack: cannot read '%s'\n", file.c_str());
      return 1;
    }
    // Names are relative to DIR with forward slashes: root "data" and file "data/maps/a.xml" give
    // "maps/a.xml".
    entries.push_back({file.lexically_relative(root).generic_string(), std::move(*bytes)});
  }
  // Directory listing order is not fixed, so sorting by name makes the entry order depend only on
  // the names.
  std::sort(entries.begin(), entries.end(),
            [](const TArchiveEntry& a, const TArchiveEntry& b) { return a.name < b.name; });
  std::optional<std::string> archive = BuildZipArchive(entries);
  // The preset reason covers BuildZipArchive giving nullopt, which supplies no reason of its own.
  std::string problem = "the archive is too large";
  if (!archive || !WriteOutput(args[1], *archive, problem)) {
    std::fprintf(stderr, "datatool pack: cannot write '%s': %s\n", args[1].c_str(),
                 problem.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Each command pairs its name and argument synopsis with a description and the function that runs
// it.
extern const Command kEncipherCommand = {
    "encipher", "KEY IN OUT",
    "IN's bytes enciphered to the hexadecimal text form in OUT. KEY is a literal key or one of "
    "the game's: @engine, @options, @highscores, @records, @users",
    RunEncipher};
extern const Command kDecipherCommand = {
    "decipher", "KEY IN OUT",
    "IN's hexadecimal text deciphered to bytes in OUT (keys as for encipher); text that is not "
    "hexadecimal fails and writes nothing",
    RunDecipher};
extern const Command kCatCommand = {
    "cat", "PATH",
    "the file PATH as the game reads it (folders, archives replacing folders, \"\\\" or \"/\", "
    "any letter case; relative to the current folder) to standard output",
    RunCat};
extern const Command kPackCommand = {
    "pack", "DIR OUT", "a zip archive OUT of DIR's files, usable in place of the folder DIR",
    RunPack};
