#pragma once
// What the display uses of the editor and AI tools, which live elsewhere;
// unset, the display draws without them.
#include <string>

#include "engine/core/Mat4.h"

namespace orka::tes2 {
class IRenderView;
class IShadowTerrain;
namespace fx {
class IFont;
}
namespace world {
class IPlayer;
}
}  // namespace orka::tes2

namespace orka::ks {

class ITerrainEditorView {
 public:
  virtual bool isActive() = 0;
  virtual tes2::Mat4 getCameraMatrix() = 0;
  // The three status texts; the first is shown only while its flag is set.
  virtual bool showFirstText() = 0;
  virtual std::string getFirstText() = 0;
  virtual std::string getSecondText() = 0;
  virtual std::string getThirdText() = 0;

 protected:
  ~ITerrainEditorView() = default;
};

class IAiStatisticsView {
 public:
  virtual void draw(tes2::IRenderView* view) = 0;
  virtual void drawText(tes2::fx::IFont* font, tes2::fx::IFont* secondFont) = 0;

 protected:
  ~IAiStatisticsView() = default;
};

}  // namespace orka::ks
