/*
 * Reads, checks and guards the player's own files. Bytes from ReadPlayerFile are deciphered and
 * parsed by ParsePlayerDocument, whose ParseStandalone strips reserved attributes before attaching
 * a storage. LoadPlayerFileObject walks the document against a shape with TShapeWalk, loads the
 * object, and treats a document that gave it nothing as damaged. A damaged file is moved aside by
 * MoveDamagedFileAside, and a file with unread parts is copied aside by CopyPlayerFileAside. When
 * either fails, the path joins a process-wide refused set that SavePlayerDocument checks before
 * writing. That set and a test fault hook are function-local statics shared by all of these
 * functions.
 */
#include "foundation/PlayerFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

#include "foundation/Cipher.h"
#include "foundation/EngineInterfaces.h"
#include "foundation/Exceptions.h"
#include "foundation/InterfaceCast.h"
#include "foundation/SafeFile.h"
#include "foundation/SimpleXML.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"
#include "platform/ErrorText.h"

namespace {

// Copies of one file kept side by side before moving aside gives up.
constexpr int kMaxDamagedCopies = 1000;

// Paths whose saves are refused for the rest of the run; it is built on first use and emptied only
// by ForgetRefusedPlayerFiles.
std::set<std::string>& RefusedFiles() {
  static std::set<std::string> files;
  return files;
}

// Empty unless a test sets it, so real moves and copies run; both MoveWithoutReplacing and
// CopyPlayerFileAside ask it first.
TMoveAsideFaultHook& MoveAsideHook() {
  static TMoveAsideFaultHook hook;
  return hook;
}

// Attributes that would tie a player's document to other files: an overlay read from
// anywhere and saved back there, a template saved into it, or values replaced from the
// game file.
constexpr const char* kReservedAttributes[] = {"_outstorage", "template", "_object_guid"};

// Drops them at every depth; says how many elements held each ('' when none did).
std::string DropReservedAttributes(const Ref<IXmlNode>& root) {
  // One counter per reserved attribute, at the same index as in kReservedAttributes; an explicit
  // stack keeps deep documents off the call stack.
  int held[std::size(kReservedAttributes)] = {};
  std::vector<Ref<IXmlNode>> pending{root};
  while (!pending.empty()) {
    Ref<IXmlNode> node = std::move(pending.back());
    pending.pop_back();
    // Null nodes and text, comment or instruction nodes hold no attributes.
    if (!node || node->GetNodeType() != NODE_ELEMENT) continue;
    for (size_t i = 0; i < std::size(kReservedAttributes); ++i) {
      if (!node->HasAttr(kReservedAttributes[i])) continue;
      node->RemoveAttr(kReservedAttributes[i]);
      ++held[i];
    }
    Ref<IXmlNodeList> children = node->GetChildNodes();
    int count = children ? children->Count() : 0;
    // Visiting order does not matter: only counts are kept.
    for (int i = 0; i < count; ++i) pending.push_back(children->Item(i));
  }
  // For example, "template" on one element and "_object_guid" on three give "\"template\" (1
  // element), \"_object_guid\" (3 elements)", in the list's order.
  std::string dropped;
  for (size_t i = 0; i < std::size(kReservedAttributes); ++i) {
    if (held[i] == 0) continue;
    if (!dropped.empty()) dropped += ", ";
    dropped += "\"" + std::string(kReservedAttributes[i]) + "\" (" + std::to_string(held[i]) +
               (held[i] == 1 ? " element)" : " elements)");
  }
  return dropped;
}

void WarnDropped(const std::string& file, std::string_view where, const std::string& dropped) {
  Warn(file, std::string(where) + dropped +
                 " dropped: a player's file leans on no other file and is saved nowhere else");
}

// The document of plain XML text, reserved attributes dropped and said under File; none
// when it has no root element. Raised tells a syntax error (Problem holds its message)
// from text that simply holds no element.
Ref<IHierStorageRoot> ParseStandalone(std::string_view text, const std::string& file,
                                      std::string_view where, bool& raised, std::string& problem) {
  // Both outputs are reset so that nothing from a caller's earlier call survives.
  raised = false;
  problem.clear();
  try {
    Ref<IXmlDocument> document = LoadXmlFromBuffer(text.data(), text.size());
    Ref<IXmlElement> root = document ? document->GetDocumentElement() : nullptr;
    // No root element: null with Raised false, so ParsePlayerText looks for a reason of its own.
    if (!root) return nullptr;
    WarnXmlNotes(document.get(), file, where);
    // Dropped before any storage is attached: attaching opens an element's overlay.
    if (std::string dropped = DropReservedAttributes(Ref<IXmlNode>(root.get())); !dropped.empty())
      WarnDropped(file, where, dropped);
    Ref<TXMLStorage> storage = NewXmlStorage();
    // File and Where are kept by the storage so that its later messages name the right file and
    // part.
    storage->SetDataFile(file);
    // Text kept inside the file (a player's progress) has lines of its own, not the file's.
    storage->SetPartOfFile(std::string(where));
    storage->Attach(Ref<IXmlNode>(root.get()), document);
    return Ref<IHierStorageRoot>(storage.get());
  } catch (const Exception& error) {
    raised = true;
    problem = error.Message();
  }
  return nullptr;
}

// Renames without replacing anything at To and without following a link at From. 0 or
// the system error.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
  // A non-zero hook answer fails the move before the file system is touched.
  if (MoveAsideHook())
    if (int error = MoveAsideHook()(from)) return error;
  // RENAME_NOREPLACE fails with EEXIST instead of replacing To, and rename moves a link itself
  // rather than what it points to.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int error = errno;
  // Only "not supported" errors fall back; any other error, EEXIST included, goes back to the
  // caller.
  if (error != EINVAL && error != ENOSYS) return error;
  // A file system without that rename: a second name first (link does not follow a
  // link), then the first name goes.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  // If the first name cannot go, the second is removed again, so the file is not left under two
  // names.
  if (unlink(from.c_str()) != 0) {
    error = errno;
    unlink(to.c_str());
    return error;
  }
  return 0;
}

