/*
 * Registers Image as a component; the class itself is defined inline.
 */
#include "engine/ui/image.h"

#include "engine/core/types.h"

namespace engine {

WINGLINE_REGISTER_COMPONENT(Image);

}  // namespace engine
