#pragma once
// Doubles of the AI services the settings and the radio read: the AI clock,
// the bot manager's pool and AI objects at a position.
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IBotManager.h"
#include "engine/core/Debug.h"

namespace orka::ks::ai::test {

// Collects the error-level messages while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    texts().clear();
    tes2::setDebugHandler(tes2::DTError, &record);
  }
  ~ErrorLog() { tes2::setDebugHandler(tes2::DTError, nullptr); }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;
  static std::vector<std::string>& texts() {
    static std::vector<std::string> s_texts;
    return s_texts;
  }

 private:
  static void record(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                     const std::string&) {
    texts().push_back(message);
  }
};

class FakeClock final : public AIClock {
 public:
  float time = 0.0f;
  // Real time advances by realStep at every reading (budgeted searches).
  double real = 0.0;
  double realStep = 0.0;
  float now() override { return time; }
  double exactNow() override { return time; }
  float frameTime() override { return 0.0f; }
  double realTime() override {
    const double t = real;
    real += realStep;
    return t;
  }
  double elapsed() override { return 0.0; }
  bool reset() override { return true; }
};

// Bots are added active (not idle), numbered in pool order.
class FakeBotManager final : public IBotManager {
 public:
  std::vector<std::unique_ptr<Bot>> bots;

  Bot& addBot(int team) {
    bots.push_back(std::make_unique<Bot>(int32_t(bots.size())));
    bots.back()->setTeam(team);
    bots.back()->setIdle(false);
    bots.back()->setControlledObjectId(int32_t(100 + bots.size()));
    return *bots.back();
  }
  uint32_t getBotCount() const override { return uint32_t(bots.size()); }
  Bot* getBotAt(uint32_t index) const override { return bots[index].get(); }
  Bot* findBot(int32_t index) const override {
    return index >= 0 && size_t(index) < bots.size() ? bots[size_t(index)].get() : nullptr;
  }
  // By the bot's own name.
  Bot* findBotByName(const std::string& name) const override {
    for (const auto& bot : bots)
      if (bot->getName() == name) return bot.get();
    return nullptr;
  }
  Bot* lastAddedBot() const override { return bots.empty() ? nullptr : bots.back().get(); }
  Bot* findBotById(int32_t) const override { return nullptr; }
};

// An AI object without template or world object that keeps one full
// information of its own, under a handle of the program's table (0 without a
// table), and answers it for every side index.
class StandInObject : public AIObjectAdapter {
 public:
  explicit StandInObject(uint32_t types = 0) { bindInformation(types); }
  // With the template's plug-ins (no world object).
  StandInObject(AITemplate* aiTemplate, uint32_t types) : AIObjectAdapter(aiTemplate, nullptr) {
    bindInformation(types);
  }
  ~StandInObject() override {
    HandleTable* table = getHandleTable();
    if (table && table->getSerial() == m_serial) table->release(m_handle);
    delete m_information;
  }
  AIObjectHandle getHandle() const { return m_handle; }
  AIObjectHandle getInformationHandle(int32_t) override { return m_handle; }
  FullInformation& information() const { return *m_information; }
  // A new information with the types, under the same handle.
  void setTypes(uint32_t types) { bindInformation(types); }

 private:
  void bindInformation(uint32_t types) {
    FullInformation* old = m_information;
    m_information = new FullInformation(*this, types, 0.0f, 0.0f, 0.0f);
    HandleTable* table = getHandleTable();
    if (old && table && table->getSerial() == m_serial)
      table->rebind(m_handle, m_information);
    else if (table)
      m_handle = table->add(m_information);
    m_serial = table ? table->getSerial() : 0;
    delete old;
  }

  FullInformation* m_information = nullptr;
  AIObjectHandle m_handle = 0;
  uint64_t m_serial = 0;
};

class FakeObject final : public StandInObject {
 public:
  explicit FakeObject(const tes2::Vec3& p) : position(p) {}
  tes2::Vec3 position;
  tes2::Vec3 getPosition() const override { return position; }
};

}  // namespace orka::ks::ai::test
