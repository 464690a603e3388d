#pragma once
// A file-change manager for tests: records what it was asked to watch and to
// stop watching, and never calls back (tests call the listener themselves).
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IFileChangeManager.h"

namespace orka::test {

class WatchRecorder final : public tes2::RefCounted<tes2::io::IFileChangeManager> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IBase ? this : nullptr; }
  bool watch(tes2::io::IFileChangeListener*, const std::string& path, uint32_t) override {
    watched.push_back(path);
    return true;
  }
  bool unwatchRootFiles(tes2::io::IFileChangeListener*) override { return false; }
  bool unwatch(tes2::io::IFileChangeListener*, const std::string& path) override {
    unwatched.push_back(path);
    return true;
  }
  void setEnabled(bool) override {}
  bool isEnabled() override { return true; }
  void setDelayTime(float) override {}
  float getDelayTime() override { return 0.0f; }
  void update() override {}
  std::vector<std::string> watched;
  std::vector<std::string> unwatched;
};

}  // namespace orka::test
