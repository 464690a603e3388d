#pragma once
// The strategic AI of one side; thinks nothing until the strategic AI lands.
#include <string>

namespace orka::tes2::world {
class IDebugTextSink;
}

namespace orka::ks::ai {

class Bot;

class SAI {
 public:
  // The map spans the given corner and extent.
  SAI(int side, int xDimension, int yDimension, float /*x*/, float /*y*/, float /*width*/, float /*height*/)
      : m_side(side), m_xDimension(xDimension), m_yDimension(yDimension) {}
  virtual ~SAI() = default;
  SAI(const SAI&) = delete;
  SAI& operator=(const SAI&) = delete;

  // The tables every side shares; the AI main object builds them.
  static void buildStaticTables() {}

  int getSide() const { return m_side; }
  int getXDimension() const { return m_xDimension; }
  int getYDimension() const { return m_yDimension; }

  virtual void update(float /*budget*/) {}
  virtual void botAdded(Bot* /*bot*/) {}
  virtual void botRemoved(Bot* /*bot*/) {}
  virtual void setXDimension(int n) { m_xDimension = n; }
  virtual void setYDimension(int n) { m_yDimension = n; }
  virtual bool restart() { return true; }

  // --- Debug views. ---
  // The chosen strategy's name, the AI time it was chosen at and two further
  // figures of it; false while none is chosen.
  virtual bool getChosenStrategy(std::string& /*name*/, float& /*chosenAt*/, float& /*first*/,
                                 float& /*second*/) const {
    return false;
  }
  // The side's own statistics lines.
  virtual void statisticsText(tes2::world::IDebugTextSink* /*sink*/) {}
  // --- end of debug views ---

 private:
  int m_side;
  int m_xDimension;
  int m_yDimension;
};

}  // namespace orka::ks::ai
