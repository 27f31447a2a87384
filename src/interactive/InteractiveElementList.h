#pragma once
// A plug-in that owns a list of elements of one kind. Adding an element while
// the app runs gives it its scene instance; removing it or clearing the list
// destroys the instance at once, so a list cleared and refilled in one frame
// never shows old and new instances together.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "src/interactive/GlobalSettings.h"
#include "src/interactive/IInteractiveElementList.h"
#include "src/viewer/Plugin.h"

namespace tavrel::elements {

template <class T>
class InteractiveElementList : public Plugin, public IInteractiveElementList {
 public:
  using Items = std::vector<std::shared_ptr<T>>;

  const Items& items() const { return _items; }
  T* operator[](int index) const { return _items.at(static_cast<std::size_t>(index)).get(); }
  int Count() const override { return static_cast<int>(_items.size()); }
  InteractiveElement* GetItemAt(int index) const override { return (*this)[index]; }
  bool IsReadOnly() const { return false; }

  // The list's own default template, else the scene-wide one.
  engine::GameObject* defaultPrefab() const {
    if (_defaultPrefab) return _defaultPrefab.get();
    return plugins::GlobalSettings::GetDefaultPrefab<T>(world());
  }
  // Elements that now read no template lose their instance.
  void SetDefaultPrefab(engine::GameObject* prefab) {
    _defaultPrefab = prefab;
    for (const auto& item : Items(_items))
      if (!item->prefab()) item->Reinit();
  }

  void Add(std::shared_ptr<T> item) { Insert(Count(), std::move(item)); }
  void Insert(int index, std::shared_ptr<T> item) {
    if (!item) return;
    _items.insert(_items.begin() + std::clamp(index, 0, Count()), item);
    Attach(*item);
  }
  bool Remove(T* item) {
    if (!item) return false;
    auto found = std::find_if(_items.begin(), _items.end(), [item](const auto& listed) { return listed.get() == item; });
    DestroyInstance(*item);
    if (found == _items.end()) return false;
    _items.erase(found);
    return true;
  }
  void RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    std::shared_ptr<T> item = _items[static_cast<std::size_t>(index)];
    DestroyInstance(*item);
    _items.erase(_items.begin() + index);
  }
  int RemoveAll(const std::function<bool(const T&)>& match) {
    Items kept;
    int removed = 0;
    for (const auto& item : Items(_items)) {
      if (match(*item)) {
        DestroyInstance(*item);
        ++removed;
      } else {
        kept.push_back(item);
      }
    }
    _items = std::move(kept);
    return removed;
  }
  void Clear() {
    Items removed = std::move(_items);
    _items.clear();
    for (const auto& item : removed) DestroyInstance(*item);
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (_items[static_cast<std::size_t>(i)].get() == item) return i;
    return -1;
  }
  void CopyTo(std::vector<std::shared_ptr<T>>& target, int index) const {
    std::copy(_items.begin(), _items.end(), target.begin() + index);
  }
  typename Items::const_iterator begin() const { return _items.begin(); }
  typename Items::const_iterator end() const { return _items.end(); }

 protected:
  // Gives a newly listed element its scene instance (and places it).
  virtual void Attach(T& item) = 0;
  virtual void DestroyInstance(T& item) = 0;
  // Instances for the elements listed in tour data.
  void CreateMissingInstances() {
    for (const auto& item : Items(_items))
      if (!item->instance()) Attach(*item);
  }

  Items _items;
  engine::Ref<engine::GameObject> _defaultPrefab;
};

}  // namespace tavrel::elements
