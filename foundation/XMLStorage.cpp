/*
 * Puts a hierarchical storage interface over an XML document: each TXMLStorage stands for one
 * element, and children and found paths are wrapped in new storages that share the document, the
 * data file name and the part name. Names cross between the code page and UTF-8 at the border, and
 * values are checked as UTF-8 before they are written. An element with an "_outstorage" attribute
 * opens another file as an overlay that answers when this element lacks an attribute or children.
 * OpenXmlStorage keeps one storage per file in a process-wide registry keyed by a normalized
 * upper-case path, and SaveXmlStorage writes only under the program or preference folder and then
 * registers what it wrote.
 */
#include "foundation/XMLStorage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "foundation/Cipher.h"
#include "foundation/EngineGeneralClasses.h"
#include "foundation/Exceptions.h"
#include "foundation/GlobalOptions.h"
#include "foundation/ResourceReader.h"
#include "foundation/Routines.h"
#include "foundation/SafeFile.h"
#include "foundation/TextConvert.h"
#include "foundation/Warnings.h"

namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names arrive in the code page; the document holds UTF-8.
std::string NameIn(std::string_view name) {
  // ASCII names are the same bytes in both encodings, so only other names pay for a conversion.
  return IsAscii(name) ? std::string(name) : AnsiToUtf8(name);
}

std::string NameOut(const std::string& name) {
  return IsAscii(name) ? name : Utf8ToAnsi(name);
}

// A value's text taken as UTF-8: malformed text is dropped rather than written into a
// document that would not read back.
std::string ValueIn(const Variant& value) {
  // Canonical text passes as it is, text that only needs rewriting is rewritten, and text that
  // cannot be made canonical becomes '', so the attribute or text is written empty rather than
  // skipped.
  std::string text = value.ToString();
  switch (CheckUtf8(text)) {
    case Utf8State::Canonical:
      return text;
    case Utf8State::NeedsRewrite: {
      std::string canonical;
      return CanonicalUtf8(text, canonical) ? canonical : std::string();
    }
    case Utf8State::Malformed:
      break;
  }
  return {};
}

// Every value read comes back as a ByteString, a default among them: GetAttr with a default of 5
// gives the text "5", not an Integer.
Variant ValueOut(std::string text) {
  return Variant::ByteString(std::move(text));
}

Ref<IXmlNode> NodeOf(const Ref<IHierStorage>& storage) {
  Ref<IXMLStorageSlave> slave = Supports<IXMLStorageSlave>(storage);
  return slave ? slave->GetNode() : nullptr;
}

// Found tells a missing file from an empty one, since both give empty text.
std::string ReadFileThroughTree(const std::string& path, bool& found) {
  Ref<IStream> stream = OpenResourceStream(path, true);
  found = stream != nullptr;
  return ReadStreamToString(stream.get());
}

// ---- the registry of open storage files

struct OpenStorages {
  std::mutex lock;  // guards the map; never held while a file is read or parsed
  std::unordered_map<std::string, Ref<TXMLStorage>> byFile;
  // Files being opened right now, innermost last: an "_outstorage" chain that comes
  // back to one of them is cut there.
  std::vector<std::string> opening;
};

OpenStorages& Registry() {
  static OpenStorages registry;
  return registry;
}

// The reference is copied out under the lock, so the caller holds the storage even if the map is
// cleared afterwards.
Ref<TXMLStorage> FindOpen(const std::string& key) {
  OpenStorages& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  auto it = registry.byFile.find(key);
  return it == registry.byFile.end() ? nullptr : it->second;
}

void SetOpen(const std::string& key, Ref<TXMLStorage> storage) {
  OpenStorages& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.byFile[key] = std::move(storage);
}

void ForgetOpen(const std::string& key) {
  OpenStorages& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  registry.byFile.erase(key);
}

