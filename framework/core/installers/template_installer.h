#pragma once
// Component installers that bind the component of a template object: the container
// makes one new copy of the template when it finishes installing and hands its
// component out under the component's run-time class and that class's contracts.
//
//   class FacebookInstaller : public TemplateInstaller<FacebookManager> {};
//   // template file: {"type": "FacebookInstaller", "fields": {"m_template": "template:FacebookManager"}}
//
// TemplateInstaller<> is the base without a template field.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "platform/di/container.h"
#include "platform/di/installer.h"
#include "platform/di/type_name.h"

namespace Vesko::Core::Installers {

template <class T = void>
class TemplateInstaller;

template <>
class TemplateInstaller<void> : public di::ComponentInstaller {
 public:
  // Binds the template's run-time class (not the declared TComponent) and every
  // contract that class lists, all to the one component on a new copy of the
  // template's object, as single and non-lazy. The run-time class registers with
  // di::Injectables::Ensure.
  template <class TComponent>
  static void BindTemplate(di::Container& container, const engine::Ref<TComponent>& templateComponent) {
    const TComponent* component = templateComponent.Get();
    if (!component)
      throw di::BindingError("Template installer of '" + di::CachedTypeName<TComponent>() + "' has no template set");
    container.BindClassAndContractsOf(*component).FromComponentOnNewCopy(component->OwnerRef()).AsSingle().NonLazy();
  }
};

template <class T>
class TemplateInstaller : public TemplateInstaller<> {
 public:
  template <class Self>
  static void DescribeFields(engine::FieldBuilder<Self>& f) {
    f.Add("m_template", &TemplateInstaller::m_template);
  }

  // engine::DataError when the installer's data set no template.
  void InstallBindings(di::Container& container) override {
    if (!m_template)
      throw engine::DataError("template installer '" + Owner().Name() +
                              "' has no m_template (a \"template:NAME\" of a '" + di::CachedTypeName<T>() + "')");
    BindTemplate(container, m_template);
  }

 private:
  // The component on the template object to bind; set by the installer's data.
  engine::Ref<T> m_template;
};

}  // namespace Vesko::Core::Installers
