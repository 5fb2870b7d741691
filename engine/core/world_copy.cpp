#include "engine/core/world.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"
#include "engine/core/transform.h"
#include "engine/core/types.h"

namespace engine {

// ---- copies ----------------------------------------------------------------

namespace {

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
    const std::string key = IndexKey('@', outside_.size());
    outside_.push_back(const_cast<SceneObject&>(object).Self());
    return key;
  }
  std::string AssetKey(const Asset& asset) override {
    const std::string key = IndexKey('@', assets_.size());
    assets_.push_back(const_cast<Asset&>(asset).shared_from_this());
    return key;
  }
  std::string TemplateKey(const TemplateRef& reference) override {
    const std::string key = IndexKey('@', templates_.size());
    templates_.push_back(reference);
    return key;
  }
  std::vector<Ref<SceneObject>> outside_;
  std::vector<std::shared_ptr<Asset>> assets_;
  std::vector<TemplateRef> templates_;

 private:
  const std::vector<const SceneObject*>& tree_;
};

class CopyReader : public ReadContext {
 public:
  CopyReader(const std::vector<std::shared_ptr<SceneObject>>& copies, CopyWriter& writer)
      : copies_(copies), writer_(writer) {}
  Ref<SceneObject> ResolveObject(const std::string& key) override {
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

}  // namespace

Ref<SceneObject> World::Instantiate(const SceneObject& original, Transform* parent) {
  return InstantiateTree(original, parent, nullptr, nullptr);
}

Ref<SceneObject> World::InstantiateTree(const SceneObject& original, Transform* parent, const glm::vec3* position,
                                        const glm::quat* rotation) {
  if (original.IsDestroyed()) throw NullReferenceError("cannot copy a destroyed object");
  std::vector<const SceneObject*> tree;
  CollectTree(original, tree);

  std::vector<std::shared_ptr<SceneObject>> copies;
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
    if (i > 0) {
      const auto parentIndex =
          static_cast<std::size_t>(std::find(tree.begin(), tree.end(), &st.Parent()->Owner()) - tree.begin());
      Transform* p = &copies[parentIndex]->GetTransform();
      t.parent_ = p;
      p->children_.push_back(&t);
    }
    copies.push_back(copy);
  }
  Transform& root = copies[0]->GetTransform();
  if (parent) {
    root.parent_ = parent;
    parent->children_.push_back(&root);
  }
  // The pose is set before any callback, so creation code already sees it.
  if (position) root.SetPosition(*position);
  if (rotation) root.SetRotation(*rotation);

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
      if (component->IsDestroyed() || dynamic_cast<Transform*>(component.get())) continue;
      const TypeInfo* type = component->Type();
      if (!type || !type->createComponent)
        throw std::logic_error("cannot copy object '" + tree[i]->Name() + "': a component type is not registered");
      auto copy = type->createComponent();
      copy->enabled_ = component->enabled_;
      copy->owner_ = copies[i].get();
      copies[i]->components_.push_back(copy);
      pending.push_back({copy, type, WriteFields(type->fields, type->componentToSelf(component.get()), writer)});
    }
  }
  for (auto& p : pending) ReadFields(p.type->fields, p.type->componentToSelf(p.copy.get()), p.fields, reader);

  Scene& scene = parent && parent->Owner().scene_ ? *parent->Owner().scene_ : *active_;
  Activate(copies, scene);
  return Ref<SceneObject>(copies[0]);
}

Ref<SceneObject> World::Instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent) {
  return InstantiateTree(original, parent, &position, &rotation);
}

}  // namespace engine
