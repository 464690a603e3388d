// The property commands and the writer of camera templates.
#include "engine/world/Camera.h"
#include "engine/world/ScriptText.h"
#include "engine/world/TemplateProperty.h"

namespace orka::tes2::world {

namespace {

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

constexpr const char* P = "ObjectTemplate.";

CameraTemplate* camera(IObjectTemplate* t) { return static_cast<CameraTemplate*>(t); }

#define CAMERA_VALUE(command, type, getter, setter, field)                                                  \
  TemplateProperty s_##command(                                                                             \
      #command, CLSID_CameraTemplate, type,                                                                 \
      [](ConsoleFunction& c, IObjectTemplate* t) { c.getter(camera(t)->field); },                           \
      [](ConsoleFunction& c, IObjectTemplate* t) { camera(t)->field = c.setter(0); });
#define CAMERA_BOOL(command, field) CAMERA_VALUE(command, "bool", setResultBool, argBool, field)

TemplateProperty s_setHasTarget("setHasTarget", CLSID_CameraTemplate, "void", {"bool"}, 1, 1,
                                [](ConsoleFunction& c, IObjectTemplate* t) { camera(t)->hasTarget = c.argBool(0); });
CAMERA_VALUE(pcoId, "int", setResultInt, argInt, pcoId)
CAMERA_VALUE(cameraId, "int", setResultInt, argInt, cameraId)
CAMERA_BOOL(CVMInside, cvmInside)
CAMERA_BOOL(CVMChase, cvmChase)
CAMERA_BOOL(CVMFrontChase, cvmFrontChase)
CAMERA_BOOL(CVMFlyBy, cvmFlyBy)
CAMERA_BOOL(CVMTrace, cvmTrace)
CAMERA_BOOL(CVMExternTrace, cvmExternTrace)
CAMERA_BOOL(toggleMouseLook, toggleMouseLook)
CAMERA_VALUE(outsideHudOffset, "Vec3", setResultVec3, argVec3, outsideHudOffset)

}  // namespace

bool CameraTemplate::writeScript(io::IBasicStream* out) {
  if (!RotationalBundleTemplate::writeScript(out)) return false;
  std::string text;
  auto line = [&](const char* rest) { text += std::string(P) + rest + "\n"; };
  if (hasTarget) line("setHasTarget 1");
  if (toggleMouseLook) line("toggleMouseLook 1");
  if (cameraId != 0) text += std::string(P) + "CameraId " + std::to_string(cameraId) + "\n";
  // The pco id is kept too, so a saved camera keeps its position.
  if (pcoId != -1) text += std::string(P) + "pcoId " + std::to_string(pcoId) + "\n";
  if (!cvmInside) line("CVMInside 0");
  if (!cvmChase) line("CVMChase 0");
  if (!cvmFrontChase) line("CVMFrontChase 0");
  if (cvmFlyBy) line("CVMFlyBy 1");
  if (cvmTrace) line("CVMTrace 1");
  if (cvmExternTrace) line("CVMExternTrace 1");
  if (beyondWriteThreshold(outsideHudOffset))
    text += std::string(P) + "OutsideHudOffset " + scriptVector(outsideHudOffset) + "\n";
  return writeAll(out, text);
}

}  // namespace orka::tes2::world
