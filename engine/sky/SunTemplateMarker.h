#pragma once
// When the sky binds a world object as its sun, the object's template is
// marked so that effects made from it (a lens flare) know they show the sun.
// The effects connect the marking here; until then nothing is marked.
namespace orka::tes2::world {
class IObjectTemplate;
}

namespace orka::tes2::sky {

using SunTemplateMarker = void (*)(world::IObjectTemplate* objectTemplate);

// Null disconnects.
void setSunTemplateMarker(SunTemplateMarker marker);
void markSunTemplate(world::IObjectTemplate* objectTemplate);

}  // namespace orka::tes2::sky
