// Registration of the small scene components that have no source of their own.
#include "engine/core/types.h"
#include "game/flow/landing_level.h"
#include "game/flow/plane_parameters.h"
#include "game/flow/settings.h"

WINGLINE_REGISTER_COMPONENT(LandingLevel);
WINGLINE_REGISTER_COMPONENT(Settings);
WINGLINE_REGISTER_COMPONENT(PlaneParameters);
