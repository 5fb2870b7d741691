#pragma once
// Broadphase groups and masks of the physics world's objects. Triggers have groups of
// their own: with Bullet's defaults static and kinematic objects share one group and
// never meet, so a kinematic plane would pass through static triggers unnoticed.
// Pairs of objects that have no body on either side never meet at all.
namespace engine {

struct CollisionFilter {
  int group;
  int mask;
};

struct CollisionFilters {
  static constexpr int DYNAMIC = 1 << 0;
  static constexpr int STATIC = 1 << 1;
  static constexpr int KINEMATIC = 1 << 2;
  static constexpr int STATIC_TRIGGER = 1 << 6;
  static constexpr int BODY_TRIGGER = 1 << 7;
  static constexpr int ALL = DYNAMIC | STATIC | KINEMATIC | STATIC_TRIGGER | BODY_TRIGGER;

  static constexpr CollisionFilter DYNAMIC_BODY{DYNAMIC, ALL};
  static constexpr CollisionFilter KINEMATIC_BODY{KINEMATIC, DYNAMIC | STATIC_TRIGGER | BODY_TRIGGER};
  // A body without solid colliders has no shape to meet anything with.
  static constexpr CollisionFilter SHAPELESS_BODY{DYNAMIC, 0};
  static constexpr CollisionFilter STATIC_SOLID{STATIC, DYNAMIC | BODY_TRIGGER};
  static constexpr CollisionFilter STATIC_TRIGGER_VOLUME{STATIC_TRIGGER, DYNAMIC | KINEMATIC | BODY_TRIGGER};
  static constexpr CollisionFilter BODY_TRIGGER_VOLUME{BODY_TRIGGER, ALL};
};

}  // namespace engine
