/*
 * Reads the custom settings files and runs their commands against the built game. ApplyAll goes
 * through the settings in order: each reads its file through the engine with its key, parses it,
 * loads the "commands" child into a collection of typed commands, and executes them one by one.
 * Each command looks up the screen, widget, parameter or engine it needs, and warns through
 * WarnSkipped, naming the file it came from, when a step finds nothing. Commands that carry XML
 * keep it as a "storage_string" child and parse it only when executed. Apply catches a
 * std::exception from any command, so the commands after it still run.
 */
#include "shell/CustomSettings.h"

#include "foundation/Exceptions.h"
#include "foundation/Routines.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"

namespace {

// The storage of XML text read from DataFile; nothing for text that does not parse, which
// is said on the warning channel.
Ref<IHierStorage> ParseStorage(const std::string& text, const std::string& dataFile,
                               const std::string& what) {
  // A parse error becomes a warning and a null storage, never an exception.
  try {
    return Ref<IHierStorage>(LoadXmlStorageFromText(text, dataFile).get());
  } catch (const std::exception& error) {
    Warn(dataFile, what + " does not parse (" + ErrorText(error) + "); not used");
    return nullptr;
  }
}

// The screen's window, when the screen, its window and its children exist.
IWindow* FindWindow(IGameScreenOwner* context, const std::string& screenName) {
  // Each step tolerates a missing object. A window without a children collection also counts as
  // missing, so callers can use its children.
  if (!context) return nullptr;
  Ref<IGSCollection> screens = context->GetScreens();
  Ref<IGameScreenSlave> screen = screens ? screens->GetScreen(Variant(screenName)) : nullptr;
  IWindow* window = screen ? screen->GetWindow() : nullptr;
  return window && window->GetChildren() ? window : nullptr;
}

}  // namespace

// The XML text a command works on, kept as the content of its child "storage_string".
template <class C>
TPropertyRow StorageStringRow() {
  return Custom<C>(
      "storage_string",
      [](C& command, const Ref<IHierStorage>& node) {
        // A missing child loads as an empty string, which ParseStorageString later reports.
        command.storageString_ = node && node->GetChildCount("storage_string") > 0
                                     ? node->GetChildContent("storage_string").ToString()
                                     : std::string();
      },
      [](C& command, const Ref<IHierStorage>& node) {
        // An empty string writes no child, so the command round-trips without one.
        if (node && !command.storageString_.empty())
          node->SetChildContent("storage_string", Variant(command.storageString_));
      });
}

// ---------------------------------------------------------------------------------------
// Commands

void TAbstractSettingsCommand::Init() {
  TPersistObject::Init();
  elementName_ = "command";
}

void TAbstractSettingsCommand::LoadFromStorage(const Ref<IHierStorage>& node) {
  // Taken before the base load, so that warnings can name the file the command came from.
  dataFile_ = StorageDataFile(node);
  TPersistObject::LoadFromStorage(node);
}

void TAbstractSettingsCommand::WarnSkipped(const std::string& why) {
  // Example: command "hints": no "storage_string"; it does nothing.
  Warn(dataFile_, "command \"" + name_ + "\": " + why + "; it does nothing");
}

Ref<IHierStorage> TAbstractSettingsCommand::ParseStorageString(const std::string& text) {
  if (text.empty()) {
    WarnSkipped("no \"storage_string\"");
    return nullptr;
  }
  return ParseStorage(text, dataFile_, "the \"storage_string\" of command \"" + name_ + "\"");
}

void TParamSettingsCommand::Execute(IGameScreenOwner* context) {
  // An empty "paramname" is skipped without a warning. The value is passed as text.
  if (context && !paramName_.empty()) context->SetParamValue(paramName_, Variant(value_));
}

const TPropertyTable& TParamSettingsCommand::Properties() {
  using C = TParamSettingsCommand;
  static const TPropertyTable table(TAbstractSettingsCommand::Properties(),
                                    {
                                        Attr("paramname", &C::paramName_).Str(),
                                        Attr("value", &C::value_).Str(),
                                    });
  return table;
}

void TAddWidgetSettingsCommand::Execute(IGameScreenOwner* context) {
  IWindow* window = FindWindow(context, gameScreenName_);
  if (!window) return WarnSkipped("no screen \"" + gameScreenName_ + "\" with widgets");
  Ref<IWidget> parent = window->FindWidget(parentWidgetName_);
  // The parent must be able to hold widgets before the XML is parsed.
  if (!parent || !Supports<IWidgetOwner>(parent))
    return WarnSkipped("no widget \"" + parentWidgetName_ + "\" that holds widgets");
  Ref<IHierStorage> storage = ParseStorageString(storageString_);
  if (!storage) return;
  // The widget's class comes from the parsed storage itself.
  Ref<IWidget> widget = Supports<IWidget>(CreateNamedObjectOf(storage));
  if (!widget) return WarnSkipped("its \"storage_string\" makes no widget");
  // The widget is fully loaded before it is added.
  LoadObject(widget, storage);
  Ref<IWidgetCollection> children = parent->GetChildren();
  // A parent without a children collection ends the command without a warning.
  if (!children) return;
  std::string name = widget->GetName();
  // An empty path would find the parent itself.
  if (Ref<IWidget> old = name.empty() ? nullptr : parent->FindWidget(name)) {
    // The old widget is marked dead and swept out before the new one is added, so that only the
    // new one keeps the name.
    old->SetDead(true);
    children->RemoveDead();
  }
  children->Add(widget);
}

