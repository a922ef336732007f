/*
 * Implements the function collection, the function base, the selectors and the
 * expression-evaluating function. The collection keeps its children under their names and caches a
 * plain pointer list that Functions() rebuilds only after Add, Delete or Clear reset the listed_
 * flag, and every All loop walks that list. A TFunction chains its parameter space to its owner's
 * space in SetOwner, fetches the matrix again and turns the optional preparation function into
 * before and after links that Execute runs around DoCalculate. TEvalFunction recompiles its parser
 * on every SetOwner, and any std::exception from compiling or evaluating disables it until it is
 * bound again.
 */
#include "functions/FunctionClasses.h"

#include <exception>

#include "foundation/CheckedMath.h"
#include "foundation/Warnings.h"
#include "foundation/XMLStorage.h"

// --- Children -------------------------------------------------------------------------

void TFunctionCollection::Init() {
  // The element names are set after the base Init, so these are the values in force.
  TTypedCreationPersistItemCollection::Init();
  elementName_ = "functions";
  itemElementName_ = "function";
}

void TFunctionCollection::Delete(const Variant& address) {
  // Resetting listed_ makes the next Functions() rebuild its list, so the loops never hold a
  // pointer to a child that was removed.
  listed_ = false;
  TTypedCreationPersistItemCollection::Delete(address);
}

void TFunctionCollection::Clear() {
  listed_ = false;
  TTypedCreationPersistItemCollection::Clear();
}

Ref<IFunction> TFunctionCollection::GetByIndex(int index) {
  return Supports<IFunction>(items_->GetByIndex(index));
}

Ref<IFunction> TFunctionCollection::GetByName(const std::string& name) {
  // An empty name gives null without a lookup, because unnamed functions are kept under automatic
  // keys and can be reached only by index.
  if (name.empty()) return nullptr;
  return Supports<IFunction>(items_->GetByKey(name));
}

bool TFunctionCollection::Add(const Ref<IFunction>& function) {
  if (!function) return false;
  listed_ = false;
  std::string name = function->GetName();
  // Any number of unnamed functions can coexist. A named function is refused (false) when its name
  // is taken, so the first one with that name is the one kept.
  if (name.empty()) {
    items_->AddWithAutoKey(Ref<IInterface>(function.get()));
    return true;
  }
  if (items_->Contains(name)) return false;
  items_->Add(function, name);
  return true;
}

// Called for each object the base creates while loading. Add's return value is ignored here, so a
// duplicate name in the file is dropped without a warning.
void TFunctionCollection::ItemLoaded(const Ref<IInterface>& item) {
  // An object of another kind (a registered type that is no function) is not kept.
  if (Ref<IFunction> function = Supports<IFunction>(item)) Add(function);
}

// While listed_ is set, this returns the cached vector. Otherwise it rebuilds the vector in index
// order, leaving out items that are not functions. The raw pointers stay alive because items_
// still holds the references.
const std::vector<IFunction*>& TFunctionCollection::Functions() {
  if (listed_) return functions_;
  functions_.clear();
  int count = items_->GetCount();
  for (int i = 0; i < count; ++i)
    if (Ref<IFunction> function = GetByIndex(i)) functions_.push_back(function.get());
  listed_ = true;
  return functions_;
}

void TFunctionCollection::SetOwnerAll(IFunctionOwner* owner) {
  for (IFunction* function : Functions()) function->SetOwner(owner);
}

void TFunctionCollection::ExecuteAll() {
  for (IFunction* function : Functions()) function->Execute();
}

void TFunctionCollection::CalculateAll() {
  for (IFunction* function : Functions()) function->Calculate();
}

void TFunctionCollection::ClearAll() {
  for (IFunction* function : Functions()) function->Clear();
}

// --- TFunction ------------------------------------------------------------------------

void TFunction::Init() {
  TPersistObject::Init();
  elementName_ = "function";
  // The space exists from Init on, so the other methods use paramSpace_ without a null check.
  paramSpace_ = TAbstractObject::Create<TParamSpace>();
}

