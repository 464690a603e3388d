// Template script lines from the fuzzer's bytes, run against a template of
// one of the registered kinds, then written back as a script.
//
// Input: one byte choosing the kind among the template manager's type names,
// one flag byte, then the lines. Only lines that address ObjectTemplate run
// (no other console object, so nothing reaches files). Flag bit 0 also feeds
// each line's words to every template value type reader.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/core/StringUtil.h"
#include "engine/effects/EffectModule.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "engine/world/physics/VehiclePartsModule.h"
#include "fuzz/common/FuzzSupport.h"
#include "game/templates/EnumNames.h"
#include "game/templates/GameTemplateModule.h"

using namespace orka::tes2;
using namespace orka::tes2::world;

namespace {

std::vector<std::string> s_typeNames;

void startWorld() {
  static bool done = [] {
    // The process's own registry, which lives as long as the process.
    IClassManager* registry = g_classManager;
    IModule* modules[] = {createCoreModule(), createWorldObjectModule(), createWorldTemplateModule(),
                          createWorldModule(), createVehiclePartsModule(), orka::ks::createGameTemplateModule(),
                          effects::createEffectModule()};
    for (IModule* module : modules) registry->registerModule(module);
    registry->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    createWorldObjectPools();
    g_objectManager =
        static_cast<IObjectManager*>(registry->createInstance(CLSID_ObjectManager, IID_IObjectManager, nullptr));
    g_objectTemplateManager = static_cast<IObjectTemplateManager*>(
        registry->createInstance(CLSID_ObjectTemplateManager, IID_IObjectTemplateManager, nullptr));
    for (IModule* module : modules) {
      module->init();
      module->release();
    }
    std::vector<std::pair<ClassId, std::string>> types;
    g_objectTemplateManager->listTemplateTypeNames(types);
    for (const auto& [classId, name] : types) s_typeNames.push_back(name);
    io::setCurrentConsole(io::getMainConsole());
    return true;
  }();
  (void)done;
}

const char* const c_valueTypes[] = {"RandomDistribution", "tes2::Vec3"};
const orka::ks::EnumNames* const c_enumerations[] = {
    &orka::ks::c_ammoTypeNames,     &orka::ks::c_ammoBarNames,   &orka::ks::c_crossHairTypeNames,
    &orka::ks::c_vehicleCategoryNames, &orka::ks::c_vehicleTypeNames, &orka::ks::c_toolTipTypeNames,
    &orka::ks::c_kitTypeNames,      &orka::ks::c_asmFlagNames,   &orka::ks::c_cameraShakeNames};

void readValues(const std::string& line) {
  auto readAs = [&](const char* typeName) {
    const TemplateValueType* type = findTemplateValueType(typeName);
    if (!type) return;
    ConsoleValue value;
    if (type->read)
      type->read(line, value);
    else
      parseConsoleValue(type->storage, line, value);
    std::string text;
    if (type->write) type->write(value, text);
  };
  for (const char* name : c_valueTypes) readAs(name);
  for (const orka::ks::EnumNames* names : c_enumerations) readAs(names->typeName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orka::fuzz::quietLogs();
  startWorld();
  if (s_typeNames.empty()) return 0;
  orka::fuzz::ByteReader in(data, size);
  const std::string& kind = s_typeNames[in.byte() % s_typeNames.size()];
  const uint8_t flags = in.byte();
  std::string_view text = in.rest();

  std::string script = "ObjectTemplate.create " + kind + " fuzzed\n";
  size_t lines = 0;
  for (const std::string& line : orka::fuzz::splitAt(text, "\n")) {
    if (++lines > 200) break;
    if (flags & 1) readValues(line);
    if (line.size() < 15 || !startsWithNoCase(line, "ObjectTemplate.", 15)) continue;
    script += line;
    script += '\n';
  }
  std::string output;
  io::getMainConsole()->executeText(script, output, false, true, false, false, true);

  if (IObjectTemplate* active = g_objectTemplateManager->getActiveTemplate()) {
    if (auto* writer = static_cast<IScriptWriter*>(active->queryInterface(IID_IScriptWriter))) {
      auto* stream = new io::MemoryStream();
      writer->writeScript(static_cast<io::IMemoryStream*>(stream));
      stream->release();
    }
  }
  g_objectTemplateManager->setActiveTemplate(nullptr);
  g_objectTemplateManager->deleteAllTemplates();
  return 0;
}
