#pragma once
// An on-screen view of one layer of a side's strategic map, as the strategic
// AI makes, repaints and draws it while the AI's strategic debug display is
// on. The debug views implement it (`SAIMapView`).
#include <memory>

namespace orka::ks::ai {

class SAIMap;

class SAIMapDisplay {
 public:
  // What a view paints from the map's front buffer.
  enum Kind {
    TopTemperature,
    StaticTemperature,
    DynamicTemperature,
    OwnStrength,
    EnemyStrength,
    Influence,
    HolderStatus,
    TopProduct,
  };

  virtual ~SAIMapDisplay() = default;
  // Paints the view from the front buffer; false when it cannot be locked.
  virtual bool redraw() = 0;
  virtual void draw() = 0;

  // A debug view of the layer; null when the renderer cannot give the texture
  // or the quad. Position and size are fractions of the screen.
  static std::unique_ptr<SAIMapDisplay> create(const SAIMap& map, int kind, float x, float y, float width,
                                               float height);
};

}  // namespace orka::ks::ai