// Pushes the key for the time a file is opened and pops it on destruction, so an exception thrown
// while loading still takes the key off the stack.
class OpeningGuard {
 public:
  explicit OpeningGuard(std::string key) { Registry().opening.push_back(std::move(key)); }
  ~OpeningGuard() { Registry().opening.pop_back(); }
  OpeningGuard(const OpeningGuard&) = delete;
  OpeningGuard& operator=(const OpeningGuard&) = delete;

  static bool IsOpening(const std::string& key) {
    const std::vector<std::string>& opening = Registry().opening;
    return std::find(opening.begin(), opening.end(), key) != opening.end();
  }
};

struct StorageSpec {
  std::string file;
  std::string key;
};

// Reads the "file" and "cryptkey" fields; an empty file makes OpenXmlStorage and SaveXmlStorage
// give up.
StorageSpec ParseSpec(const std::string& spec) {
  StorageSpec result;
  GetNamedValue(spec, "file", '\\', '=', result.file);
  GetNamedValue(spec, "cryptkey", '\\', '=', result.key);
  return result;
}

// Everything before the last backslash of the normalized path: "ini\a.xml" gives "ini", a path
// with no backslash gives '' and no folder is made.
std::string FolderOf(const std::string& dataPath) {
  std::string normalized = NormalizeResourcePath(dataPath);
  size_t slash = normalized.rfind('\\');
  return slash == std::string::npos ? std::string() : normalized.substr(0, slash);
}

// A text prefix test after a '/' is appended, so a folder "/games/prog" does not hold
// "/games/program2/x", and an empty folder holds nothing.
bool IsInside(const std::filesystem::path& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::string inside = std::filesystem::path(folder).lexically_normal().string();
  if (inside.back() != '/') inside += '/';
  return path.string().compare(0, inside.size(), inside) == 0;
}

// Storage paths come from data, and data may come from anyone: a save goes only under
// the program folder or the preference folder, never up and out with "..". '' when the
// file may be written, else why not.
std::string SaveTargetProblem(const std::string& dataPath) {
  // A path passes when its lexically normal absolute form lies in a folder, or when its resolved
  // form lies in the resolved folder, so links in either path are followed before it is refused.
  if (DataPathClimbsOut(dataPath)) return "the path climbs out with \"..\"";
  std::string native = NormalizeResourcePath(dataPath);
  std::replace(native.begin(), native.end(), '\\', '/');
  std::error_code error;
  std::filesystem::path target = std::filesystem::absolute(native, error).lexically_normal();
  std::filesystem::path real = std::filesystem::weakly_canonical(target, error);
  for (const std::string& folder : {ProgramFolder(), PreferenceFolder()}) {
    if (folder.empty()) continue;
    if (IsInside(target, folder)) return {};
    std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, error);
    if (!error && IsInside(real, realFolder.string())) return {};
  }
  return "outside the program and preference folders";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Attributes

std::string TXMLStorage::GetName() {
  return node_ ? NameOut(node_->GetNodeName()) : std::string();
}

int TXMLStorage::GetAttrCount() {
  return node_ ? node_->GetAttrCount() : 0;
}

std::string TXMLStorage::GetAttrName(int index) {
  if (index < 0 || index >= GetAttrCount()) return {};
  return NameOut(node_->GetAttrName(index));
}

Variant TXMLStorage::GetAttrByIndex(int index, const Variant& def) {
  // An index out of range gives the default, as text like every value read.
  if (index < 0 || index >= GetAttrCount()) return ValueOut(def.ToString());
  return ValueOut(node_->GetAttrById(node_->GetAttrNameId(index)));
}

Variant TXMLStorage::GetAttr(std::string_view name, const Variant& def) {
  if (node_) {
    std::string xmlName = NameIn(name);
    if (node_->HasAttr(xmlName)) return ValueOut(node_->GetAttr(xmlName));
  }
  // The overlay is asked only when this element has no such attribute; an attribute present here
  // wins even when its value is empty.
  if (overlay_) return overlay_->GetAttr(name, def);
  return ValueOut(def.ToString());
}

