#pragma once
// What the application's console operations name beyond the application
// object: the tree template its billboards are made for and the face the
// renderer sees of it.
namespace orka::tes2 {
class ISetup;
namespace geom {
class TreeMeshTemplate;
}
}  // namespace orka::tes2

namespace orka::ks {

// The application as the renderer asks for it (aspect, refresh rates, the
// quit flag); it answers for whichever application object is current.
tes2::ISetup& setupRendererServices();

}  // namespace orka::ks
