/*
 * Finds names in data files that nothing reads and reports them with a near-miss suggestion.
 * CheckAttributes compares each attribute of an element, and of the root of its overlay storage,
 * against a sorted known list, extra names, and the names that live TAttributesReadBeside readers
 * registered for the same XML element. Unknown attributes go to WarnAtElement, which prefixes the
 * place given by ElementPlace. ClosestName chooses the suggestion by an edit distance that ignores
 * case. TResourceNameCheck keeps the element a resource name came from and reports a missing name
 * once, waiting while the TResourcesLoading counter is above zero.
 */
#include "foundation/NameChecks.h"

#include <algorithm>
#include <utility>

#include "foundation/EngineInterfaces.h"
#include "foundation/InterfaceCast.h"
#include "foundation/PropertyTable.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"

namespace {

// Counts live TResourcesLoading objects; nested loads keep it above zero until the outermost one
// ends.
int resourceLoads = 0;

// The readers at work beside the objects they load, innermost last.
struct TReadBeside {
  // Matched by raw XML node pointer, so a reader covers only the exact element it was created for.
  IXmlNode* element;
  std::vector<std::string_view> names;
};
std::vector<TReadBeside>& ReadersBeside() {
  static std::vector<TReadBeside> readers;
  return readers;
}

IXmlNode* ElementOf(const Ref<IHierStorage>& node) {
  // Null for storages not backed by XML; such elements never match a reader beside.
  auto* xml = InterfaceCast<TXMLStorage>(node.get());
  return xml ? xml->GetNode().get() : nullptr;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Letters changed, added, dropped or two neighbours swapped, without regard to case.
size_t EditDistance(std::string_view a, std::string_view b) {
  // Uses three rows: before holds row i-2 for the swap case, previous holds row i-1 and current
  // holds row i. The swaps at the end rotate them, reusing the oldest row as the next scratch row.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  // Row 0: turning an empty prefix of A into J letters of B costs J inserts; when A is empty this
  // row is the answer.
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      // Swap case: "teh" against "the" costs one, taken from two rows back, instead of two
      // changes.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1]))
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  // After the last rotation, previous holds the final row; for example, "visble" against "visible"
  // gives 1.
  return previous[b.size()];
}

std::string ElementPath(IXmlNode* node) {
  std::vector<std::string> parts;
  // Climbs until it reaches a non-element or null, so the root element becomes the first part of
  // the path.
  for (Ref<IXmlNode> at(node); at && at->GetNodeType() == NODE_ELEMENT; at = at->GetParentNode()) {
    std::string name = at->GetAttr("name");
    parts.push_back(name.empty() ? at->GetNodeName() : name);
  }
  std::string path;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!path.empty()) path += '/';
    path += *part;
  }
  return path;
}

void CheckOwnAttributes(const Ref<IHierStorage>& node, std::string_view kind,
                        const std::vector<std::string_view>& known,
                        const std::vector<std::string_view>& also) {
  for (int i = 0, count = node->GetAttrCount(); i < count; ++i) {
    std::string name = node->GetAttrName(i);
    // Known must be sorted for binary_search; Also is searched linearly and need not be sorted.
    if (IsReservedAttribute(name) || std::binary_search(known.begin(), known.end(), name) ||
        std::find(also.begin(), also.end(), name) != also.end())
      continue;
    // Suggestions draw on both lists, so a misspelt reader-beside name is offered too.
    std::vector<std::string_view> all = known;
    all.insert(all.end(), also.begin(), also.end());
    WarnAtElement(
        node, "\"" + name + "\" is no attribute of " + std::string(kind) + DidYouMean(name, all));
  }
}

void CheckWithOverlay(const Ref<IHierStorage>& node, std::string_view kind,
                      const std::vector<std::string_view>& known,
                      std::vector<std::string_view> also) {
  if (!node) return;
  // Names that other readers took from this same element count as known here.
  if (IXmlNode* element = ElementOf(node))
    for (const TReadBeside& reader : ReadersBeside())
      if (reader.element == element)
        also.insert(also.end(), reader.names.begin(), reader.names.end());
  CheckOwnAttributes(node, kind, known, also);
  // The storage file an element leans on gives it attributes too.
  auto* xml = InterfaceCast<TXMLStorage>(node.get());
  // The overlay's root is checked against the same lists, so its attributes must also be ones this
  // reader takes.
  if (TXMLStorage* overlay = xml ? xml->Overlay() : nullptr; overlay && overlay->GetNode())
    CheckOwnAttributes(Ref<IHierStorage>(overlay), kind, known, also);
}

}  // namespace

TAttributesReadBeside::TAttributesReadBeside(const Ref<IHierStorage>& node,
                                             std::vector<std::string_view> names) {
  // Pushed here and popped in the destructor, so readers must end in the reverse order of their
  // start.
  ReadersBeside().push_back(TReadBeside{ElementOf(node), std::move(names)});
}

TAttributesReadBeside::~TAttributesReadBeside() {
  ReadersBeside().pop_back();
}