// Unlike GetAttr it builds no Variant and says whether the attribute was found, falling to the
// overlay in the same way.
TAttrLookup TXMLStorage::FindAttr(std::string_view name, std::string& text) {
  if (node_) {
    bool found = IsAscii(name) ? node_->FindAttrText(name, text)
                               : node_->FindAttrText(AnsiToUtf8(name), text);
    if (found) return TAttrLookup::Found;
  }
  if (overlay_) return overlay_->FindAttr(name, text);
  return TAttrLookup::Absent;
}

void TXMLStorage::SetAttrByIndex(int index, const Variant& value) {
  if (index < 0 || index >= GetAttrCount()) return;
  node_->SetAttrById(node_->GetAttrNameId(index), ValueIn(value));
}

// A name that is no XML name is dropped with no word, and a value that is no UTF-8 is written as
// ''.
void TXMLStorage::SetAttr(std::string_view name, const Variant& value) {
  if (!node_) return;
  std::string xmlName = NameIn(name);
  if (!IsXmlName(xmlName)) return;
  node_->SetAttr(xmlName, ValueIn(value));
}

void TXMLStorage::RemoveAttr(std::string_view name) {
  if (node_) node_->RemoveAttr(NameIn(name));
}

// ---------------------------------------------------------------------------------------
// Children

Ref<IHierStorage> TXMLStorage::StorageOver(const Ref<IXmlNode>& node) {
  // Each child storage is a new object; sharing document_ keeps the document alive while any child
  // storage lives, and the copied dataFile_ and partOfFile_ let warnings from a child name the
  // same file. Attach also opens the child's own "_outstorage", if it has one.
  if (!node) return nullptr;
  Ref<TXMLStorage> storage = NewXmlStorage();
  storage->dataFile_ = dataFile_;
  storage->partOfFile_ = partOfFile_;
  storage->Attach(node, document_);
  return Ref<IHierStorage>(storage.get());
}

// Called after every change to the children, so the next CachedCount looks the list up again.
void TXMLStorage::DropCache() {
  cacheValid_ = false;
  cachedName_.clear();
  cachedList_.reset();
}

namespace {

// While set, every element name that is looked up is added to this set; the caller owns it, and
// null turns the collecting off.
std::set<std::string>* askedNames = nullptr;

void Asked(const std::string& name) {
  if (askedNames) askedNames->insert(name);
}

}  // namespace

void SetAskedElementNames(std::set<std::string>* names) {
  askedNames = names;
}

// The cache holds the list for one name at a time, so asking for two names in turn looks each up
// every time. The name '' stands for all children and then counts each child's name as asked; a
// name that is no XML name gives 0 without a look-up.
int TXMLStorage::CachedCount(std::string_view name) {
  if (!node_) return 0;
  if (!cacheValid_ || cachedName_ != name) {
    std::string xmlName = NameIn(name);
    cachedName_ = name;
    cacheValid_ = true;
    if (name.empty())
      cachedList_ = node_->GetChildNodes();
    else if (IsXmlName(xmlName))
      cachedList_ = node_->GetChildrenByName(xmlName);
    else
      cachedList_.reset();  // no element can have such a name
    if (askedNames && !name.empty()) Asked(xmlName);
    for (int i = 0; askedNames && name.empty() && cachedList_ && i < cachedList_->Count(); ++i)
      Asked(cachedList_->Item(i)->GetNodeName());
  }
  return cachedList_ ? cachedList_->Count() : 0;
}

Ref<IHierStorage> TXMLStorage::AddChild(std::string_view name) {
  if (!node_) return nullptr;
  std::string xmlName = NameIn(name);
  if (!IsXmlName(xmlName)) return nullptr;
  Ref<IXmlNode> child(node_->AppendElement(xmlName).get());
  DropCache();
  return StorageOver(child);
}

// The overlay is asked only when this element has none of these children, so the counts do not
// add: 2 here and 3 in the overlay give 2.
int TXMLStorage::GetChildCount(std::string_view name) {
  int count = CachedCount(name);
  if (count == 0 && overlay_) return overlay_->GetChildCount(name);
  return count;
}

