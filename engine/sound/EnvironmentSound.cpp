#include "engine/sound/EnvironmentSound.h"

#include "engine/core/Hook.h"
#include "engine/io/OldConsole.h"
#include "engine/sound/SoundObject.h"

namespace orka::tes2::sound {

namespace {
SoundObject* g_environment = nullptr;
Hook<EnvironmentQuery> g_query{"setEnvironmentQuery"};
}  // namespace

void setEnvironmentQuery(EnvironmentQuery query) { g_query = query; }

SoundObject* environmentSound() { return g_environment; }

void destroyEnvironmentSound() {
  delete g_environment;
  g_environment = nullptr;
}

void loadEnvironmentSound(const std::string& file) {
  destroyEnvironmentSound();
  io::OldConsole* console = io::getMainConsole();
  const std::string path = (console ? console->getWorkingPath() : std::string()) + file;
  if (path.empty()) return;
  SoundObject* object = SoundObject::create();
  if (!object) return;  // create has said why
  object->loadScript(path);
  object->setAtListener(true);
  g_environment = object;
}

void updateEnvironmentSound() {
  if (!g_environment || !g_query) return;
  switch (g_query()) {
    case EnvironmentAnswer::Hears:
      g_environment->playAll();
      break;
    case EnvironmentAnswer::Deaf:
      g_environment->releaseAll();
      break;
    case EnvironmentAnswer::Unknown:
      break;
  }
}

}  // namespace orka::tes2::sound
