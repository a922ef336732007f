/*
 * Finds problems the game would only meet when a player reaches them, by reading the program
 * folder's documents instead of playing. Every .xml, .ini and .lng file under "data" and "lang" is
 * read, either as plain XML or after deciphering its hexadecimal text, and files that yield no
 * root element are dropped. A Checker's name sets are filled first from the engine's loaded
 * resources and then from the resource, resource_def, sound and category elements of all
 * documents. Only then is each document walked, because one file may name a resource or sound that
 * another defines.
 */
#include "tools/layoutcheck/DataChecks.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/Cipher.h"
#include "foundation/EngineDeclarations.h"
#include "foundation/EngineInterfaces.h"
#include "foundation/GeneralClasses.h"
#include "foundation/NameChecks.h"
#include "foundation/SimpleXML.h"
#include "foundation/Warnings.h"
#include "platform/AsciiCase.h"

namespace {

// When this resource exists, CheckDataFiles also counts the same name with "_right" appended as a
// known resource.
const char* const kSceneBackground = "img_SceneBackground";

// One document of the program folder, under its data path ("data\scenes\atelier.xml").
struct Document {
  std::string file;
  Ref<IXmlDocument> xml;
};

bool IsDataText(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return platform::SameText(extension, ".xml") || platform::SameText(extension, ".ini") ||
         platform::SameText(extension, ".lng");
}

// Plain XML text, or the hexadecimal text the game enciphers under its own key; a file
// that is neither (or enciphered under another key) is left to whoever reads it.
Ref<IXmlDocument> ReadDocument(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first byte that is not whitespace decides the form; an empty or all-whitespace file gives
  // npos and goes to the parser unchanged.
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  try {
    if (first != std::string::npos && bytes[first] != '<')
      bytes = TCipher_Xtea(FileKeys().engine).CodeString(bytes, kCipherDecipher, kFormatHex);
    Ref<IXmlDocument> document = LoadXmlFromBuffer(bytes.data(), bytes.size());
    // Returning null for a document without a root element lets CheckDataFiles call
    // GetDocumentElement on every kept document without a null check.
    return document && document->GetDocumentElement() ? document : nullptr;
  } catch (const std::exception&) {
    return nullptr;  // the game says what is wrong with it when it reads it
  }
}

std::vector<Document> ReadDocuments() {
  std::vector<Document> documents;
  // Errors are swallowed: a missing "data" or "lang" folder makes the iterator the end iterator,
  // so that folder adds nothing. Both are relative to the current directory, which GameRun sets to
  // the program folder.
  std::error_code ignored;
  for (const char* folder : {"data", "lang"}) {
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (!it->is_regular_file(ignored) || !IsDataText(it->path())) continue;
      // Normalising and turning slashes into backslashes makes "data/./scenes/atelier.xml" read
      // "data\scenes\atelier.xml", the data path the warnings use.
      std::string file = it->path().lexically_normal().string();
      for (char& c : file)
        if (c == '/') c = '\\';
      if (Ref<IXmlDocument> xml = ReadDocument(it->path()))
        documents.push_back(Document{file, xml});
    }
  }
  return documents;
}

// Keeps only element children and skips text and comments; a null node or a missing child list
// gives an empty vector.
std::vector<Ref<IXmlNode>> ElementsOf(IXmlNode* node) {
  std::vector<Ref<IXmlNode>> elements;
  Ref<IXmlNodeList> children = node ? node->GetChildNodes() : nullptr;
  for (int i = 0; children && i < children->Count(); ++i)
    if (Ref<IXmlNode> child = children->Item(i); child && child->GetNodeType() == NODE_ELEMENT)
      elements.push_back(child);
  return elements;
}

