#pragma once
// Starts a character's named animation at the first frame, and names the character
// in the log.
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

class PeopleController : public engine::Component {
 public:
  static void DescribeFields(engine::FieldBuilder<PeopleController>& f) {
    f.Add("m_nameTriggerAnimation", &PeopleController::m_nameTriggerAnimation)
        .Add("m_animator", &PeopleController::m_animator);
  }

 protected:
  void OnStart() override;

 private:
  std::string m_nameTriggerAnimation;
  engine::Ref<engine::Animator> m_animator;  // required; a missing one is logged as an error
};