// Walks what of a document the loader of a shape reads, from the element at Row.
class TShapeWalk {
 public:
  // The span is a view of the caller's rows, and Reading is held by reference, so both must
  // outlive the walk.
  TShapeWalk(TPlayerFileShape shape, TPlayerFileReading& reading)
      : shape_(shape), reading_(reading) {}

  void Walk(const Ref<IXmlNode>& node, int row) {
    Ref<IXmlNodeList> children = node->GetChildNodes();
    int count = children ? children->Count() : 0;
    // A bit per shape row; ReadingOfPlayerFile refuses shapes over 64 rows so that the shift stays
    // defined.
    uint64_t seen = 0;            // rows met among these children
    std::set<std::string> named;  // names met among them, upper-cased
    for (int i = 0; i < count; ++i) {
      Ref<IXmlNode> child = children->Item(i);
      int type = child->GetNodeType();
      if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
        // Whitespace between elements is formatting, but other text counts as unread unless the
        // row reads text.
        if (!(shape_[row].flags & kReadsText) && !IsBlank(child->GetText())) Unread("text", row);
        continue;
      }
      if (type != NODE_ELEMENT) continue;  // comments, instructions: no data
      std::string name = child->GetNodeName();
      int at = RowOf(name, row);
      // Unknown here, or a second occurrence of an element read only once: for example, a second
      // <options> under the same parent is counted as unread.
      if (at < 0 || (!(shape_[at].flags & kReadsEach) && (seen >> at & 1))) {
        Unread("<" + name + ">", row);
        continue;
      }
      // A nameless or repeated-name element is passed over whole: it is not marked seen, not
      // counted as an item, and its children are not walked.
      if ((shape_[at].flags & kNamedOnce) && !FirstOfItsName(child, name, row, named)) continue;
      seen |= uint64_t(1) << at;
      if (shape_[at].flags & kPlayerItem) ++reading_.items;
      // The loader takes the whole element, so neither its attributes nor its children are
      // checked.
      if (shape_[at].flags & kReadsWhole) continue;
      CheckAttributes(child, at);
      Walk(child, at);
    }
  }

  // Counts a part no loader reads, in the element at Row (-1: beside the document
  // element); the first is said.
  void Unread(const std::string& what, int row) {
    // Row -1 stands for nodes beside the document element.
    UnreadAt(row < 0 ? what + " beside the document element"
                     : what + " in <" + shape_[row].name + ">");
  }
  // Counts a part no loader reads, said whole; the first is said.
  void UnreadAt(const std::string& said) {
    // The post-increment lets only the first call, which sees 0, record its text; later calls just
    // count.
    if (reading_.unread++ > 0) return;
    reading_.firstUnread = said;
  }

  // Counts each attribute of the element at Row that its loader does not read.
  void CheckAttributes(const Ref<IXmlNode>& element, int row) {
    // A null list means every attribute is accepted.
    const char* known = shape_[row].attributes;
    if (!known) return;
    for (int i = 0; i < element->GetAttrCount(); ++i) {
      std::string name = element->GetAttrName(i);
      if (!Lists(known, name)) UnreadAt("attribute \"" + name + "\" of <" + shape_[row].name + ">");
    }
  }

 private:
  // Whether the element has a name that none of the elements in Named had.
  bool FirstOfItsName(const Ref<IXmlNode>& element, const std::string& kind, int row,
                      std::set<std::string>& named) {
    std::string name = element->GetAttr("name");
    if (name.empty()) {
      Unread("<" + kind + "> without a name", row);
      return false;
    }
    std::string key = name;
    // Upper-casing makes "Ann" and "ANN" the same name.
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (named.insert(key).second) return true;
    Unread("<" + kind + "> named \"" + name + "\" a second time", row);
    return false;
  }
  // Space-separated tokens: for "name value", "name" fails, the prefix "name " goes, and "value"
  // then matches; the min on the last token handles the missing trailing space.
  static bool Lists(std::string_view list, std::string_view name) {
    while (!list.empty()) {
      size_t end = std::min(list.find(' '), list.size());
      if (list.substr(0, end) == name) return true;
      list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
  }
  static bool IsBlank(const std::string& text) {
    // Control bytes count as blank too; UTF-8 bytes are above 127 as unsigned, so they are not
    // blank.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  }
  // The first row with this parent and name wins.
  int RowOf(const std::string& name, int parent) const {
    for (size_t row = 0; row < shape_.size(); ++row)
      if (shape_[row].parent == parent && name == shape_[row].name) return int(row);
    return -1;
  }

  TPlayerFileShape shape_;
  TPlayerFileReading& reading_;
};

// "<group> in <userprofiles> (and 2 more)".
std::string UnreadSaid(const TPlayerFileReading& reading) {
  std::string said = reading.firstUnread;
  // For example, 3 unread parts and a first of "<group> in <userprofiles>" give "<group> in
  // <userprofiles> (and 2 more)".
  if (reading.unread > 1) said += " (and " + std::to_string(reading.unread - 1) + " more)";
  return said;
}

// Why a file that gave its loader nothing holds something all the same; '' when it holds
// nothing (an empty file of its kind).
std::string NothingReadSaid(const TPlayerFileReading& reading, TPlayerFileShape shape) {
  // A wrong root is given first, then unread parts, then items the object kept none of; none of
  // these means an empty file of its kind, which is not damaged.
  if (!reading.rightRoot)
    return "its document element is <" + reading.root + ">, not <" + shape[0].name + ">";
  if (reading.unread > 0)
    return "it holds " + UnreadSaid(reading) + ", which the game does not read";
  if (reading.items > 0) return "the game takes none of what it holds";
  return {};
}

// Number 1 gives "PATH.damaged", and 2 gives "PATH.damaged-2".
std::string CopyName(const std::string& path, int number) {
  std::string copy = path + ".damaged";
  if (number > 1) copy += "-" + std::to_string(number);
  return copy;
}

}  // namespace

