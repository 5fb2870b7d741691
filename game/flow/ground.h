#pragma once
// Marks a Rock volume as the ground itself (a field, a ridge, a pier): flying into it
// reads as hitting the ground rather than a rock.
#include "engine/core/component.h"

class Ground : public engine::Component {};
