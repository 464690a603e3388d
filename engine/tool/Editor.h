#pragma once
// The level editor's back end behind the general commands of the console
// objects Object and ObjectTemplate: creating, listing, printing, saving and
// loading objects and templates. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
class IObjectTemplate;
}  // namespace orka::tes2::world

namespace orka::tes2::tool {

using world::IObject;
using world::IObjectTemplate;

class Editor {
 public:
  IObject* createObjectDefault(IObjectTemplate* objectTemplate);
  IObject* createObjectAt(IObjectTemplate* objectTemplate, const Vec3& position);
  IObject* createObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& rotation);
  void deleteAllObjects();
  void deleteObject(IObject* object);
  void deleteTemplate(IObjectTemplate* objectTemplate);
  Vec3 getGroundPos(const Vec3& point);
  std::string listObjectsOfTemplate(IObjectTemplate* objectTemplate);
  std::string listObjects();
  std::string listTemplates(const std::string& prefix);
  bool loadAllObjects(const std::string& fileName, const std::string& folder);
  bool loadAllTemplates(const std::string& fileName, const std::string& folder);
  std::string objectInfo(IObject* object);
  std::string printScript(IObject* object);
  std::string printScript(IObjectTemplate* objectTemplate);
  bool saveAllObjects(const std::string& fileName, bool filterA, bool filterB, bool filterC);
  bool saveAllTemplates(const std::string& fileName);
  bool saveTemplate(IObjectTemplate* objectTemplate);
  void setActiveObject(IObject* object);
  void setActiveTemplate(IObjectTemplate* objectTemplate);
  Vec3 setObjectToGround(IObject* object);
  void startObject(IObject* object);
  void stopObject(IObject* object);
  std::string templateInfo(IObjectTemplate* objectTemplate);
  std::string templateType(IObjectTemplate* objectTemplate);
  void updateAllTemplates();
  void updateTemplate(IObjectTemplate* objectTemplate);
  // Writes every file of the folder, as the file manager finds it (archives
  // included), out as a plain file under the same path. The number written;
  // -1 when the folder is refused or empty or a file could not be written.
  int32_t restoreFolder(const std::string& folder);

  std::string& objectSaveFile() { return m_objectSaveFile; }
  std::string& templateSaveFile() { return m_templateSaveFile; }
  // Whether the level save keeps the objects players control.
  void setSavePlayerControlObjects(bool on) { m_savePlayerControlObjects = on; }

 private:
  // Places the object in front of the object manager's camera.
  void placeBeforeCamera(IObject* object);
  std::string writerText(IBase* source);
  void updateObject(IObject* object);

  std::string m_objectSaveFile = "level/Objects.con";
  std::string m_templateSaveFile = "object/ObjectTemplates.con";
  std::vector<IObject*> m_selection;
  IObjectTemplate* m_template = nullptr;
  bool m_savePlayerControlObjects = false;
};

// The editor of the running program.
Editor& editor();

}  // namespace orka::tes2::tool