const TPropertyTable& TAddWidgetSettingsCommand::Properties() {
  using C = TAddWidgetSettingsCommand;
  static const TPropertyTable table(TAbstractSettingsCommand::Properties(),
                                    {
                                        Attr("gamescreenname", &C::gameScreenName_).Str(),
                                        Attr("parent_widget_name", &C::parentWidgetName_).Str(),
                                        StorageStringRow<C>(),
                                    });
  return table;
}

void TWidgetChangePropertyValueSettingsCommand::Execute(IGameScreenOwner* context) {
  IWindow* window = FindWindow(context, gameScreenName_);
  if (!window) return WarnSkipped("no screen \"" + gameScreenName_ + "\" with widgets");
  Ref<IWidgetCollection> children = window->GetChildren();
  Ref<IWidget> widget;
  for (const std::string& part : SplitString(widgetName_, '\\')) {
    std::string name(TrimBlanks(part));
    if (name.empty()) continue;
    // Each part is looked up only among the children of the widget found before it.
    widget = children ? children->GetByKey(Variant(name)) : nullptr;
    if (!widget) return WarnSkipped("no widget \"" + widgetName_ + "\"");
    children = widget->GetChildren();
  }
  if (widget) widget->SetProperty(paramName_, Variant(value_));
}

const TPropertyTable& TWidgetChangePropertyValueSettingsCommand::Properties() {
  using C = TWidgetChangePropertyValueSettingsCommand;
  static const TPropertyTable table(TAbstractSettingsCommand::Properties(),
                                    {
                                        Attr("gamescreenname", &C::gameScreenName_).Str(),
                                        Attr("widgetname", &C::widgetName_).Str(),
                                        Attr("paramname", &C::paramName_).Str(),
                                        Attr("value", &C::value_).Str(),
                                    });
  return table;
}

void TLoadResourcesSettingsCommand::Execute(IGameScreenOwner* context) {
  IEngine* engine = context ? context->GetEngine() : nullptr;
  // Without an engine, the command does nothing and gives no warning.
  if (!engine) return;
  if (Ref<IHierStorage> storage = ParseStorageString(storageString_))
    engine->LoadResources(storage, groupName_, false);
}

const TPropertyTable& TLoadResourcesSettingsCommand::Properties() {
  using C = TLoadResourcesSettingsCommand;
  static const TPropertyTable table(TAbstractSettingsCommand::Properties(),
                                    {
                                        Attr("groupname", &C::groupName_).Str(),
                                        StorageStringRow<C>(),
                                    });
  return table;
}

void TSettingsCommandCollection::Init() {
  TTypedCreationPersistItemCollection::Init();
  elementName_ = "commands";
  itemElementName_ = "command";
}

// ---------------------------------------------------------------------------------------
// Settings files

void TCustomSettings::Init() {
  TPersistObject::Init();
  elementName_ = "custom_setting";
  // Created here, so commands_ is never null, even for a settings entry with no file.
  commands_ = TAbstractObject::Create<TSettingsCommandCollection>();
}

void TCustomSettings::LoadFromFile(IEngine* engine) {
  // An entry with no "filename" is skipped without a warning.
  if (fileName_.empty() || !engine) return;
  std::string text = engine->ReadTextFile(fileName_, key_);
  // Empty text cannot be told apart from a missing file or a wrong key, so all of these give the
  // same warning.
  if (text.empty()) {
    return Warn(fileName_,
                "no such settings file, or one not enciphered with its key; "
                "its settings are not applied");
  }
  if (Ref<IHierStorage> storage = ParseStorage(text, fileName_, "the settings file"))
    LoadCommands(storage);
}

void TCustomSettings::LoadCommands(const Ref<IHierStorage>& storage) {
  // Commands load by type from the storage's "commands" child.
  LoadObjectFromChild(commands_, storage, "commands");
}

void TCustomSettings::Apply(IGameScreenOwner* context) {
  if (!context) return;
  // Iterates by index, skipping items that resolve to null.
  for (int i = 0; i < commands_->Count(); ++i) {
    Ref<ISettingsCommand> command = commands_->GetItem(Variant(i));
    if (!command) continue;
    // Only std::exception is caught here; anything else thrown leaves Apply.
    try {
      command->Execute(context);
    } catch (const std::exception& error) {
      Warn(fileName_, "command \"" + command->GetName() + "\" failed (" + error.what() +
                          "); the next one runs");
    }
  }
}

const TPropertyTable& TCustomSettings::Properties() {
  static const TPropertyTable table(TPersistObject::Properties(),
                                    {
                                        Attr("filename", &TCustomSettings::fileName_).Str(),
                                        Attr("key", &TCustomSettings::key_).Str(),
                                    });
  return table;
}

void TCustomSettingsCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "custom_settings";
  itemElementName_ = "custom_setting";
  SetItemClass(ClassOf<TCustomSettings>());
}

void TCustomSettingsCollection::ApplyAll(IEngine* engine, IGameScreenOwner* context) {
  // Files are loaded and applied one at a time, so a later file's commands run after the earlier
  // file's changes.
  for (int i = 0; i < Count(); ++i) {
    Ref<ICustomSettings> settings = GetItem(Variant(i));
    if (!settings) continue;
    settings->LoadFromFile(engine);
    settings->Apply(context);
  }
}
