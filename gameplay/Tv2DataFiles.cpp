/*
 * Turns data files into XML storage trees and writes objects back as XML; every failure ends in a
 * null result and a warning under the file's name. LoadDataDocument reads the bytes through the
 * resource streams and hands them to ParseDataText, which reports why a text gave no root element.
 * LoadDataGuarded wraps a load so that a document error stops it with a warning.
 * TNamedRecordCollection keeps the element being loaded in loading_ during each LoadItem, and
 * ItemLoaded uses it to place the warning for a record whose name is already in items_.
 */
#include "gameplay/Tv2DataFiles.h"

#include <utility>

#include "foundation/Exceptions.h"
#include "foundation/NameChecks.h"
#include "foundation/ResourceReader.h"
#include "foundation/Streams.h"
#include "foundation/Warnings.h"

namespace {

// A storage counts as a document only when its root element has a name; an empty name means the
// text held no element.
bool HasRoot(const Ref<IHierStorageRoot>& storage) {
  return storage && !Ref<IHierStorage>(storage.get())->GetName().empty();
}

}  // namespace

Ref<IHierStorageRoot> ParseDataText(std::string_view text, std::string& problem,
                                    std::string_view dataFile) {
  problem.clear();
  try {
    // Text that is no UTF-8 is told by the caller, once.
    if (!XmlTextProblem(text).empty()) dataFile = {};
    Ref<IHierStorageRoot> storage = LoadXmlStorageFromText(text, dataFile);
    if (HasRoot(storage)) return storage;
    // With no root, the text's own problem is the more specific reason, and the generic one is
    // used only when there is none.
    problem = XmlTextProblem(text);
    if (problem.empty()) problem = "no XML element";
  } catch (const Exception& e) {
    problem = ErrorText(e);
  }
  return nullptr;
}

Ref<IHierStorageRoot> LoadDataDocument(const std::string& path, bool warnMissing) {
  Ref<IStream> stream;
  std::string bytes;
  try {
    // Opening and reading sit in one try, so either failure ends in the same "not read" warning; a
    // null stream is treated as a missing file below.
    stream = OpenResourceStream(path, true);
    if (stream) bytes = ReadStreamToString(stream.get());
  } catch (const Exception& e) {
    Warn(path, "not read (" + e.Message() + ")");
    return nullptr;
  }
  if (!stream) {
    if (warnMissing) Warn(path, "no such file");
    return nullptr;
  }
  std::string problem;
  Ref<IHierStorageRoot> storage = ParseDataText(bytes, problem, path);
  if (!storage) Warn(path, "not read (" + problem + ")");
  return storage;
}

void WriteProgramFolderDocument(IEngine* engine, IPersistObject* object, const std::string& root,
                                const std::string& fileName) {
  if (!engine || !object) return;
  Ref<IHierStorageRoot> storage = CreateXmlStorage(root);
  if (!storage) return;
  storage->SaveObject(object);
  std::string text = storage->GetXmlText();
  // Empty text is skipped without a warning; only a failed write is warned about.
  if (!text.empty() && !engine->WriteProgramFolderFile(text, fileName)) Warn(fileName, "not saved");
}

void SaveChildList(const Ref<IHierStorage>& node, const Ref<IInterface>& list,
                   const std::string& element, const std::string& itemElement) {
  Ref<ICollection> collection = Supports<ICollection>(list);
  if (!node || !collection || collection->Count() == 0) return;
  Ref<IHierStorage> child = node->AddChild(element);
  if (!child) return;
  SaveObject(list, child);
  // When itemElement is given and no item wrote such a child, the freshly added element is removed
  // again, so the document keeps no empty list.
  if (!itemElement.empty() && child->GetChildCount(itemElement) == 0) node->RemoveChild(child);
}

bool LoadDataGuarded(const std::string& file, const std::function<void()>& load) {
  // The scope lasts for the whole of load, so warnings raised there without a file name are put
  // under this file.
  TWarningFileScope scope(file);
  try {
    load();
    return true;
  } catch (const Exception& e) {
    Warn(file, "the rest not read (" + e.Message() + ")");
    return false;
  }
}

void WarnDataFile(std::string_view what) {
  Warn({}, what);
}

// ---------------------------------------------------------------------------------------

bool TNamedRecordCollection::AddNamed(const Ref<IInterface>& item, const std::string& name) {
  // Evaluated in order: a null item or a name already present never reaches Add.
  return item && !items_->Contains(name) && items_->Add(item, name);
}

Ref<IInterface> TNamedRecordCollection::CreateItem(const Ref<IHierStorage>&) {
  return Ref<IInterface>(NewRecord().get());
}

void TNamedRecordCollection::LoadItem(const Ref<IHierStorage>& child) {
  // loading_ is set only around the base LoadItem, so an ItemLoaded reached from it can point its
  // warning at this child; outside a load it is null and WarnDataFile is used instead.
  loading_ = child;
  TPersistItemCollection::LoadItem(child);
  loading_ = nullptr;
}

void TNamedRecordCollection::ItemLoaded(const Ref<IInterface>& item) {
  Ref<INamedObject> named = Supports<INamedObject>(item);
  // Items that are not INamedObject return here without being added, and so does a named item that
  // AddNamed accepts; only a taken name falls through to the warning.
  if (!named || AddNamed(item, named->GetName())) return;
  const std::string what =
      "\"" + itemElementName_ + "\" \"" + named->GetName() + "\" dropped: the name is taken";
  if (loading_)
    WarnAtElement(loading_, what);
  else
    WarnDataFile(what);
}
