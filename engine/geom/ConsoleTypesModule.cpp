#include "engine/geom/ConsoleTypesModule.h"

#include <typeinfo>

#include "engine/core/ConsoleTypeRegistry.h"
#include "engine/core/Vec.h"

namespace orka::tes2::geom {

bool ConsoleTypesModule::init() {
  if (!g_consoleTypeRegistry) return true;
  // Each console name under the spellings a native type may go by.
  const char* const rows[][4] = {
      {"vec2", "Vec2", "Pos2", typeid(Vec2).name()},
      {"vec3", "Vec3", "Pos3", typeid(Vec3).name()},
      {"vec4", "Vec4", "orka::tes2::Vec4", typeid(Vec4).name()},
  };
  for (const auto& row : rows)
    for (int i = 1; i < 4; ++i) g_consoleTypeRegistry->registerTypeName(row[i], row[0]);
  return true;
}

IModule* createConsoleTypesModule() { return new ConsoleTypesModule(); }

}  // namespace orka::tes2::geom
