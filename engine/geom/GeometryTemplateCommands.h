#pragma once
// The GeometryTemplate console object: creation of templates by type name and
// the commands that drive the template manager.
#include <string>

namespace orka::tes2::geom {

class IGeometry;
class IGeometryTemplate;

constexpr char c_defaultTemplateScript[] = "GeometryTemplates.con";

// A template of class "orka.tes2.geom.GeometryTemplate." + type under name,
// made active; null when the type is unknown (logged while a script runs) or
// the name is taken.
IGeometryTemplate* createGeometryTemplate(const std::string& type, const std::string& name);

// The geometry component of the object manager's active object, or null;
// the world installs it.
using ActiveGeometrySource = IGeometry* (*)();
void setActiveGeometrySource(ActiveGeometrySource source);
// The active object's geometry component, or null.
IGeometry* activeGeometry();

}  // namespace orka::tes2::geom