// An index past the children here goes to the overlay unchanged, not shifted: with 2 children
// here, index 3 gives the overlay's child 3.
Ref<IHierStorage> TXMLStorage::GetChild(std::string_view name, int index) {
  int count = CachedCount(name);
  if (index >= 0 && index < count) return StorageOver(cachedList_->Item(index));
  if (overlay_) return overlay_->GetChild(name, index);
  return nullptr;
}

// Unlike GetChild this consults no overlay.
Ref<IHierStorage> TXMLStorage::GetChildByName(std::string_view name) {
  if (!node_) return nullptr;
  Asked(NameIn(name));
  return StorageOver(node_->FindElement(NameIn(name)));
}

// ---------------------------------------------------------------------------------------
// Texts and contents

Variant TXMLStorage::GetText() {
  return ValueOut(node_ ? node_->GetText() : std::string());
}

void TXMLStorage::SetText(const Variant& value) {
  if (!node_) return;
  node_->SetText(ValueIn(value));
  DropCache();
}

// The first child of that name; with none the result is an Empty Variant, not ByteString text.
Variant TXMLStorage::GetChildText(std::string_view name) {
  Ref<IHierStorage> child = GetChild(name, 0);
  return child ? child->GetText() : Variant();
}

// A child found only in the overlay takes the text there, in the overlay file's document, and none
// is added here.
void TXMLStorage::SetChildText(std::string_view name, const Variant& value) {
  Ref<IHierStorage> child = GetChild(name, 0);
  if (!child) child = AddChild(name);
  if (child) child->SetText(value);
}

// The other element is copied deeply, so it is left as it was; it must be an XML storage.
bool TXMLStorage::AppendStorage(const Ref<IHierStorage>& other) {
  Ref<IXmlNode> otherNode = NodeOf(other);
  if (!node_ || !otherNode) return false;
  node_->AppendChild(otherNode->CloneNode(true));
  DropCache();
  return true;
}

void TXMLStorage::RemoveChild(const Ref<IHierStorage>& child) {
  Ref<IXmlNode> childNode = NodeOf(child);
  if (!node_ || !childNode) return;
  node_->RemoveChild(childNode);
  DropCache();
}

Variant TXMLStorage::GetXml() {
  return Variant(node_ ? node_->GetXml() : std::string());
}

// No children, or one text node, give the element's text; anything else gives the XML of the
// children, markup included.
Variant TXMLStorage::GetContent() {
  if (!node_) return ValueOut({});
  Ref<IXmlNodeList> children = node_->GetChildNodes();
  int count = children ? children->Count() : 0;
  if (count == 0 || (count == 1 && children->Item(0)->GetNodeType() == NODE_TEXT))
    return ValueOut(node_->GetText());
  return ValueOut(children->GetXml());
}

// Text that parses as a document has its root element appended after the children already here, so
// "<a/>" adds an element a; text that does not parse, such as "hello", replaces the element's
// text.
void TXMLStorage::SetContent(const Variant& value) {
  if (!node_) return;
  std::string text = ValueIn(value);
  Ref<IXmlNode> root;
  try {
    Ref<IXmlDocument> parsed = LoadXmlFromBuffer(text.data(), text.size());
    if (parsed) root = Ref<IXmlNode>(parsed->GetDocumentElement().get());
  } catch (const std::exception&) {
    root.reset();  // not XML: it is plain text
  }
  if (root) {
    node_->AppendChild(root->CloneNode(true));
    DropCache();
  } else {
    SetText(Variant(text));
  }
}

Variant TXMLStorage::GetChildContent(std::string_view name) {
  Ref<IHierStorage> child = GetChild(name, 0);
  return child ? child->GetContent() : Variant();
}

void TXMLStorage::SetChildContent(std::string_view name, const Variant& value) {
  Ref<IHierStorage> child = GetChild(name, 0);
  if (!child) child = AddChild(name);
  if (child) child->SetContent(value);
}

