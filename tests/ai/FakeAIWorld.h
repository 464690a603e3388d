#pragma once
// The fake AI world that plan tests run in: a stepped AI clock, a bot double
// on IBot, AI objects and weapons whose state the test sets, and recorders of
// the debug shapes and the log. Built on the doubles of tests/ai/bot.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IAIDebugShapes.h"
#include "engine/core/BuildProfile.h"
#include "engine/core/Debug.h"
#include "engine/core/Mat4.h"
#include "tests/ai/bot/AIDoubles.h"

namespace orka::ks::ai::test {

// AI time moves only when the test steps it.
class SteppedClock final : public AIClock {
 public:
  explicit SteppedClock(float step = 1.0f / 30.0f) : m_step(step) {}
  // One AI step: time grows by the step.
  void advance() {
    ++m_steps;
    m_time = float(m_steps) * m_step;
  }
  void set(float time) { m_time = time; }
  float now() override { return m_time; }
  double exactNow() override { return m_time; }
  float frameTime() override { return m_step; }
  double realTime() override { return double(m_time); }
  double elapsed() override { return 0.0; }
  bool reset() override {
    m_time = 0.0f;
    m_steps = 0;
    return true;
  }

 private:
  float m_step;
  float m_time = 0.0f;
  int64_t m_steps = 0;
};

// The bot as plans see it, with every answer settable.
class PlanBot : public IBot {
 public:
  IBAPInterpreter* interpreter = nullptr;
  BotLodLevel lod = BLLFull;
  int32_t index = 0;
  // Steps to hold as if the bot had lost what it plays.
  int32_t lostSteps = 0;
  bool pathComplete = false;
  AIObjectHandle vehicleToChangeTo = c_noAIObjectHandle;
  bool scout = false;
  std::map<AIObjectHandle, int32_t> shotsAt;  // only the remembered objects
  std::unique_ptr<PlanTracer> tracer;

  IBAPInterpreter* getInterpreter() const override { return interpreter; }
  BotLodLevel getLodLevel() const override { return lod; }
  int32_t getBotIndex() const override { return index; }
  bool checkEquipmentLost() override { return lostSteps > 0 && lostSteps--; }
  PlanTracer* getPlanTracer() const override { return tracer.get(); }
  bool isPathComplete() const override { return pathComplete; }
  void setVehicleToChangeTo(AIObjectHandle vehicle) override { vehicleToChangeTo = vehicle; }
  void setScoutFlag() override { scout = true; }
  void addShotsAt(AIObjectHandle object, int32_t amount) override {
    auto found = shotsAt.find(object);
    if (found != shotsAt.end()) found->second += amount;
  }
};

// A weapon whose magazines and state value the test sets.
class FakeWeapon final : public AIWeaponData {
 public:
  static AIWeaponTemplate& sharedTemplate() {
    static AIWeaponTemplate s_template(0);
    return s_template;
  }
  FakeWeapon() : AIWeaponData(nullptr, sharedTemplate()) {}
  bool isLive() const override { return true; }
  int32_t getMagazineCount() const override { return magazineCount; }
  std::vector<int32_t> getMagazines() const override { return magazines; }
  float getStateValue() const override { return stateValue; }

  int32_t magazineCount = 0;
  std::vector<int32_t> magazines;
  float stateValue = 0.0f;
};

// An AI object whose transform (its last row the position), velocity, parts
// and weapons the test sets; it keeps one information of its own under a
// handle of the program's table.
class FakeAIObject : public StandInObject {
 public:
  explicit FakeAIObject(uint32_t types = 0) : StandInObject(types) {}
  tes2::Vec3 getPosition() const override { return transform.row(3); }
  tes2::Mat4 getTransform() const override { return transform; }
  void setPosition(const tes2::Vec3& position) {
    transform.at(3, 0) = position.x;
    transform.at(3, 1) = position.y;
    transform.at(3, 2) = position.z;
  }

  tes2::Mat4 transform;
  tes2::Vec3 velocity{};
  // Weapons by index; -1: none selected.
  std::vector<AIWeaponData*> weapons;
  int32_t currentWeapon = -1;
};

// Owns a reference-counted double for the test's lifetime.
template <class T>
struct Held {
  T* object = new T();
  Held() = default;
  ~Held() { object->release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return object; }
  T& operator*() const { return *object; }
};

// The debug shapes the AI asks for, kept in order.
class RecordedShapes final : public IAIDebugShapes {
 public:
  struct Line {
    tes2::Vec3 from;
    tes2::Vec3 to;
    uint32_t colour;
    float lifetime;
  };
  std::vector<Line> lines;
  std::vector<tes2::Vec3> points;
  std::vector<std::string> texts;
  void addLine(const tes2::Vec3& from, const tes2::Vec3& to, uint32_t colour, float lifetime) override {
    lines.push_back({from, to, colour, lifetime});
  }
  void addPoint(const tes2::Vec3& position, uint32_t, float, float) override { points.push_back(position); }
  void addPolyline(const std::vector<tes2::Vec3>&, uint32_t, float, float) override {}
  void addText(const tes2::Vec3&, const std::string& text, uint32_t, float) override { texts.push_back(text); }
  void clear() override {
    lines.clear();
    points.clear();
    texts.clear();
  }
};

// Every error and assert line while it lives, with its source; asserts are
// written only in the launcher's profile, which it switches on.
class RecordedLog {
 public:
  struct Line {
    int level;
    std::string directory;
    std::string file;
    std::string text;
  };
  RecordedLog() : m_profile(tes2::getBuildProfile()) {
    lines().clear();
    tes2::setBuildProfile(tes2::BuildProfile::Launcher);
    tes2::setDebugHandler(tes2::DTError, &record);
    tes2::setDebugHandler(tes2::DTAssert, &record);
  }
  ~RecordedLog() {
    tes2::setDebugHandler(tes2::DTError, nullptr);
    tes2::setDebugHandler(tes2::DTAssert, nullptr);
    tes2::setBuildProfile(m_profile);
  }
  RecordedLog(const RecordedLog&) = delete;
  RecordedLog& operator=(const RecordedLog&) = delete;
  static std::vector<Line>& lines() {
    static std::vector<Line> s_lines;
    return s_lines;
  }
  // The texts alone.
  static std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const Line& line : lines()) out.push_back(line.text);
    return out;
  }

 private:
  static void record(int level, const std::string& directory, const std::string& file, int, const std::string&,
                     const std::string& message, const std::string&) {
    lines().push_back({level, directory, file, message});
  }
  tes2::BuildProfile m_profile;
};

}  // namespace orka::ks::ai::test
