#pragma once
// The application object as the display commands see it: installed for the
// application object's life, it answers through the object's forwarders and
// members and through its display.
#include "game/module/DisplayCommandHost.h"

namespace orka::ks {

class Setup;

class SetupCommandHost final : public IDisplayCommandHost {
 public:
  explicit SetupCommandHost(Setup& setup);
  ~SetupCommandHost() override;
  SetupCommandHost(const SetupCommandHost&) = delete;
  SetupCommandHost& operator=(const SetupCommandHost&) = delete;

  bool& setupSwitch(SetupSwitch which) override;
  float getLockFps() override;
  void setLockFps(float fps) override;
  float getEngineSpeed() override;
  void setEngineSpeed(float factor) override;
  void setWorldsize(int32_t n) override;
  int32_t getWorldsize() override;
  void setIntroMoviePath(const std::string& name, const std::string& path) override;
  std::string getIntroMoviePath(const std::string& name) override;

  void setVertexFogEnable(bool on) override;
  bool getVertexFogEnable() override;
  void setFogStart(float value) override;
  float getFogStart() override;
  void setFogEnd(float value) override;
  float getFogEnd() override;
  void setFogColorVec(const tes2::Vec3& colour) override;
  tes2::Vec3 getFogColorVec() override;
  void setMipMapBias(float bias) override;
  float getMipMapBias() override;
  void setFullScreen(bool on) override;
  bool getFullScreen() override;
  void setDiffuseColor(const tes2::Vec3& colour) override;
  tes2::Vec3 getDiffuseColor() override;
  void setSpecularColor(const tes2::Vec3& colour) override;
  tes2::Vec3 getSpecularColor() override;
  void setAmbientColor(const tes2::Vec3& colour) override;
  tes2::Vec3 getAmbientColor() override;
  void setGlobalAmbientColor(const tes2::Vec3& colour) override;
  tes2::Vec3 getGlobalAmbientColor() override;
  void setUseDynamicEnvmap(bool on) override;
  bool getUseDynamicEnvmap() override;
  void setCoverPlaneRemovalHeight(int32_t height) override;
  int32_t getCoverPlaneRemovalHeight() override;

  bool hasDisplay() override;
  bool& displaySwitch(DisplaySwitch which) override;
  int32_t& numberOfActiveShadows() override;
  void playBink(const std::string& path, float skipTime) override;
  void createBackBufferImage() override;
  tes2::ShadowTextures* getShadowTextures() override;

  IHudMaps* getHudMaps() override;
  IVideoOptions* getVideoOptions() override;
  void setShadowsSwitch(bool on) override;

 private:
  Setup& m_setup;
};

}  // namespace orka::ks