namespace {

// The first of the nodes named Segment, or carrying it as "name", without case.
Ref<IXmlNode> FindCandidate(const Ref<IXmlNode>& parent, const std::string& segment) {
  // Children are searched in order, and the element name and the "name" attribute are both
  // compared without case.
  if (!parent) return nullptr;
  Ref<IXmlNodeList> children = parent->GetChildNodes();
  int count = children ? children->Count() : 0;
  for (int i = 0; i < count; ++i) {
    Ref<IXmlNode> child = children->Item(i);
    if (SameText(child->GetNodeName(), segment) || SameText(child->GetAttr("name"), segment)) {
      Asked(child->GetNodeName());
      return child;
    }
  }
  return nullptr;
}

}  // namespace

// The path is split at '/', and each segment is looked for first among the children of the current
// node's container element, when a container is named, then among the node's own children. A
// segment that matches nothing ends the walk and gives null; an empty path gives this storage
// itself.
Ref<IHierStorage> TXMLStorage::FindPath(std::string_view path, std::string_view container) {
  if (path.empty()) return Ref<IHierStorage>(this);
  Ref<IXmlNode> node = node_;
  std::string containerName = NameIn(container);
  size_t start = 0;
  while (node && start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string segment = NameIn(path.substr(start, slash - start));
    start = slash + 1;
    Ref<IXmlNode> next;
    if (!containerName.empty()) next = FindCandidate(node->FindElement(containerName), segment);
    if (!next) next = FindCandidate(node, segment);
    node = next;
  }
  return StorageOver(node);
}

// ---------------------------------------------------------------------------------------
// Attaching

void TXMLStorage::Attach(const Ref<IXmlNode>& node, const Ref<IXmlDocument>& document) {
  Ref<IXmlNode> newNode = node;  // the arguments may be our own fields
  Ref<IXmlDocument> newDocument = document;
  Detach();
  document_ = std::move(newDocument);
  node_ = std::move(newNode);
  if (!node_) return;
  // Read at every attach, the attachments of child storages among them; the registry in
  // OpenXmlStorage hands back the same storage for a file already open.
  overlaySpec_ = node_->GetAttr("_outstorage");
  if (overlaySpec_.empty()) return;
  Ref<IHierStorageRoot> opened = OpenXmlStorage(overlaySpec_);
  // Null when the spec names no file or when OpenXmlStorage cut a chain coming back to a file
  // being opened.
  Ref<TXMLStorage> overlay(InterfaceCast<TXMLStorage>(opened.get()));
  // Said at the element, so the author finds which of a file's links goes wrong.
  std::string what = "\"_outstorage\" \"" + overlaySpec_ + "\"";
  int line = 0, column = 0;
  // The place within the file is given only when this element belongs to a whole file (no part
  // name) and the document knows its position.
  if (partOfFile_.empty() && XmlElementPosition(node_.get(), line, column))
    what = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": <" +
           node_->GetNodeName() + "> " + what;
  if (!overlay) {
    Warn(dataFile_, what + " names no file, or one whose chain leads back to itself; not read");
    return;
  }
  // The overlay is still kept after this warning; it simply answers nothing.
  if (!overlay->node_) Warn(dataFile_, what + ": no such file, or one without a root element");
  // An overlay whose chain leads back here would make every read go round for ever.
  for (TXMLStorage* link = overlay.get(); link; link = link->overlay_.get()) {
    if (link == this) {
      Warn(dataFile_, what + ": its chain leads back to itself; not read");
      return;
    }
  }
  overlay_ = overlay;
}

void TXMLStorage::Detach() {
  DropCache();
  document_.reset();
  node_.reset();
  overlaySpec_.clear();
  overlay_.reset();  // shared with other holders: only our reference goes
}

void TXMLStorage::AttachToRoot(const Ref<IXmlDocument>& document) {
  Ref<IXmlNode> root(document ? document->GetDocumentElement().get() : nullptr);
  Attach(root, document);
}

