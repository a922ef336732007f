#pragma once
// Collections whose items are of one interface and are kept under their own names (any
// case): the typed look-up and addition such a list offers, written once. A list's
// interface derives from one of the interface templates and adds only what is its own;
// its class derives from the matching implementation template over the collection it
// stores its items in.

#include "foundation/EngineGeneralClasses.h"

// Items of interface I by position or name.
template <class I>
class ICollectionOf : public virtual ICollection {
 public:
  using Item = I;
  // A position or a name; nothing when absent.
  virtual Ref<I> GetItem(const Variant& address) = 0;
};

// Items added with AddItem.
template <class I>
class IItemCollectionOf : public virtual ICollectionOf<I> {
 public:
  // Stored under the item's name; a name already present keeps its item.
  virtual void AddItem(const Ref<I>& item) = 0;
};

// Records added with Add.
template <class I>
class IRecordCollectionOf : public virtual ICollectionOf<I> {
 public:
  // Stored under the record's name; a name already present is refused.
  virtual void Add(const Ref<I>& item) = 0;
};

// GetItem of List (an ICollectionOf) over the items of Base (TCollection or a persistent
// collection).
template <class Base, class List>
class TCollectionOf : public Base, public virtual List {
 public:
  using Item = typename List::Item;
  Ref<Item> GetItem(const Variant& address) override {
    return this->items_->template GetAs<Item>(address);
  }
};

// GetItem and AddItem of List (an IItemCollectionOf) over the items of Base.
template <class Base, class List>
class TItemCollectionOf : public TCollectionOf<Base, List> {
 public:
  using Item = typename List::Item;
  void AddItem(const Ref<Item>& item) override {
    if (item) this->items_->Add(item, item->GetName());
  }
};

// The same over a persistent collection whose loaded items are added as AddItem adds
// them.
template <class Base, class List>
class TLoadedItemCollectionOf : public TItemCollectionOf<Base, List> {
 protected:
  void ItemLoaded(const Ref<IInterface>& item) override {
    this->AddItem(Supports<typename List::Item>(item));
  }
};
