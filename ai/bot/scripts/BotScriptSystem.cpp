#include "ai/bot/scripts/BotScriptSystem.h"

#include <cstddef>
#include <new>
#include <utility>

#include "ai/actionplan/ScriptCommands.h"
#include "ai/actionplan/ScriptFlows.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IBotManager.h"
#include "engine/world/IPlayer.h"

namespace orka::ks::ai {

namespace {

const char* const c_commandNames[] = {"Avoid", "Change", "Fire", "Idle", "MedicSupport", "Move", "Scout", "TakeCover"};

// Writes the refusal; the creation answers null.
std::nullptr_t refuseWith(std::string& message, std::string text) {
  message = std::move(text);
  return nullptr;
}

std::string updaterError(const std::string& variable) {
  return "ERROR: Could not create updater for variable " + variable;
}

const std::string c_noScript = ". \nThere is no script set as active.";
const std::string c_noVariable = ". \nThe variable does not exist.";

}  // namespace

std::string scriptBotName(const Bot& bot) {
  tes2::world::IPlayer* player = bot.getPlayer();
  return player ? player->getName() : bot.getName();
}

BotScriptSystem::BotScriptSystem() : AISingleInstance<BotScriptSystem>(this, Registration::First) {}

BotScriptSystem::~BotScriptSystem() = default;

bool BotScriptSystem::run() {
  m_executor.runAll(m_message);
  return !m_message.empty();
}

std::string BotScriptSystem::createScript(const std::string& name) {
  if (m_scripts.count(name)) {
    m_open = nullptr;
    return m_message = "ERROR: Script " + name + " already exists! \n No new script created.";
  }
  Script* script = checkAllocation(new (std::nothrow) Script(name));
  m_open = script;
  if (!script) return m_message;
  m_scripts[name].reset(script);
  return m_message = "Script " + name + " successfully created.";
}

std::string BotScriptSystem::endScript() {
  if (!m_open) return m_message = "ERROR: Could not end script. There is no script set as active.";
  ScriptStatement* last = nullptr;
  while (!m_stack.empty() && m_stack.back()->isReadyToClose()) {
    last = m_stack.back();
    m_stack.pop_back();
  }
  if (!m_stack.empty())
    return m_message = "ERROR: " + std::to_string(m_stack.size()) + " statements left on the compile stack.";
  m_open->setRoot(last);
  m_activeBot = nullptr;
  m_open = nullptr;
  return m_message = "Active script is closed.";
}

std::string BotScriptSystem::runScript(const std::string& name) {
  auto found = m_scripts.find(name);
  if (found == m_scripts.end()) return m_message = "Failed to find script: " + name;
  m_executor.startRun(*found->second);
  return m_message;
}

std::string& BotScriptSystem::addStatement(std::unique_ptr<ScriptStatement> statement, const std::string& label) {
  if (!m_open) return m_message = "ERROR: Could not create updater for variable " + label + c_noScript;
  m_message.clear();
  while (!m_stack.empty() && !m_stack.back()->acceptsChild()) {
    ScriptStatement* top = m_stack.back();
    if (top->isFull())
      m_message += "Previous statement already closed.\n";
    else if (top->isReadyToClose())
      m_message += "Previous statement was closeable.\n";
    else
      return m_message = "ERROR: Previous statement was not ready to be closed.";
    m_stack.pop_back();
    if (m_stack.empty()) return m_message = "ERROR: Compile stack under flow. Statement not added.";
  }
  ScriptStatement* made = statement.get();
  if (m_stack.empty()) {
    m_open->keepLoose(std::move(statement));
  } else if (!m_stack.back()->addChild(statement)) {
    return m_message = "ERROR: Previous statement was not ready to be closed.";
  }
  m_stack.push_back(made);
  return m_message += "New " + label + " created and added to previous statement.";
}

std::string BotScriptSystem::createScriptFlow(int32_t kind) {
  if (kind < SFTCall || kind >= SFTUnknown) return m_message = "ERROR: Unknown flow type.";
  std::unique_ptr<ScriptStatement> flow(ScriptFlow::create(ScriptFlowType(kind)));
  if (!flow) return m_message;
  return addStatement(std::move(flow), std::to_string(kind));
}

std::string BotScriptSystem::createScriptCommand(int32_t kind) {
  if (kind == SCTMove) return m_message = "ERROR: Move command needs to use \"createMoveCommand\".";
  if (kind < SCTAvoid || kind >= SCTUnknown) return m_message = "ERROR: Unknown command type.";
  std::unique_ptr<ScriptStatement> command(
      checkAllocation(new (std::nothrow) ScriptBehaviourCommand(c_commandNames[kind])));
  if (!command) return m_message;
  return addStatement(std::move(command), std::to_string(kind));
}

std::string BotScriptSystem::createMoveCommand(int32_t type) {
  if (type < SCMFollow || type >= SCMUnknown) return m_message = "ERROR: Unknown move command type.";
  std::unique_ptr<ScriptStatement> command(checkAllocation(new (std::nothrow) ScriptMoveCommand(SCMoveType(type))));
  if (!command) return m_message;
  return addStatement(std::move(command), std::to_string(type));
}

std::string& BotScriptSystem::createVariable(int32_t type, const std::string& name, const std::string& duplicateText,
                                             ScriptVariable** made) {
  if (!m_open) return m_message = "ERROR: Could not create variable " + name + c_noScript;
  if (m_open->findVariable(name)) return m_message = duplicateText;
  std::unique_ptr<ScriptVariable> variable;
  switch (type) {
    case SVTBool:
      variable.reset(new (std::nothrow) ScriptBool(name, m_bool));
      break;
    case SVTBot:
      variable.reset(new (std::nothrow) ScriptBot(name, m_activeBot));
      break;
    case SVTFloat:
      variable.reset(new (std::nothrow) ScriptFloat(name, m_float));
      break;
    case SVTInfo:
      variable.reset(new (std::nothrow) ScriptInfo(name, c_noAIObjectHandle));
      break;
    case SVTInt:
      variable.reset(new (std::nothrow) ScriptInt(name, m_int));
      break;
    case SVTVec3:
      variable.reset(new (std::nothrow) ScriptVec3(name, m_vec3));
      break;
    default:
      return m_message = "ERROR: Unknown variable type of variable: " + name + ".";
  }
  if (!checkAllocation(variable.get())) return m_message;
  if (made) *made = variable.get();
  m_open->addVariable(variable);
  ++m_variableCounter;
  return m_message = "Variable " + name + " sucessfully created.";
}

std::string BotScriptSystem::createScriptVariable(int32_t type, const std::string& name) {
  return createVariable(type, name, "ERROR: Variable: " + name + " already exists.", nullptr);
}

ScriptVariable* BotScriptSystem::createInternalVariable(int32_t type) {
  const std::string name = "____Internal_variable__#__" + std::to_string(m_variableCounter);
  ScriptVariable* made = nullptr;
  createVariable(type, name, "ERROR: Variable: " + name + " already exists. Please name your variables differently.",
                 &made);
  return made;
}

std::string& BotScriptSystem::checkUpdater(int32_t kind, const std::string& name) {
  const std::string p = updaterError(name);
  if (!m_open) return m_message = p + c_noScript;
  ScriptVariable* variable = m_open->findVariable(name);
  if (!variable) return m_message = p + c_noVariable;
  const std::string notFloat = p + ". \nVariable is of type " + std::to_string(variable->getType()) + ", not of " +
                               std::to_string(SVTFloat) + ".";
  switch (kind) {
    case SVUBotHealth:
      if (variable->getType() != SVTFloat) return m_message = notFloat;
      if (!m_activeBot) return m_message = p + ". \nNo active bot set.";
      if (!resolveAIObject(m_activeBot->getObjectHandle())) return m_message = p + ". \n Bot " + m_activeBot->getName();
      break;
    case SVUTime:
      if (variable->getType() != SVTFloat) return m_message = notFloat;
      break;
    case SVUPlayerExists:
    case SVUPlayerDistance:
    case SVUPlayerPosition:
      return m_message = p + ". \nUpdaters for player is not yet implemented.";
    default:
      break;
  }
  return m_message;
}

std::string BotScriptSystem::createGlobalScriptVariableUpdater(int32_t kind, const std::string& variable) {
  return checkUpdater(kind, variable);
}

std::string BotScriptSystem::createScriptVariableUpdater(int32_t kind, const std::string& variable) {
  return checkUpdater(kind, variable);
}

ScriptComparer* BotScriptSystem::makeComparer(int32_t compareType, const std::string& first, const std::string& second,
                                              const std::string& result) {
  auto refuse = [this](std::string text) { return refuseWith(m_message, std::move(text)); };
  const std::string p = updaterError(result);
  if (!m_open) return refuse(p + c_noScript);
  ScriptVariable* a = m_open->findVariable(first);
  if (!a) return refuse(p + ". \nThe variable " + first + " does not exist.");
  ScriptVariable* b = m_open->findVariable(second);
  if (!b) return refuse(p + ". \nThe variable " + second + " does not exist.");
  if (a->getType() != b->getType())
    return refuse(p + ". \nThe variables " + first + " and " + second + " are of different types.");
  ScriptVariable* r = m_open->findVariable(result);
  if (!r) return refuse(p + c_noVariable);
  if (r->getType() != SVTBool) return refuse(p + ". \nThe variables must be of type bool.");
  if (a->getType() == SVTVec3)
    return refuse(
        "ERROR: Creating a comparer for Vec3 variables cannot be done: No comparer created for " + result + ".");
  ScriptComparer* comparer = ScriptComparer::create(compareType, *a, *b, static_cast<ScriptBool&>(*r));
  if (!comparer) return refuse("ERROR: Unknown variable type of variable: " + first + ".");
  m_message = "Updater for variable " + result + " successfully created.";
  return comparer;
}

std::string BotScriptSystem::createGlobalCompareUpdater(int32_t compareType, const std::string& first,
                                                        const std::string& second, const std::string& result) {
  if (ScriptComparer* comparer = makeComparer(compareType, first, second, result))
    m_open->addGlobalUpdater(std::unique_ptr<ScriptVariableUpdater>(comparer));
  return m_message;
}

std::string BotScriptSystem::createCompareUpdater(int32_t compareType, const std::string& first,
                                                  const std::string& second, const std::string& result) {
  ScriptComparer* comparer = makeComparer(compareType, first, second, result);
  if (!comparer) return m_message;
  return addStatement(std::unique_ptr<ScriptStatement>(comparer), "compare updater for " + result);
}

ScriptBotUpdater* BotScriptSystem::makeBotUpdater(const std::string& updater, const std::string& botName,
                                                  const std::string& name) {
  struct Row {
    const char* name;
    ScriptVariableUpdaterType kind;
    ScriptVariableType type;
    const char* typeWord;
  };
  static const Row c_rows[] = {{"Exists", SVUBotExists, SVTBool, "bool."},
                               {"Health", SVUBotHealth, SVTFloat, "float."},
                               {"Pos", SVUBotPosition, SVTVec3, "Vec3."},
                               {"Vehicle", SVUBotVehicle, SVTInfo, "Information."}};
  auto refuse = [this](std::string text) { return refuseWith(m_message, std::move(text)); };
  const std::string p = updaterError(name);
  if (!m_open) return refuse(p + c_noScript);
  ScriptVariable* variable = m_open->findVariable(name);
  if (!variable) return refuse(p + c_noVariable);
  IBotManager* bots = IBotManager::instance();
  Bot* bot = bots ? bots->findBotByName(botName) : nullptr;
  if (!bot) return refuse("Bot with name: " + botName + " could not be found.");
  const Row* row = nullptr;
  for (const Row& r : c_rows)
    if (tes2::equalsNoCase(updater, r.name)) row = &r;
  if (row && variable->getType() != row->type) return refuse(p + ". \nThe variable is not of type " + row->typeWord);
  m_message = "Bot updater of type " + updater + " created for variable " + name;
  if (!row) return nullptr;
  return checkAllocation(new (std::nothrow) ScriptBotUpdater(row->kind, *bot, *variable));
}

std::string BotScriptSystem::createGlobalBotUpdater(const std::string& updater, const std::string& bot,
                                                    const std::string& variable) {
  if (ScriptBotUpdater* made = makeBotUpdater(updater, bot, variable))
    m_open->addGlobalUpdater(std::unique_ptr<ScriptVariableUpdater>(made));
  return m_message;
}

std::string BotScriptSystem::createBotUpdater(const std::string& updater, const std::string& bot,
                                              const std::string& variable) {
  ScriptBotUpdater* made = makeBotUpdater(updater, bot, variable);
  if (!made) return m_message;
  return addStatement(std::unique_ptr<ScriptStatement>(made), "bot updater for " + variable);
}

std::string BotScriptSystem::createSubroutine(const std::string& name, const std::string& script) {
  auto found = m_scripts.find(script);
  if (found == m_scripts.end())
    return m_message = "ERROR: Script " + script + " does not exist, subroutine " + name + " not created.";
  if (m_subroutines.count(name)) return m_message = "ERROR: Subroutine with name " + name + " does already exist.";
  ScriptSubroutine* subroutine = checkAllocation(new (std::nothrow) ScriptSubroutine(name, *found->second));
  if (!subroutine) return m_message;
  m_subroutines[name].reset(subroutine);
  return m_message = "Subroutine " + name + " created.";
}

ScriptSubroutine* BotScriptSystem::findSubroutine(const std::string& name) const {
  auto found = m_subroutines.find(name);
  return found == m_subroutines.end() ? nullptr : found->second.get();
}

std::string BotScriptSystem::setCallSubroutine(const std::string& name) {
  ScriptStatement* top = currentStatement();
  if (!top || !top->isFlow() || top->getSubtype() != SFTCall) return m_message;
  ScriptSubroutine* subroutine = findSubroutine(name);
  static_cast<ScriptFlowCall*>(top)->setSubroutine(subroutine);
  return m_message = subroutine ? "Call for subroutine " + name + " successfully created."
                                : "ERROR: Subroutine " + name + " does not exist.";
}

std::string BotScriptSystem::close() {
  if (!m_open) return m_message = "ERROR: There is no script set as active.";
  if (m_stack.empty()) return m_message = "ERROR: No flow on stack.";
  ScriptStatement* top = m_stack.back();
  if (!top->isReadyToClose())
    return m_message = "ERROR: Flow of type " + std::to_string(top->getKind()) + " is not yet ready to be closed.";
  m_stack.pop_back();
  return m_message = "Statement closed.";
}

std::string BotScriptSystem::setActiveBot(const std::string& name) {
  IBotManager* bots = IBotManager::instance();
  m_activeBot = bots ? bots->findBotByName(name) : nullptr;
  if (!m_activeBot) return m_message = "Bot with name: " + name + " could not be found.";
  return m_message = "Bot " + name + "(" + std::to_string(m_activeBot->getBotIndex()) + ") is active.";
}

std::string BotScriptSystem::setBotActiveById(int32_t id) {
  IBotManager* bots = IBotManager::instance();
  m_activeBot = bots ? bots->findBotById(id) : nullptr;
  if (!m_activeBot) return m_message = "Bot with id: " + std::to_string(id) + " could not be found.";
  return m_message = "Bot " + scriptBotName(*m_activeBot) + "(" + std::to_string(id) + ") is active.";
}

}  // namespace orka::ks::ai