// ---------------------------------------------------------------------------------------
// Whole documents

bool TXMLStorage::CreateRoot(std::string_view name) {
  try {
    std::string xmlName = NameIn(name);
    if (!IsXmlName(xmlName)) return false;
    Detach();
    AttachToRoot(CreateXmlDocument(xmlName));
    return node_ != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

// A missing or unparsable file leaves the storage as it was; dataFile_ is set only on success, and
// the document's notes are warned under the path.
bool TXMLStorage::LoadFromFile(const std::string& path) {
  try {
    bool found = false;
    std::string bytes = ReadFileThroughTree(path, found);
    if (!found) return false;
    Ref<IXmlDocument> document = LoadXmlFromBuffer(bytes.data(), bytes.size());
    if (!document) return false;
    WarnXmlNotes(document.get(), path);
    dataFile_ = path;
    AttachToRoot(document);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Unlike LoadFromFile this names no data file and says no notes.
bool TXMLStorage::LoadFromText(std::string_view text) {
  try {
    Ref<IXmlDocument> document = LoadXmlFromBuffer(text.data(), text.size());
    if (!document) return false;
    AttachToRoot(document);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Both report true whether or not an object was given.
bool TXMLStorage::LoadObject(IPersistObject* object) {
  if (object) object->LoadFromStorage(Ref<IHierStorage>(this));
  return true;
}

bool TXMLStorage::SaveObject(IPersistObject* object) {
  if (object) object->SaveToStorage(Ref<IHierStorage>(this));
  return true;
}

// The whole document is written even when this storage stands for a child element; an empty native
// path or a failed write gives false.
bool TXMLStorage::SaveToFile(const std::string& path, bool binaryXml) {
  if (!document_) return false;
  std::string bytes;
  if (binaryXml) {
    std::ostringstream out;
    document_->SaveBinaryToStream(out, 0);
    bytes = out.str();
  } else {
    bytes = document_->GetXml();
  }
  std::string native = NativePathForWriting(path);
  return !native.empty() && WriteFileSafely(native, bytes);
}

std::string TXMLStorage::GetXmlText() {
  return document_ ? document_->GetXml() : std::string();
}

// ---------------------------------------------------------------------------------------
// Free functions

Ref<TXMLStorage> NewXmlStorage() {
  return Ref<TXMLStorage>(new TXMLStorage());
}

// Null when the name is no XML name.
Ref<IHierStorageRoot> CreateXmlStorage(std::string_view rootName) {
  Ref<TXMLStorage> storage = NewXmlStorage();
  if (!storage->CreateRoot(rootName)) return nullptr;
  return Ref<IHierStorageRoot>(storage.get());
}

// A missing file gives null; a file that does not parse still gives a storage, one without a node.
Ref<IHierStorageRoot> LoadXmlStorageFromFile(const std::string& path) {
  bool found = false;
  std::string bytes = ReadFileThroughTree(path, found);
  if (!found) return nullptr;
  return LoadXmlStorageFromText(bytes, path);
}

// A storage always comes back, and one with no node means the text did not parse; that is warned
// only when a data file is named and XmlTextProblem finds a cause. Notes are said only when a file
// or part is named, each prefixed with where.
Ref<IHierStorageRoot> LoadXmlStorageFromText(std::string_view text, std::string_view dataFile,
                                             std::string_view where) {
  Ref<TXMLStorage> storage = NewXmlStorage();
  storage->SetDataFile(std::string(dataFile));
  storage->SetPartOfFile(std::string(where));
  Ref<IXmlDocument> document = LoadXmlFromBuffer(text.data(), text.size());
  if (!dataFile.empty() || !where.empty()) WarnXmlNotes(document.get(), dataFile, where);
  storage->Attach(Ref<IXmlNode>(document->GetDocumentElement().get()), document);
  if (!storage->GetNode() && !dataFile.empty()) {
    if (std::string problem = XmlTextProblem(text); !problem.empty())
      Warn(dataFile, "does not parse (" + problem + "); nothing of it is read");
  }
  return Ref<IHierStorageRoot>(storage.get());
}

void WarnXmlNotes(IXmlDocument* document, std::string_view file, std::string_view where) {
  for (const TXmlNote& note : XmlNotesOf(document))
    Warn(file, std::string(where) + XmlNoteText(note));
}

std::string StorageDataFile(const Ref<IHierStorage>& storage) {
  auto* xml = InterfaceCast<TXMLStorage>(storage.get());
  return xml ? xml->DataFile() : std::string();
}

namespace {

// Text an editor saved as UTF-16: its byte-order mark, or "<" with a zero byte beside it.
std::string Utf16Said(std::string_view text) {
  // Past the end the byte reads as 0x100, which matches nothing, so text shorter than two bytes is
  // never taken for UTF-16.
  const auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : 0x100; };
  const bool little = (byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == '<' && byte(1) == 0);
  const bool big = (byte(0) == 0xFE && byte(1) == 0xFF) || (byte(0) == 0 && byte(1) == '<');
  if (!little && !big) return {};
  return std::string("saved as UTF-16 (") + (little ? "little" : "big") +
         "-endian), not UTF-8: save it as UTF-8";
}

}  // namespace

std::string XmlTextProblem(std::string_view text) {
  if (text.substr(0, kBinaryXmlMagic.size()) == kBinaryXmlMagic) return {};
  if (std::string utf16 = Utf16Said(text); !utf16.empty()) return utf16;
  text = text.substr(0, text.find('\0'));
  if (CheckUtf8(text) != Utf8State::Malformed) return {};
  // Where the first byte that is no UTF-8 stands, counted as the reader counts.
  int line = 1, column = 1;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    uint32_t cp = 0;
    const int n = static_cast<uint8_t>(*p) < 0x80 ? 1 : DecodeUtf8(p, end, cp);
    if (n == 0) break;
    if (*p == '\n') {
      ++line;
      column = 0;
    }
    ++column;
    p += n;
  }
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<uint8_t>(p < end ? *p : 0));
  return "Malformed UTF-8 text: the byte " + std::string(hex) + " at line " + std::to_string(line) +
         ", column " + std::to_string(column) + " is no UTF-8; save the file as UTF-8";
}

// After NormalizeResourcePath, ASCII letters are upper-cased, runs of backslashes are cut to one
// and leading ".\" pairs are dropped, so ".\data\\ini\a.xml" becomes "DATA\INI\A.XML" and
// different spellings of one file share an entry.
std::string XmlStorageRegistryKey(const std::string& file) {
  std::string path = NormalizeResourcePath(file);
  std::string key;
  key.reserve(path.size());
  for (char c : path) {
    if (c == '\\' && !key.empty() && key.back() == '\\') continue;
    key += UpCaseAscii(c);
  }
  while (key.size() >= 2 && key[0] == '.' && key[1] == '\\') key.erase(0, 2);
  return key;
}

// A file already open is shared; a file whose opening is still under way gives null, which cuts an
// "_outstorage" chain leading back to it. Loading runs under the guard, so overlays that the new
// storage opens in Attach see this file as opening. Only a load that ends without an exception is
// registered.
Ref<IHierStorageRoot> OpenXmlStorage(const std::string& spec) {
  StorageSpec parsed = ParseSpec(spec);
  if (parsed.file.empty()) return nullptr;
  std::string key = XmlStorageRegistryKey(parsed.file);
  if (Ref<TXMLStorage> open = FindOpen(key)) return Ref<IHierStorageRoot>(open.get());
  if (OpeningGuard::IsOpening(key)) return nullptr;

  OpeningGuard guard(key);
  std::string text = LoadResourceToString(parsed.file);
  if (!parsed.key.empty())
    text = TCipher_Xtea(parsed.key).CodeString(text, kCipherDecipher, kFormatHex);
  Ref<IHierStorageRoot> storage;
  try {
    storage = LoadXmlStorageFromText(text, parsed.file);
  } catch (const EXmlError& error) {
    // Whoever reads the element that leans on the file says the error: with its place in
    // this file, the file is named too.
    if (error.Line() <= 0) throw;
    throw EXmlError(parsed.file + ": " + ErrorText(error));
  }
  // LoadXmlStorageFromText always makes a TXMLStorage, so this cast holds.
  SetOpen(key, Ref<TXMLStorage>(static_cast<TXMLStorage*>(storage.get())));
  return storage;
}

// Checks the target, enciphers the text to hex when a key is given, makes the folder, writes the
// file and only then registers the storage; any failure before registering gives false and leaves
// the registry as it was.
bool SaveXmlStorage(const Ref<IHierStorage>& storage, const std::string& spec) {
  Ref<TXMLStorage> saved(InterfaceCast<TXMLStorage>(storage.get()));
  StorageSpec parsed = ParseSpec(spec);
  if (!saved || !saved->Document() || parsed.file.empty()) return false;

  if (std::string problem = SaveTargetProblem(parsed.file); !problem.empty()) {
    Warn(parsed.file, "storage not saved: " + problem);
    return false;
  }
  std::string text = saved->GetXmlText();
  if (!parsed.key.empty())
    text = TCipher_Xtea(parsed.key).CodeString(text, kCipherEncipher, kFormatHex);
  std::string folder = FolderOf(parsed.file);
  if (!folder.empty()) ForceDirectoryPath(folder);
  std::string native = NativePathForWriting(parsed.file);
  if (native.empty() || !WriteFileSafely(native, text)) return false;

  // From now on the file is what this storage holds; a storage over a child element is
  // not the file's root, so the root gets a storage of its own.
  std::string key = XmlStorageRegistryKey(parsed.file);
  Ref<IXmlNode> root(saved->Document()->GetDocumentElement().get());
  // A storage over the root is registered itself; otherwise a new root storage over the same
  // document is, so the next open of the file sees what was saved.
  if (saved->GetNode() == root) {
    SetOpen(key, saved);
    return true;
  }
  try {
    Ref<TXMLStorage> rootStorage = NewXmlStorage();
    rootStorage->Attach(root, saved->Document());
    SetOpen(key, rootStorage);
  } catch (const std::exception&) {
    ForgetOpen(key);  // read afresh from the file on the next open
  }
  return true;
}

// Storages held elsewhere live on; the next OpenXmlStorage of any file reads it afresh.
void ClearXmlStorageRegistry() {
  // Released outside the lock: a storage that goes may release others.
  std::unordered_map<std::string, Ref<TXMLStorage>> released;
  {
    OpenStorages& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    released.swap(registry.byFile);
  }
}

// Only a whole segment ".." counts: "a\..\b" climbs out, "a\..x\b" does not.
bool DataPathClimbsOut(const std::string& path) {
  std::string normalized = NormalizeResourcePath(path);
  for (size_t start = 0; start <= normalized.size();) {
    size_t end = std::min(normalized.find('\\', start), normalized.size());
    if (normalized.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// An empty path throws; trailing backslashes are dropped, and a path under 3 characters is taken
// as existing. Parents are made first, one level per call, and a failed mkdir still counts as
// success when the folder exists by then.
bool ForceDirectoryPath(const std::string& path) {
  if (path.empty()) throw Exception("");
  std::string folder = NormalizeResourcePath(path);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (folder.size() < 3 || IsDirectory(folder)) return true;
  size_t slash = folder.rfind('\\');
  if (slash != std::string::npos && slash > 0) {
    std::string parent = folder.substr(0, slash);
    if (parent != folder && !ForceDirectoryPath(parent)) return false;
  }
  std::string native = NativePathForWriting(folder);
  if (native.empty()) return IsDirectory(folder);
  return mkdir(native.c_str(), 0777) == 0 || IsDirectory(folder);
}