void TFunction::LoadFromXml(const Ref<IHierStorage>& node) {
  TPersistObject::LoadFromXml(node);
  LoadObjectFromChild(paramSpace_, node, "paramspace");
  // Reset before looking, so reloading from a node without the child drops an earlier preparation
  // function; a created object that is no function also leaves none.
  preparation_ = nullptr;
  if (!node || node->GetChildCount("preparation_function") == 0) return;
  preparation_ = Supports<IFunction>(CreateObjectFromChild(node, "preparation_function"));
}

void TFunction::SaveToXml(const Ref<IHierStorage>& node) {
  TPersistObject::SaveToXml(node);
  SaveObjectToChild(paramSpace_, node, "paramspace");
  if (preparation_) SaveObjectToChild(preparation_, node, "preparation_function");
}

// With a preparation function whose children include "before" and/or "after", those children run
// around DoCalculate. When neither name exists, or the preparation function has no children, the
// whole preparation function runs before it. For example, children named "before" and "x" give
// beforeLink_ = "before" and afterLink_ = null.
void TFunction::SetOwner(IFunctionOwner* owner) {
  owner_ = owner;
  paramSpace_->SetOwnerSpace(owner ? owner->GetParamSpace() : nullptr);
  // Fetched after SetOwnerSpace, so the pointer belongs to the space as it is now bound.
  matrix_ = &paramSpace_->GetMatrix();
  beforeLink_ = nullptr;
  afterLink_ = nullptr;
  if (!preparation_) return;
  // Bound with this function as owner, so the preparation function reads and writes through this
  // function's space.
  preparation_->SetOwner(this);
  Ref<IFunctionCollection> children = preparation_->GetFunctions();
  if (children) {
    beforeLink_ = children->GetByName("before");
    afterLink_ = children->GetByName("after");
    if (!beforeLink_ && !afterLink_) beforeLink_ = preparation_;
  } else {
    beforeLink_ = preparation_;
  }
}

void TFunction::Clear() {
  if (preparation_) preparation_->Clear();
  paramSpace_->ReleaseOwnerSpace();
  // With the links dropped, an Execute after Clear runs only DoCalculate.
  beforeLink_ = nullptr;
  afterLink_ = nullptr;
  owner_ = nullptr;
}

void TFunction::RunBefore() {
  if (beforeLink_) beforeLink_->Calculate();
}

void TFunction::RunAfter() {
  if (afterLink_) afterLink_->Calculate();
}

// In TParentFunction, RunBefore also executes the children, so they are prepared before the class
// hook.
void TFunction::Execute() {
  RunBefore();
  DoCalculate();
  RunAfter();
}

std::string TFunction::GetParamDefName(int32_t col, int32_t row) {
  Ref<IParamDef> def = paramSpace_->GetParamDefs()->FindAt(col, row);
  return def ? def->GetName() : std::string();
}

std::string TFunction::GetParamName(int32_t col, int32_t row) {
  Ref<IParamDef> def = paramSpace_->GetParamDefs()->FindAt(col, row);
  if (!def) return {};
  std::string outName = def->GetOutName();
  // The out name is preferred, then the definition name. The result is empty when no definition
  // sits at that cell.
  return outName.empty() ? def->GetName() : outName;
}

int32_t TFunction::RowCount(int32_t col) const {
  return static_cast<int32_t>(Column(col).size());
}

const std::vector<float*>& TFunction::Column(int32_t col) const {
  // Out of range, or before any binding, callers get this shared empty vector, so they can always
  // take its size and iterate it.
  static const std::vector<float*> kNone;
  if (!matrix_ || col < 0 || static_cast<size_t>(col) >= matrix_->size()) return kNone;
  return (*matrix_)[static_cast<size_t>(col)];
}

float* TFunction::Cell(int32_t col, int32_t row) const {
  const std::vector<float*>& column = Column(col);
  if (row < 0 || static_cast<size_t>(row) >= column.size()) return nullptr;
  return column[static_cast<size_t>(row)];
}

bool TFunction::AllBound(const std::vector<float*>& column) {
  // An empty column counts as bound.
  for (float* cell : column)
    if (!cell) return false;
  return true;
}

