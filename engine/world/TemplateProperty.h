#pragma once
// The engine's kinds declare their commands under this older name.
#include "engine/world/TemplatePropertyCommand.h"

namespace orka::tes2::world {

using TemplateProperty = TemplatePropertyCommand;

}  // namespace orka::tes2::world