// "line N, column M: <element name="..."> ", as an author finds it in the file.
std::string Place(IXmlNode* element) {
  // The position prefix appears only when XmlElementPosition finds one, so a result may be just
  // "<sound name="click">: ".
  int line = 0, column = 0;
  std::string place;
  if (XmlElementPosition(element, line, column))
    place = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
  place += "<" + element->GetNodeName();
  if (std::string name = element->GetAttr("name"); !name.empty()) place += " name=\"" + name + "\"";
  return place + ">: ";
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// Holds a reference to the caller's set, and askedViews are views into that set's strings, so the
// set must outlive the Checker.
struct Checker {
  const std::set<std::string>& asked;
  std::set<std::string> resources;   // every resource the engine holds or a list defines
  std::set<std::string> sounds;      // the names of the game's and the screens' sounds
  std::set<std::string> categories;  // the object categories
  std::vector<std::string_view> askedViews;

  void Say(const std::string& file, IXmlNode* element, const std::string& what) const {
    Warn(file, Place(element) + what);
  }

  // A fresh vector of views is built on each call, and only when a warning is being written.
  std::string ResourceSuggestion(const std::string& name) const {
    return DidYouMean(name, std::vector<std::string_view>(resources.begin(), resources.end()));
  }

  // Names of the documents the checks compare with.
  void Collect(IXmlNode* element) {
    // Walks the whole tree, so a name defined at any depth counts. Empty names are skipped, and a
    // set keeps only one copy of a name that appears twice.
    const std::string kind = element->GetNodeName();
    const std::string name = element->GetAttr("name");
    if (!name.empty() && (kind == "resource" || kind == "resource_def")) resources.insert(name);
    if (!name.empty() && kind == "sound") sounds.insert(name);
    if (!name.empty() && kind == "category") categories.insert(name);
    for (const Ref<IXmlNode>& child : ElementsOf(element)) Collect(child.get());
  }

  // A widget of a factory's template, and everything in it.
  void CheckTemplate(const std::string& file, IXmlNode* element) const {
    // Only <widget> elements have their type checked. A type or resource name containing '%' is
    // filled in when the factory makes the widget, so it cannot be checked here.
    const std::string type = element->GetNodeName() == "widget" ? element->GetAttr("type") : "";
    if (!type.empty() && type.find('%') == std::string::npos && !ClassesRegistry().FindClass(type))
      Say(file, element,
          "type " + Quoted(type) + " is not registered; the factory's widget is not made");
    const std::string picture = element->GetAttr("resourcename");
    if (!picture.empty() && picture.find('%') == std::string::npos && !resources.count(picture))
      Say(file, element,
          "resourcename " + Quoted(picture) +
              " names no resource; nothing is drawn when the "
              "factory makes it" +
              ResourceSuggestion(picture));
    for (const Ref<IXmlNode>& child : ElementsOf(element)) CheckTemplate(file, child.get());
  }

  void CheckElement(const std::string& file, IXmlNode* element, IXmlNode* parent,
                    bool inScene) const {
    const std::string kind = element->GetNodeName();
    // An element no reader asked for is reported once, and its whole subtree is skipped.
    if (!asked.count(kind)) {
      // Nobody reads it, nor anything inside it.
      Say(file, element,
          "no reader takes an element <" + kind + "> here; it is not read" +
              DidYouMean(kind, askedViews));
      return;
    }
    if (kind == "widgetstring") {
      // Template contents are never compared with asked; they go only through the type and
      // resource checks.
      for (const Ref<IXmlNode>& widget : ElementsOf(element)) CheckTemplate(file, widget.get());
      return;  // a template's elements are read when the factory makes its widget
    }
    const std::string sound = element->GetAttr("sound_effect_name");
    // "none" is allowed as a sound name and means no sound.
    if (!sound.empty() && sound != "none" && !sounds.count(sound))
      Say(file, element,
          "sound_effect_name " + Quoted(sound) +
              " names no sound; the control is silent when "
              "pressed" +
              DidYouMean(sound, std::vector<std::string_view>(sounds.begin(), sounds.end())));
    const std::string picture = element->GetAttr("resourcename");
    // resourcename is checked only for a <sound> whose parent is <sounds>; other elements'
    // pictures are left to the engine.
    if (kind == "sound" && parent && parent->GetNodeName() == "sounds" && !picture.empty() &&
        !resources.count(picture))
      Say(file, element,
          "resourcename " + Quoted(picture) + " names no resource; the sound does not play" +
              ResourceSuggestion(picture));
    const std::string category = element->GetAttr("category");
    // This check runs only inside scene documents. It is also skipped when no categories were
    // collected, so a game without a category list gets no warning for every object_def.
    if (inScene && kind == "object_def" && !category.empty() && !categories.empty() &&
        !categories.count(category))
      Say(file, element,
          "category " + Quoted(category) + " is no category of data\\ini\\categories.ini" +
              DidYouMean(category,
                         std::vector<std::string_view>(categories.begin(), categories.end())));
    for (const Ref<IXmlNode>& child : ElementsOf(element))
      CheckElement(file, child.get(), element, inScene);
  }
};

}  // namespace

void CheckDataFiles(const std::set<std::string>& asked, IEngine& engine) {
  const std::vector<Document> documents = ReadDocuments();
  // Aggregate initialisation leaves askedViews empty; it is filled on the next line from the same
  // set.
  Checker checker{asked, {}, {}, {}, {}};
  checker.askedViews.assign(asked.begin(), asked.end());
  if (Ref<IResourceCollection> loaded = engine.GetResources())
    for (const std::string& name : ResourceNames(loaded.get())) checker.resources.insert(name);
  // Collect runs over every document before any check runs, so the names from all files are known
  // first.
  for (const Document& document : documents)
    checker.Collect(document.xml->GetDocumentElement().get());
  // A scene of two halves: the right half's background is loaded under a name of its own.
  if (checker.resources.count(kSceneBackground))
    checker.resources.insert(std::string(kSceneBackground) + "_right");
  for (const Document& document : documents) {
    Ref<IXmlNode> root = document.xml->GetDocumentElement();
    // A root named scene_def marks every element below it as part of a scene.
    const bool scene = root->GetNodeName() == "scene_def";
    // The root element itself is never checked. Its children are checked with the root as their
    // parent.
    for (const Ref<IXmlNode>& child : ElementsOf(root.get()))
      checker.CheckElement(document.file, child.get(), root.get(), scene);
  }
}