// --- TComplexFunction -----------------------------------------------------------------

void TComplexFunction::Calculate() {
  // Only the children are calculated: the composite's own links and DoCalculate run in Execute
  // alone.
  functions_->CalculateAll();
}

// --- Selectors ------------------------------------------------------------------------

void TSelectorFunction::Calculate() {
  int32_t index = GetIndex();
  const std::vector<IFunction*>& children = functions_->Functions();
  // Any index outside the children, including the -1 that GetIndex gives for "none", calculates
  // nothing.
  if (index >= 0 && static_cast<size_t>(index) < children.size())
    children[static_cast<size_t>(index)]->Calculate();
}

int32_t TFuncSelectorFunction::GetIndex() {
  const std::vector<IFunction*>& children = functions_->Functions();
  if (children.empty()) return -1;
  IFunction* first = children.front();
  // The first child is calculated here to produce the index. When that index is 0, Calculate then
  // runs it a second time as the chosen child.
  first->Calculate();
  // A first child with no outputs selects nothing.
  if (first->GetOutputCount() == 0) return -1;
  return TruncSat(first->GetOutput(0));
}

int32_t TConstSelectorFunction::GetIndex() {
  float* index = Cell(2, 0);
  // A null cell, for example one outside the matrix, gives -1, so nothing runs.
  return index ? TruncSat(*index) : -1;
}

// --- TEvalFunction --------------------------------------------------------------------

void TEvalFunction::Init() {
  TFunction::Init();
  // Fixed separators make expression text independent of the parser's defaults.
  parser_.SetDecimalSeparator('.');
  parser_.SetArgSeparator(',');
}

void TEvalFunction::LoadFromXml(const Ref<IHierStorage>& node) {
  TFunction::LoadFromXml(node);
  expression_ = node ? node->GetChildText("expression").ToString() : std::string();
  // Kept so that warnings can name the file the function came from.
  dataFile_ = StorageDataFile(node);
}

void TEvalFunction::SaveToXml(const Ref<IHierStorage>& node) {
  TFunction::SaveToXml(node);
  // An empty expression writes no element, so an absent element stays absent.
  if (node && !expression_.empty()) node->SetChildText("expression", Variant(expression_));
}

void TEvalFunction::SetOwner(IFunctionOwner* owner) {
  TFunction::SetOwner(owner);
  // Compiled after the base binding, because the variables point into the space as it is newly
  // bound.
  Compile();
}

// An empty error is used for plain resets, so only real failures reach the warning channel.
void TEvalFunction::DropCompiled(const std::string& error) {
  compiled_ = false;
  parser_.ClearExpressions();
  lastError_ = error;
  if (!error.empty()) Warn(dataFile_, "function \"" + name_ + "\" stops: " + error);
}

void TEvalFunction::Compile() {
  DropCompiled({});
  // Set before the work. A failure below calls DropCompiled, which clears the flag again.
  compiled_ = true;
  try {
    Ref<IParamDefCollection> defs = paramSpace_->GetParamDefs();
    int count = defs->Count();
    for (int i = 0; i < count; ++i) {
      Ref<IParamDef> def = defs->GetByIndex(i);
      std::string name = def ? def->GetName() : std::string();
      // A cell bound to nothing stays a variable without storage: a line that uses it
      // fails to compile instead of reading nothing.
      if (!name.empty()) parser_.DefineVariable(name, paramSpace_->GetCellPtrByName(name));
    }
    if (!parser_.AddExpressions(expression_)) DropCompiled("Error in math expression: empty line");
  } catch (const std::exception& e) {
    DropCompiled(e.what());
  }
}

void TEvalFunction::Calculate() {
  if (!compiled_) return;
  try {
    // When evaluation throws, lastValue_ keeps its earlier value. The function is disabled, so
    // later calls return at once.
    lastValue_ = parser_.EvaluateAll();
  } catch (const std::exception& e) {
    DropCompiled(e.what());
  }
}

void TEvalFunction::Clear() {
  // The parser's variables are dropped before the base releases the owner space they point into.
  DropCompiled({});
  TFunction::Clear();
}
