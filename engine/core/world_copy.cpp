/*
 * Copies a tree of scene objects, for Instantiate and for stocks built ahead of use. Both build
 * through CopyTree, which lays out the new objects and then carries the component fields across as
 * JSON: CopyWriter turns references into keys and CopyReader turns the keys back into references.
 * InstantiateTree takes a stocked tree if there is one, builds one otherwise, and only then links
 * it to its parent, poses it and activates it. Until then a copy is not live, and a stocked one
 * has no instance ids before TakeStocked numbers it.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/list_room.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"

namespace engine {

// ---- copies ----------------------------------------------------------------

namespace {

// Lists the tree parents first: a root with children A and B, where A has a child C, gives root,
// A, C, B. CopyTree relies on the root being at index 0 and on each parent coming before its
// children.
void CollectTree(const SceneObject& root, std::vector<const SceneObject*>& out) {
  out.push_back(&root);
  for (const Transform* child : root.GetTransform().Children()) CollectTree(child->Owner(), out);
}

// A key of a prefix character and an index. Appended rather than concatenated: g++ 12
// warns falsely (stringop-overflow) about a literal + to_string in optimised builds.
std::string IndexKey(char prefix, std::size_t index) {
  std::string key(1, prefix);
  key += std::to_string(index);
  return key;
}

// Names objects of the copied tree by index and everything else by identity.
class CopyWriter : public WriteContext {
 public:
  explicit CopyWriter(const std::vector<const SceneObject*>& tree) : tree_(tree) {}
  std::string ObjectKey(const SceneObject& object) override {
    for (std::size_t i = 0; i < tree_.size(); ++i)
      if (tree_[i] == &object) return IndexKey('#', i);
    // An object outside the tree gets a new entry at each mention, duplicates included: the first
    // becomes "@0", the next "@1".
    const std::string key = IndexKey('@', outside_.size());
    outside_.push_back(const_cast<SceneObject&>(object).Self());
    return key;
  }
  std::string AssetKey(const Asset& asset) override {
    const std::string key = IndexKey('@', assets_.size());
    // Called on a const Asset, shared_from_this would give a pointer to const, which the list
    // cannot hold.
    assets_.push_back(const_cast<Asset&>(asset).shared_from_this());
    return key;
  }
  std::string TemplateKey(const TemplateRef& reference) override {
    const std::string key = IndexKey('@', templates_.size());
    templates_.push_back(reference);
    return key;
  }
  // Each kind of reference counts from zero in its own list, so "@0" can stand for an object, an
  // asset and a template at once; the Resolve method that is given the key decides which list it
  // means.
  std::vector<Ref<SceneObject>> outside_;
  std::vector<std::shared_ptr<Asset>> assets_;
  std::vector<TemplateRef> templates_;

 private:
  // Held by reference: the tree must outlive the writer and keep its order, since the indices in
  // '#' keys are positions in it.
  const std::vector<const SceneObject*>& tree_;
};

class CopyReader : public ReadContext {
 public:
  CopyReader(const std::vector<std::shared_ptr<SceneObject>>& copies, CopyWriter& writer)
      : copies_(copies), writer_(writer) {}
  Ref<SceneObject> ResolveObject(const std::string& key) override {
    // The digits after the prefix are the index: "#2" is the third copied object, "@2" the third
    // outside reference.
    const std::size_t index = std::stoul(key.substr(1));
    if (key[0] == '#') return Ref<SceneObject>(copies_.at(index));
    return writer_.outside_.at(index);
  }
  std::shared_ptr<Asset> ResolveAsset(const std::string& key, const std::type_info&) override {
    return writer_.assets_.at(std::stoul(key.substr(1)));
  }
  TemplateRef ResolveTemplate(const std::string& key) override {
    return writer_.templates_.at(std::stoul(key.substr(1)));
  }

 private:
  const std::vector<std::shared_ptr<SceneObject>>& copies_;
  CopyWriter& writer_;
};

// The stock of copies of original in stocks, or its end. The id tells an original
// apart from a later object at the same address.
template <class Stocks>
auto FindStock(Stocks& stocks, const SceneObject& original) {
  return std::find_if(stocks.begin(), stocks.end(), [&original](const auto& s) {
    return s.original == &original && s.originalId == original.InstanceId();
  });
}

}  // namespace

Ref<SceneObject> World::Instantiate(const SceneObject& original, Transform* parent) {
  return InstantiateTree(original, parent, nullptr, nullptr);
}

World::TreeCopy World::CopyTree(const SceneObject& original) {
  std::vector<const SceneObject*> tree;
  CollectTree(original, tree);

  TreeCopy copies;
  copies.reserve(tree.size());
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const SceneObject& source = *tree[i];
    auto copy = NewObject(source.Name());
    copy->tag_ = source.tag_;
    copy->activeSelf_ = source.activeSelf_;
    Transform& t = copy->GetTransform();
    const Transform& st = source.GetTransform();
    t.localPosition_ = st.localPosition_;
    t.localRotation_ = st.localRotation_;
    t.localScale_ = st.localScale_;
    // The root's own parent lies outside the tree, so the root stays unlinked here and
    // InstantiateTree attaches it.
    if (i > 0) {
      // A parent's place in tree is also its place in copies, and that slot is already filled
      // because parents come first.
      const auto parentIndex =
          static_cast<std::size_t>(std::find(tree.begin(), tree.end(), &st.Parent()->Owner()) - tree.begin());
      Transform* p = &copies[parentIndex]->GetTransform();
      t.parent_ = p;
      p->children_.push_back(&t);
    }
    copies.push_back(copy);
  }

  CopyWriter writer(tree);
  CopyReader reader(copies, writer);
  struct Pending {
    std::shared_ptr<Component> copy;
    const TypeInfo* type;
    Json fields;
  };
  std::vector<Pending> pending;
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& component : tree[i]->components_) {
      // The new object already has a transform, filled in above, so the original's must not add a
      // second one.
      if (component->IsDestroyed() || dynamic_cast<Transform*>(component.get())) continue;
      const TypeInfo* type = component->Type();
      if (!type || !type->createComponent)
        throw std::logic_error("cannot copy object '" + tree[i]->Name() + "': a component type is not registered");
      auto copy = type->createComponent();
      copy->enabled_ = component->enabled_;
      copy->owner_ = copies[i].get();
      copies[i]->components_.push_back(copy);
      // Fields are written now but read only after this loop, because a reference may lead to an
      // object whose components have not been created yet.
      pending.push_back({copy, type, WriteFields(type->fields, type->componentToSelf(component.get()), writer)});
    }
  }
  for (auto& p : pending) ReadFields(p.type->fields, p.type->componentToSelf(p.copy.get()), p.fields, reader);
  return copies;
}

Ref<SceneObject> World::InstantiateTree(const SceneObject& original, Transform* parent, const glm::vec3* position,
                                        const glm::quat* rotation) {
  if (original.IsDestroyed()) throw NullReferenceError("cannot copy a destroyed object");
  TreeCopy copies = TakeStocked(original);
  if (copies.empty()) copies = CopyTree(original);
  Transform& root = copies[0]->GetTransform();
  // Without a position or rotation the root keeps the original's local values, which then count
  // from the new parent.
  if (parent) {
    root.parent_ = parent;
    parent->children_.push_back(&root);
  }
  // The pose is set before any callback, so creation code already sees it.
  if (position) root.SetPosition(*position);
  if (rotation) root.SetRotation(*rotation);

  // A parent that is in no scene itself sends the copy to the active scene.
  Scene& scene = parent && parent->Owner().scene_ ? *parent->Owner().scene_ : *active_;
  Activate(copies, scene);
  return Ref<SceneObject>(copies[0]);
}

// ---- copies built ahead of use ---------------------------------------------------

void World::StockCopies(const SceneObject& original, std::size_t count) {
  if (original.IsDestroyed()) throw NullReferenceError("cannot copy a destroyed object");
  auto stock = FindStock(stocks_, original);
  if (stock == stocks_.end()) stock = stocks_.insert(stocks_.end(), Stock{&original, original.InstanceId(), {}});
  // The count is a total, not an addition: with 3 copies kept, a count of 5 builds 2 more and a
  // count of 2 changes nothing.
  if (stock->copies.size() >= count) return;
  const std::size_t adding = count - stock->copies.size();
  stock->copies.reserve(count);
  std::size_t objects = 0;
  std::size_t components = 0;
  for (std::size_t n = 0; n < adding; ++n) {
    // One scope for each copy, so that Made counts this copy alone, including whatever OnStocked
    // makes.
    const Object::DeferredIds deferred;
    TreeCopy copy = CopyTree(original);
    for (const auto& object : copy)
      for (const auto& component : object->components_) component->OnStocked();
    // An object with a transform and two other components counts as 4, since components_ includes
    // the transform. On a mismatch the copies finished earlier stay in the stock.
    std::size_t made = 0;
    for (const auto& object : copy) made += 1 + object->components_.size();
    // Every object the copy made is its own, so that taking it numbers them all.
    if (deferred.Made() != made)
      throw std::logic_error("cannot stock copies of '" + original.Name() +
                             "': its components make objects of their own when copied or stocked");
    objects += copy.size();
    // The transform is left out: room in the phase lists is made for the other components only.
    for (const auto& object : copy) components += object->components_.size() - 1;
    stock->copies.push_back(std::move(copy));
  }
  // Room for the copies in the lists they enter when taken, so that taking one grows
  // none of them.
  MakeRoom(active_->objects_, active_->objects_.size() + objects);
  for (PhaseList* list : {&updaters_, &fixedUpdaters_, &lateUpdaters_})
    MakeRoom(list->members, list->members.size() + components);
}

std::size_t World::StockedCopies(const SceneObject& original) const {
  const auto stock = FindStock(stocks_, original);
  // An original that was never stocked and one whose copies have run out both give 0.
  return stock == stocks_.end() ? 0 : stock->copies.size();
}

World::TreeCopy World::TakeStocked(const SceneObject& original) {
  const auto stock = FindStock(stocks_, original);
  // The empty result tells InstantiateTree to build a copy instead.
  if (stock == stocks_.end() || stock->copies.empty()) return {};
  TreeCopy copy = std::move(stock->copies.back());
  stock->copies.pop_back();
  // The order CopyTree makes them in: each object and its transform, then the
  // components object by object.
  for (const auto& object : copy) {
    object->TakeInstanceId();
    object->transform_->TakeInstanceId();
  }
  // For a root and one child with one further component each, and 10 as the next id: root 10, its
  // transform 11, child 12, its transform 13, then the root's component 14 and the child's 15.
  for (const auto& object : copy)
    for (const auto& component : object->components_)
      if (component != object->transform_) component->TakeInstanceId();
  return copy;
}

Ref<SceneObject> World::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent) {
  return InstantiateTree(original, parent, &position, &rotation);
}

}  // namespace engine
