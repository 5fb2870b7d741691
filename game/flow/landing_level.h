#pragma once
// Marks a level object as a landing level: the plane is to touch down on its strip
// rather than cross a finish line.
#include "engine/core/component.h"

class LandingLevel : public engine::Component {};