std::string PlayerFilePath(const std::string& folder, const std::string& name) {
  // An empty path tells the loaders there is no file to read.
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

Ref<IHierStorageRoot> ParsePlayerText(std::string_view text, const std::string& file,
                                      std::string& problem, std::string_view where) {
  bool raised = false;
  Ref<IHierStorageRoot> storage = ParseStandalone(text, file, where, raised, problem);
  // Storage or a syntax error settles it; otherwise the text held no element, and XmlTextProblem
  // is asked why.
  if (storage || raised) return storage;
  problem = XmlTextProblem(text);
  if (problem.empty()) problem = "no XML element";
  return nullptr;
}

std::string StandalonePlayerText(const std::string& text, const std::string& file,
                                 std::string_view where) {
  // A cheap substring scan first; a name found only inside a value costs just a parse.
  bool named = false;
  for (const char* attribute : kReservedAttributes)
    named = named || text.find(attribute) != std::string::npos;
  if (!named) return text;  // the common case: nothing to parse
  try {
    Ref<IXmlDocument> document = LoadXmlFromBuffer(text.data(), text.size());
    Ref<IXmlElement> root = document ? document->GetDocumentElement() : nullptr;
    if (!root) return text;
    std::string dropped = DropReservedAttributes(Ref<IXmlNode>(root.get()));
    // Nothing was really dropped, so the original text is returned with its formatting.
    if (dropped.empty()) return text;
    WarnDropped(file, where, dropped);
    // Only now is the text replaced by the document's serialisation.
    return document->GetXml();
  } catch (const Exception&) {
    return text;  // no XML: whoever reads it says so
  }
}

Ref<IHierStorageRoot> ParsePlayerDocument(std::string_view bytes, const std::string& key,
                                          const std::string& file, std::string& problem) {
  problem.clear();
  // Empty bytes are damaged before any deciphering.
  if (bytes.empty()) {
    problem = "empty";
    return nullptr;
  }
  // An empty key means the bytes are plain XML; otherwise hex cipher text is deciphered with the
  // key.
  std::string text = key.empty() ? std::string(bytes)
                                 : TCipher_Xtea(key).CodeString(bytes, kCipherDecipher, kFormatHex);
  bool raised = false;
  Ref<IHierStorageRoot> storage = ParseStandalone(text, file, {}, raised, problem);
  if (!storage)
    problem = "it holds no XML document: " +
              (raised ? problem : std::string("the wrong key or damaged text"));
  return storage;
}

TPlayerDocument ReadPlayerDocument(const std::string& path, const std::string& key) {
  TPlayerDocument document;
  TPlayerFile file = ReadPlayerFile(path);
  document.state = file.state;
  document.problem = std::move(file.problem);
  // Absent and Damaged come through with ReadPlayerFile's problem; only read bytes are parsed.
  if (file.state != TPlayerFileState::Read) return document;
  document.storage = ParsePlayerDocument(file.bytes, key, path, document.problem);
  // Bytes that were read but do not parse turn the state to Damaged.
  if (!document.storage) document.state = TPlayerFileState::Damaged;
  return document;
}

Ref<IHierStorageRoot> LoadPlayerDocument(const std::string& path, const std::string& key,
                                         std::string_view instead) {
  if (path.empty()) return nullptr;
  TPlayerDocument document = ReadPlayerDocument(path, key);
  // Only Damaged moves the file; Absent returns null without a word.
  if (document.state == TPlayerFileState::Damaged)
    SetAsideDamagedFile(path, document.problem, instead);
  return document.storage;
}

Ref<IHierStorageRoot> LoadDefaultDocument(const std::string& path, const std::string& key,
                                          std::string_view instead) {
  if (path.empty()) return nullptr;
  TPlayerDocument document = ReadPlayerDocument(path, key);
  // A default is only warned about, never moved.
  if (document.state == TPlayerFileState::Damaged)
    Warn(path, "damaged (" + document.problem + "); left in place; " + std::string(instead));
  return document.storage;
}

TPlayerFileReading ReadingOfPlayerFile(const Ref<IHierStorageRoot>& storage,
                                       TPlayerFileShape shape) {
  TPlayerFileReading reading;
  // Only an XML storage can be walked; any other storage gives an empty reading.
  auto* xml = InterfaceCast<TXMLStorage>(storage.get());
  Ref<IXmlNode> root = xml ? xml->GetNode() : nullptr;
  // More than 64 rows would overflow the walk's per-row bitmask.
  if (!root || shape.empty() || shape.size() > 64) return reading;
  reading.root = root->GetNodeName();
  reading.rightRoot = reading.root == shape[0].name;
  TShapeWalk walk(shape, reading);
  // What stands beside the document element is never read.
  if (Ref<IXmlNodeList> top = xml->Document() ? xml->Document()->GetChildNodes() : nullptr) {
    for (int i = 0; i < top->Count(); ++i) {
      Ref<IXmlNode> node = top->Item(i);
      // The root is walked below; other top-level elements and texts are counted, while comments
      // and instructions are not.
      if (node == root) continue;
      if (node->GetNodeType() == NODE_ELEMENT) walk.Unread("<" + node->GetNodeName() + ">", -1);
      if (node->GetNodeType() == NODE_TEXT || node->GetNodeType() == NODE_CDATA_SECTION)
        walk.Unread("text", -1);
    }
  }
  // The loaders look for their elements under whatever root there is.
  if (!(shape[0].flags & kReadsWhole)) {
    walk.CheckAttributes(root, 0);
    walk.Walk(root, 0);
  }
  // The reader stops at a zero byte: whatever follows it is in no document.
  for (const TXmlNote& note : XmlNotesOf(xml->Document().get()))
    if (note.what == kXmlEndsAtZeroNote) walk.UnreadAt("what follows a zero byte");
  return reading;
}

TPlayerFileLoad LoadPlayerFileObject(const std::string& path, const Ref<IHierStorageRoot>& storage,
                                     TPlayerFileShape shape, IPersistObject& object,
                                     const std::function<int()>& held, std::string_view instead,
                                     bool isDefault) {
  TPlayerFileLoad load;
  if (!storage) return load;
  // The reading is taken before the object loads from the document.
  TPlayerFileReading reading = ReadingOfPlayerFile(storage, shape);
  LoadPlayerObject(storage, object, path);
  // Held is asked after loading; when the object holds anything, the file counts as read whatever
  // the reading says.
  if (std::string nothing = held() > 0 ? "" : NothingReadSaid(reading, shape); !nothing.empty()) {
    std::string problem = "nothing in it is read: " + nothing;
    if (isDefault)
      Warn(path, "damaged (" + problem + "); left in place; " + std::string(instead));
    else
      SetAsideDamagedFile(path, problem, instead);
    // Loaded stays false, so the caller falls back to the default.
    return load;
  }
  load.loaded = true;
  // Unread parts are reported only for a file that did load.
  if (reading.unread > 0) load.unread = UnreadSaid(reading) + " is not read";
  return load;
}

void LoadPlayerOrDefaultObject(IEngine* engine, IPersistObject& object, const std::string& name,
                               const std::string& key, const std::string& what,
                               TPlayerFileShape shape, const std::function<int()>& held,
                               bool fromProgramFolder) {
  if (!engine) return;
  if (!fromProgramFolder) {
    std::string path = PlayerFilePath(engine->GetPreferenceFolder(), name);
    std::string instead = "reading the program folder's " + what + " instead";
    // The preference folder's file is tried first unless FromProgramFolder is set.
    TPlayerFileLoad load = LoadPlayerFileObject(path, LoadPlayerDocument(path, key, instead), shape,
                                                object, held, instead);
    // The copy is kept before a later save drops what the object did not take.
    if (!load.unread.empty())
      KeepCopyOfPlayerFile(path, load.unread + ", so the next save leaves it out");
    // A file that loaded ends the search; otherwise the program folder's default is read.
    if (load.loaded) return;
  }
  std::string path = PlayerFilePath(engine->GetProgramFolder(), name);
  std::string instead = "the " + what + " start empty";
  TPlayerFileLoad load = LoadPlayerFileObject(path, LoadDefaultDocument(path, key, instead), shape,
                                              object, held, instead, true);
  // A default's unread parts are only warned about; no copy is made.
  if (!load.unread.empty()) Warn(path, load.unread);
}

void LoadPlayerObject(const Ref<IHierStorageRoot>& storage, IPersistObject& object,
                      const std::string& file) {
  if (!storage) return;
  try {
    // Errors are caught as std::exception; whatever the object loaded before the error stays.
    storage->LoadObject(&object);
  } catch (const std::exception& error) {
    Warn(file, std::string("loading stopped: ") + error.what());
  }
}

bool MoveDamagedFileAside(const std::string& path, std::string& copy, std::string& problem) {
  copy.clear();
  problem.clear();
  for (int number = 1; number <= kMaxDamagedCopies; ++number) {
    std::string candidate = CopyName(path, number);
    // Names run up to kMaxDamagedCopies; EEXIST or ENOTEMPTY (a non-empty directory at the name)
    // means taken, so the next number is tried.
    int error = MoveWithoutReplacing(path, candidate);
    if (error == 0) {
      copy = candidate;
      return true;
    }
    // Any other error ends the search at once.
    if (error != EEXIST && error != ENOTEMPTY) {
      problem = platform::SystemErrorText(error);
      return false;
    }
  }
  problem = "no free name up to " + CopyName(path, kMaxDamagedCopies);
  return false;
}

void SetAsideDamagedFile(const std::string& path, std::string_view problem,
                         std::string_view instead) {
  std::string copy, failure;
  std::string damaged = "damaged (" + std::string(problem) + "); ";
  if (MoveDamagedFileAside(path, copy, failure)) {
    Warn(path, damaged + "moved aside to " + copy + "; " + std::string(instead));
    return;
  }
  // With the move failed, saves over this path are refused until ForgetRefusedPlayerFiles.
  RefusedFiles().insert(path);
  Warn(path, damaged + "it could not be moved aside (" + failure +
                 "), so it is not saved over in this run; " + std::string(instead));
}

bool CopyPlayerFileAside(const std::string& path, std::string& copy, std::string& problem) {
  copy.clear();
  problem.clear();
  // The same hook as for moves, so tests can fail copies too.
  if (MoveAsideHook())
    if (int error = MoveAsideHook()(path)) {
      problem = platform::SystemErrorText(error);
      return false;
    }
  TPlayerFile file = ReadPlayerFile(path);
  if (file.state != TPlayerFileState::Read) {
    // An absent file has no problem text of its own, so one is given here.
    problem = file.state == TPlayerFileState::Absent ? "no such file" : file.problem;
    return false;
  }
  for (int number = 1; number <= kMaxDamagedCopies; ++number) {
    std::string candidate = CopyName(path, number);
    // O_CREAT with O_EXCL never replaces, and a link at the name also counts as taken; mode 0600
    // keeps the copy the player's only.
    int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      problem = platform::SystemErrorText(errno);
      return false;
    }
    int error = 0;
    // Partial writes continue from Done, EINTR is retried, and a zero-byte write counts as ENOSPC
    // so that the loop ends.
    for (size_t done = 0; done < file.bytes.size() && !error;) {
      ssize_t n = write(fd, file.bytes.data() + done, file.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) error = n < 0 ? errno : ENOSPC;
      done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    // The copy is flushed to disk before the original can be saved over.
    if (!error && fsync(fd) != 0) error = errno;
    // A close error is kept only when nothing failed earlier.
    if (close(fd) != 0 && !error) error = errno;
    if (error) {
      unlink(candidate.c_str());  // a part of a copy is no copy
      problem = platform::SystemErrorText(error);
      return false;
    }
    copy = candidate;
    return true;
  }
  problem = "no free name up to " + CopyName(path, kMaxDamagedCopies);
  return false;
}

void KeepCopyOfPlayerFile(const std::string& path, std::string_view dropped) {
  std::string copy, failure;
  if (CopyPlayerFileAside(path, copy, failure)) {
    Warn(path, std::string(dropped) + "; the file as it was is copied to " + copy);
    return;
  }
  // A failed copy refuses saves the same way a failed move does.
  RefusedFiles().insert(path);
  Warn(path, std::string(dropped) + "; the file could not be copied aside (" + failure +
                 "), so it is not saved over in this run");
}

bool IsPlayerFileSaveRefused(const std::string& path) {
  return RefusedFiles().count(path) > 0;
}

void ForgetRefusedPlayerFiles() {
  RefusedFiles().clear();
}

void SetMoveAsideFaultHook(TMoveAsideFaultHook hook) {
  // An empty hook brings back the real moves and copies.
  MoveAsideHook() = std::move(hook);
}

bool SavePlayerDocument(IEngine* engine, const Ref<IHierStorageRoot>& storage,
                        const std::string& name, const std::string& key) {
  if (!engine || !storage) return false;
  // The refusal is looked up under the same preference-folder path that loading builds.
  if (IsPlayerFileSaveRefused(PlayerFilePath(engine->GetPreferenceFolder(), name))) return false;
  std::string text = storage->GetXmlText();
  // With a key, the text is enciphered to hex; an empty key saves plain XML.
  if (!key.empty()) text = TCipher_Xtea(key).CodeString(text, kCipherEncipher, kFormatHex);
  return engine->WritePreferenceFile(text, name);
}
