#pragma once
// Display modes for the shutdown and restart tests: a stored 1024 x 768 and a
// current 800 x 600; notes each mode stored.
#include <string>
#include <vector>

#include "app/SavedDisplayMode.h"

namespace orka::ks {

class DisplayModesDouble final : public IDisplayModes {
 public:
  bool getRegistryMode(platform::DisplayModeRecord& mode) override {
    mode.width = 1024;
    mode.height = 768;
    mode.bitsPerPixel = 32;
    return true;
  }
  bool getCurrentMode(platform::DisplayModeRecord& mode) override {
    mode.width = 800;
    mode.height = 600;
    mode.bitsPerPixel = 32;
    return true;
  }
  bool setRegistryMode(const platform::DisplayModeRecord& mode, bool reset) override {
    stored.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height) + (reset ? " reset" : ""));
    return true;
  }
  std::vector<std::string> stored;
};

}  // namespace orka::ks