std::string ClosestName(std::string_view name, const std::vector<std::string_view>& known) {
  std::string_view best;
  // The limit is a third of the length plus one, exclusive: 6 letters allow distances up to 2. The
  // limit then shrinks to each best found, so only a strictly closer candidate replaces it, and a
  // tie keeps the earlier one.
  size_t bestDistance = name.size() / 3 + 1;
  for (std::string_view candidate : known) {
    if (candidate.empty()) continue;
    size_t gap = candidate.size() > name.size() ? candidate.size() - name.size()
                                                : name.size() - candidate.size();
    // The difference in length is a lower bound on the distance, so a candidate that cannot win
    // skips the costly computation.
    if (gap >= bestDistance) continue;
    size_t distance = EditDistance(name, candidate);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return std::string(best);
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& known) {
  std::string closest = ClosestName(name, known);
  return closest.empty() ? std::string() : "; did you mean \"" + closest + "\"?";
}

std::string ElementPlace(const Ref<IHierStorage>& node) {
  auto* xml = InterfaceCast<TXMLStorage>(node.get());
  Ref<IXmlNode> element = xml ? xml->GetNode() : nullptr;
  // Without an XML element the result is the node's name, or '' for a null node.
  if (!element) return node ? node->GetName() : std::string();
  std::string path = ElementPath(element.get());
  // A part of a file (a widget string) has lines of its own, not the file's.
  if (!xml->PartOfFile().empty()) return xml->PartOfFile() + path;
  int line = 0, column = 0;
  // An element made in memory has no position, so only the path is given.
  if (!XmlElementPosition(element.get(), line, column)) return path;
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + path;
}

std::string ElementPosition(const Ref<IHierStorage>& node) {
  auto* xml = InterfaceCast<TXMLStorage>(node.get());
  Ref<IXmlNode> element = xml ? xml->GetNode() : nullptr;
  int line = 0, column = 0;
  if (!element || !xml->PartOfFile().empty() || !XmlElementPosition(element.get(), line, column))
    return {};
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

std::string ElementSourcePosition(const Ref<IHierStorage>& node) {
  auto* xml = dynamic_cast<TXMLStorage*>(node.get());
  if (!xml) return {};
  if (!xml->PartOfFile().empty()) return xml->PartOfFile();
  int line = 0, column = 0;
  Ref<IXmlNode> element = xml->GetNode();
  if (!element || !XmlElementPosition(element.get(), line, column)) return {};
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

void WarnAtElement(const Ref<IHierStorage>& node, std::string_view what) {
  // The file named is the one the storage was read from; ElementPlace puts the line, column and
  // path before What.
  Warn(StorageDataFile(node), ElementPlace(node) + ": " + std::string(what));
}

std::vector<std::string> ResourceNames(IResourceCollection* resources) {
  std::vector<std::string> names;
  // Indices are passed as Variant addresses; slots that find nothing are skipped.
  for (int i = 0; resources && i < resources->Count(); ++i)
    if (Ref<IResource> resource = resources->Find(Variant(i))) names.push_back(resource->GetName());
  return names;
}

std::vector<std::string_view> NameViews(const std::vector<std::string>& names) {
  return std::vector<std::string_view>(names.begin(), names.end());
}

void TResourceNameCheck::Remember(const Ref<IHierStorage>& node) {
  auto* xml = InterfaceCast<TXMLStorage>(node.get());
  // Text that is part of its file keeps nothing, which also drops any element held before.
  node_ = xml && xml->PartOfFile().empty() ? node : nullptr;
}

TResourcesLoading::TResourcesLoading() {
  ++resourceLoads;
}

TResourcesLoading::~TResourcesLoading() {
  --resourceLoads;
}

bool ResourcesLoading() {
  return resourceLoads > 0;
}

void TResourceNameCheck::Missing(std::string_view attribute, const std::string& name,
                                 std::string_view what, IResourceCollection* resources) {
  // While resources load, node_ is left in place so that the next Wanted call checks again.
  if (ResourcesLoading()) return;
  // Taking node_ here makes the warning one-off: later Wanted calls see nothing pending.
  Ref<IHierStorage> node = std::move(node_);
  node_ = nullptr;
  // There is no warning when the element's attribute now holds another value, since the name asked
  // about is no longer the one the element gives.
  if (!node || name.empty() || node->GetAttr(attribute).ToString() != name) return;
  WarnAtElement(node, std::string(attribute) + " \"" + name + "\" names no resource; " +
                          std::string(what) +
                          DidYouMean(name, NameViews(ResourceNames(resources))));
}

bool IsReservedAttribute(std::string_view name) {
  return name == "name" || name == "type" || name == "_outstorage" || name == "template" ||
         name == "_object_guid";
}

void CheckAttributes(const Ref<IHierStorage>& node, const TPropertyTable& table,
                     std::string_view kind, const std::vector<std::string_view>& also) {
  // table.Attributes() serves as the known list that CheckOwnAttributes searches by binary_search.
  CheckWithOverlay(node, kind, table.Attributes(), also);
}

void CheckAttributes(const Ref<IHierStorage>& node, const std::vector<std::string_view>& known,
                     std::string_view kind) {
  // A sorted copy, for the binary search in CheckOwnAttributes.
  std::vector<std::string_view> sorted = known;
  std::sort(sorted.begin(), sorted.end());
  CheckWithOverlay(node, kind, sorted, {});
}
