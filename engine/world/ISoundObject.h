#pragma once
// The sound object a simple object plays its template's sound scripts with;
// the sound subsystem makes it.
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Mat4.h"
#include "engine/world/TemplateSoundScripts.h"

namespace orka::tes2::world {

class IObject;

// A patch's sub-sounds, each started and stopped on its own (the landing
// gear's retract and extend sounds).
class ISoundPatch {
 public:
  virtual void startTrack(int index) = 0;
  virtual void stopTrack(int index) = 0;

 protected:
  ~ISoundPatch() = default;
};

class ISoundObject {
 public:
  virtual ~ISoundObject() = default;
  virtual void addScript(const ScriptLines& lines) = 0;
  // The same, naming the file the lines were read from, so that the script's
  // includes are found beside it.
  virtual void addScriptFrom(const ScriptLines& lines, const std::string& /*path*/) { addScript(lines); }
  virtual void setOwner(IObject* owner) = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void setParameter(int index, float value) = 0;
  virtual void setAttachedToListener(bool on) = 0;
  // The patch of that index, or null.
  virtual ISoundPatch* getPatch(int) { return nullptr; }
  // Places the sounds; the object's own transform otherwise.
  virtual void setTransform(const Mat4&) {}
};

using SoundObjectFactory = std::unique_ptr<ISoundObject> (*)();
// Null until the sound subsystem installs it: objects are then silent.
extern Hook<SoundObjectFactory> g_createSoundObject;

}  // namespace orka::tes2::world
