#include "tests/game/templates/vehicles/VehicleTemplateWorld.h"

#include "engine/core/ConsoleCommand.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks::test {

void VehicleTemplateWorld::SetUp() {
  TemplateScriptWorld::SetUp();
  // Constants stay for the whole run; a second definition is refused and harmless.
  for (const auto& [name, value] : gameConsoleConstants()) tes2::io::defineConsoleConstant(name, std::to_string(value));
}

std::string VehicleTemplateWorld::bundleLines(const std::string& name) {
  auto* bundle = static_cast<tes2::world::BundleTemplate*>(find(name));
  if (!bundle) return "no template " + name;
  auto* stream = new tes2::io::MemoryStream();
  const bool written = bundle->BundleTemplate::writeScript(static_cast<tes2::io::IMemoryStream*>(stream));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return written ? text : "write failed";
}

std::vector<std::string> VehicleTemplateWorld::familyCommands(uint32_t family) {
  std::vector<std::string> names;
  for (tes2::ConsoleCommand* command : gameTemplateCommandList()) {
    auto* property = dynamic_cast<tes2::world::TemplatePropertyCommand*>(command);
    if (property && property->family() == family) names.push_back(command->getName());
  }
  return names;
}

}  // namespace orka::ks::test
