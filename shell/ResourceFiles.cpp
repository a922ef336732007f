/*
 * Maps each resource-list entry's file name and load mode to XML attributes through a property
 * table, and reads "resourcefile" elements into TResourceFile items.
 */
#include "shell/ResourceFiles.h"

namespace {

const char* const kLoadModes = "synch/asynch";

}  // namespace

void TResourceFile::Init() {
  TPersistObject::Init();
  elementName_ = "resourcefile";
}

const TPropertyTable& TResourceFile::Properties() {
  using F = TResourceFile;
  static const TPropertyTable table(
      TPersistObject::Properties(),
      {
          Attr("filename", &F::fileName_).Str().Always(),
          Attr("loadmode", &F::GetLoadMode, &F::SetLoadMode).Enum(kLoadModes, lmAsynch).Always(),
      });
  return table;
}

void TResourceFileCollection::Init() {
  TStaticCreationPersistItemCollection::Init();
  elementName_ = "resourcefiles";
  itemElementName_ = "resourcefile";
  SetItemClass(ClassOf<TResourceFile>());
}
