// The statement executor of the console script language: keywords, variables,
// constants, aliases, comment and no-execution blocks, if chains, while loops,
// return, run/include, echo, result variables and command statements.
#include <cstring>
#include <unordered_map>

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/ConsoleTypeRegistry.h"
#include "engine/core/StringUtil.h"
#include "engine/io/ConsoleExpression.h"
#include "engine/io/OldConsole.h"

namespace orka::tes2::io {

namespace {

constexpr int c_maxTokens = 13;
constexpr int c_maxBlockDepth = 10;
constexpr int c_loopBudget = 1000;
constexpr size_t c_aliasRestMax = 256;

inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool hasPrefixNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  return text.size() >= n && startsWithNoCase(text, prefix, n);
}

enum Keyword {
  KwNone,
  KwRem,
  KwBeginRem,
  KwEndRem,
  KwBeginNoExecution,
  KwEndNoExecution,
  KwIf,
  KwElseIf,
  KwElse,
  KwEndIf,
  KwWhile,
  KwEndWhile,
  KwReturn,
  KwQuit,
  KwVar,
  KwConst,
  KwAlias,
  KwListAlias,
  KwUnalias,
  KwRun,
  KwInclude,
  KwEcho,
};

Keyword keywordOf(const std::string& word) {
  static const std::unordered_map<std::string, Keyword> keywords = {
      {"rem", KwRem},
      {"beginrem", KwBeginRem},
      {"endrem", KwEndRem},
      {"beginnoexecution", KwBeginNoExecution},
      {"endnoexecution", KwEndNoExecution},
      {"if", KwIf},
      {"elseif", KwElseIf},
      {"else", KwElse},
      {"endif", KwEndIf},
      {"while", KwWhile},
      {"endwhile", KwEndWhile},
      {"return", KwReturn},
      {"quit", KwQuit},
      {"exit", KwQuit},
      {"var", KwVar},
      {"const", KwConst},
      {"alias", KwAlias},
      {"listalias", KwListAlias},
      {"unalias", KwUnalias},
      {"run", KwRun},
      {"include", KwInclude},
      {"echo", KwEcho},
  };
  if (word.size() > 16) return KwNone;
  char lowered[17];
  for (size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    lowered[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  auto it = keywords.find(std::string(lowered, word.size()));
  return it == keywords.end() ? KwNone : it->second;
}

std::string aliasLine(const std::string& name, const std::string& text) {
  return "Alias: " + name + " = \"" + text + "\"";
}

}  // namespace

struct OldConsole::Tokens {
  int count = 0;
  std::string raw[c_maxTokens];
  std::string value[c_maxTokens];
  std::string substituteError;  // the first substitution error, reported by the caller
};

bool OldConsole::NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// ---- levels ----

void OldConsole::enterLevel() {
  if (m_levelNumber < c_levelCount - 1) {
    ++m_levelNumber;
    m_levels[m_levelNumber] = Level();
    return;
  }
  // Beyond the last level the block shares it; its own block state starts
  // fresh and the outer one comes back when the block is left.
  m_sharedEntries.push_back(std::move(control()));
  control() = Control();
}

void OldConsole::leaveLevel() {
  if (!m_sharedEntries.empty()) {
    control() = std::move(m_sharedEntries.back());
    m_sharedEntries.pop_back();
    return;
  }
  if (m_levelNumber > 0) {
    m_levels[m_levelNumber] = Level();
    --m_levelNumber;
  }
}

void OldConsole::leaveLevelsTo(const LevelMark& mark) {
  while (m_sharedEntries.size() > mark.shared || m_levelNumber > mark.number) {
    if (m_sharedEntries.empty() && m_levelNumber == 0) break;
    leaveLevel();
  }
}

// ---- variables and constants ----

bool OldConsole::defineVariable(const std::string& name, const std::string& value) {
  auto [it, created] = m_levels[m_levelNumber].variables.try_emplace(name, value);
  if (!created) it->second = value;
  return created;
}

bool OldConsole::defineConstant(const std::string& name, const std::string& value) {
  return m_levels[m_levelNumber].constants.try_emplace(name, value).second;
}

bool OldConsole::setVariable(const std::string& name, const std::string& value) {
  for (int level = m_levelNumber; level >= 0; --level) {
    auto it = m_levels[level].variables.find(name);
    if (it != m_levels[level].variables.end()) {
      it->second = value;
      return true;
    }
  }
  return false;
}

bool OldConsole::substitute(const std::string& token, std::string& out, std::string& error) const {
  bool variable = hasPrefixNoCase(token, "v_");
  if (!variable && !hasPrefixNoCase(token, "c_")) {
    out = token;
    return true;
  }
  for (int level = m_levelNumber; level >= 0; --level) {
    const NameMap& map = variable ? m_levels[level].variables : m_levels[level].constants;
    auto it = map.find(token);
    if (it != map.end()) {
      out = it->second;
      return true;
    }
  }
  error = (variable ? "Unknown variable " : "Unknown constant ") + token + "!";
  return false;
}

std::string OldConsole::listNames(bool variables, const std::string& prefix) const {
  std::string out;
  for (int level = 0; level <= m_levelNumber; ++level)
    for (const auto& [name, value] : variables ? m_levels[level].variables : m_levels[level].constants)
      if (startsWithNoCase(name, prefix, prefix.size())) {
        out += name + " " + value;
        if (level != 0) out += " (" + std::to_string(level) + ")";
        out += "\n";
      }
  return out;
}

std::string OldConsole::listVariables(const std::string& prefix) const { return listNames(true, prefix); }

std::string OldConsole::listConstants(const std::string& prefix) const { return listNames(false, prefix); }

// ---- tokens ----

bool OldConsole::readTokens(const char* p, const char* end, bool nameToken, Tokens& tokens,
                            std::string& error) const {
  tokens.count = 0;
  while (tokens.count < c_maxTokens) {
    while (p < end && isBlank(*p)) ++p;
    if (p >= end) break;
    std::string& raw = tokens.raw[tokens.count];
    raw.clear();
    bool quoted = false;
    bool inQuotes = false;
    while (p < end) {
      char c = *p++;
      if (inQuotes) {
        if (c == '"') {  // the closing quote ends the token at once
          inQuotes = false;
          break;
        }
        raw += c;
        continue;
      }
      if (c == ' ' || c == '\t') break;
      if (c == '"') {
        inQuotes = true;
        quoted = true;
        continue;
      }
      raw += c;
    }
    if (inQuotes) {
      error = tokens.substituteError.empty() ? "no closing '\"'!" : tokens.substituteError;
      return false;
    }
    int index = tokens.count++;
    if (nameToken && index == 0) {
      if (quoted) {
        error = std::string("'\"' not allowed in arg ") + std::to_string(index) + "!";
        return false;
      }
      tokens.value[index] = raw;
    } else if (index > 0 && tokens.raw[index - 1] == "->") {
      // The result variable is named, not read: it may not exist yet.
      tokens.value[index] = raw;
    } else {
      std::string substituteError;
      if (!substitute(raw, tokens.value[index], substituteError)) {
        tokens.value[index].clear();
        if (tokens.substituteError.empty()) tokens.substituteError = substituteError;
      }
    }
  }
  return true;
}

// ---- statements ----

std::vector<std::string> OldConsole::commandWords(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    const char* p = text.data() + start;
    const char* lineEnd = text.data() + end;
    while (p < lineEnd && isBlank(*p)) ++p;
    const char* wordStart = p;
    while (p < lineEnd && !isBlank(*p)) ++p;
    if (p > wordStart) words.emplace_back(wordStart, p);
  }
  return words;
}

int OldConsole::execute(const std::string& statement, std::string& result,
                        ConsoleAccess callerAccess) {
  result.clear();
  const char* begin = statement.data();
  const char* end = begin + statement.size();
  const char* p = begin;
  while (p < end && isBlank(*p)) ++p;
  if (p >= end) return ResultDone;
  const char* wordStart = p;
  while (p < end && !isBlank(*p)) ++p;
  std::string word(wordStart, p);
  size_t wordEnd = static_cast<size_t>(p - begin);

  // An alias is recognised before anything else, even inside skipped blocks.
  if (!m_aliases.empty()) {
    auto alias = m_aliases.find(word);
    if (alias != m_aliases.end()) {
      if (m_aliasDepth >= 1) {
        result = "Alias Error: Max alias depth has been reached!";
        return ResultError;
      }
      std::string expansion = alias->second;
      if (wordEnd < statement.size()) {
        expansion += ' ';
        if (wordEnd + 1 < statement.size()) expansion.append(statement, wordEnd + 1, c_aliasRestMax);
      }
      m_aliasDepth = 1;
      print(expansion);
      int code = execute(expansion, result, callerAccess);
      m_aliasDepth = 0;
      return code;
    }
  }
  return executeStatement(statement, word, wordEnd, result, callerAccess);
}

int OldConsole::executeStatement(const std::string& statement, const std::string& word,
                                 size_t wordEnd, std::string& result,
                                 ConsoleAccess callerAccess) {
  Control& block = control();
  if (block.returned) return ResultDone;
  Keyword keyword = keywordOf(word);
  if (keyword == KwRem) return ResultDone;

  auto fail = [&result](const std::string& message) {
    result = message;
    return static_cast<int>(ResultError);
  };

  if (keyword == KwBeginRem) {
    if (m_levelNumber == 0 && m_sharedEntries.empty())
      return fail("\"beginRem\" not allowed on the highest level!");
    if (block.commentDepth >= c_maxBlockDepth) return fail("\"beginRem\" max depth has been reached!");
    ++block.commentDepth;
    return ResultDone;
  }
  if (keyword == KwEndRem) {
    if (block.commentDepth <= 0) return fail("Can not have a \"endRem\" without a \"beginRem\"!");
    --block.commentDepth;
    return ResultDone;
  }
  if (block.commentDepth > 0) return ResultDone;

  if (keyword == KwBeginNoExecution) {
    if (m_levelNumber == 0 && m_sharedEntries.empty())
      return fail("\"beginNoExecution\" not allowed on the highest level!");
    if (block.noExecutionDepth >= c_maxBlockDepth)
      return fail("\"beginNoExecution\" max depth has been reached!");
    ++block.noExecutionDepth;
    return ResultDone;
  }
  if (keyword == KwEndNoExecution) {
    if (block.noExecutionDepth <= 0)
      return fail("Can not have a \"endNoExecution\" without a \"beginNoExecution\"!");
    --block.noExecutionDepth;
    return ResultDone;
  }

  // A branch that is not taken skips everything but its own chain words.
  if (block.inIf && !block.branchActive) {
    if (keyword == KwIf) {
      ++block.skippedIfDepth;
      return ResultDone;
    }
    if (keyword == KwEndIf && block.skippedIfDepth > 0) {
      --block.skippedIfDepth;
      return ResultDone;
    }
    if (keyword != KwElseIf && keyword != KwElse && keyword != KwEndIf) return ResultDone;
    if (block.skippedIfDepth > 0) return ResultDone;
  }

  // Recording a loop body: lines are kept until the matching endWhile.
  if (block.recording) {
    block.body.push_back(statement);
    if (keyword == KwWhile) {
      ++block.nestedWhile;
      return ResultDone;
    }
    if (keyword != KwEndWhile) return ResultDone;
    if (block.nestedWhile > 0) {
      --block.nestedWhile;
      return ResultDone;
    }
  }

  bool topLevel = m_levelNumber == 0 && m_sharedEntries.empty();
  if (keyword == KwReturn) {
    if (topLevel) return fail("\"return\" not allowed on the highest level!");
    block.returned = true;
    return ResultDone;
  }
  if (keyword == KwQuit) {
    if (m_exitCallback) m_exitCallback();
    result = "*** Game will exit! ***";
    return ResultText;
  }

  Tokens tokens;
  std::string error;
  const char* rest = statement.data() + wordEnd;
  if (!readTokens(rest, statement.data() + statement.size(), keyword == KwVar || keyword == KwConst,
                  tokens, error))
    return fail(error);
  if (!tokens.substituteError.empty() && keyword != KwElseIf) return fail(tokens.substituteError);
  int n = tokens.count;

  switch (keyword) {
    case KwWhile: {
      if (topLevel) return fail("\"while\" not allowed on the highest level!");
      if (n == 0) return fail("\"while\" requires a expression!");
      if (n > 3) return fail("Syntax error in boolean expression!");
      for (int i = 0; i < 3; ++i) block.condition[i] = i < n ? tokens.raw[i] : std::string();
      evaluateExpression(block.condition[0], block.condition[1], block.condition[2], error);
      if (!error.empty()) return fail(error);
      block.body.clear();
      block.nestedWhile = 0;
      block.recording = true;
      return ResultDone;
    }
    case KwEndWhile: {
      if (n > 0) return fail("\"endWhile\" takes no arguments!");
      if (!block.recording) return fail("Can not have a \"endWhile\" without a \"while\"!");
      block.recording = false;
      if (!block.body.empty()) block.body.pop_back();
      return runLoop(result);
    }
    case KwVar:
    case KwConst: {
      bool isVar = keyword == KwVar;
      if (!(n == 3 && tokens.raw[1] == "=") && !(isVar && n == 1))
        return fail(isVar ? "\"var\" syntax: (variableName [= initValue])!"
                          : "\"const\" syntax: (constName = value)!");
      const std::string& name = tokens.value[0];
      if (!hasPrefixNoCase(name, isVar ? "v_" : "c_"))
        return fail(isVar ? "The variable name must begin with \"v_\"!"
                          : "The constant name must begin with \"c_\"!");
      std::string value = n == 3 ? tokens.value[2] : std::string();
      if (isVar ? defineVariable(name, value) : defineConstant(name, value)) return ResultDone;
      return fail((isVar ? "Variable redefinition \"" : "Constant redefinition \"") + name + "\"!");
    }
    case KwIf: {
      if (topLevel) return fail("\"if\" not allowed on the highest level!");
      if (n == 0) return fail("\"if\" requires a expression!");
      if (n > 3) return fail("Syntax error in boolean expression!");
      bool truth = evaluateExpression(tokens.value[0], n > 1 ? tokens.value[1] : std::string(),
                                      n > 2 ? tokens.value[2] : std::string(), error);
      if (!error.empty()) return fail(error);
      enterLevel();
      Control& inner = control();
      inner.inIf = true;
      inner.branchActive = truth;
      inner.branchTaken = truth;
      return ResultDone;
    }
    case KwEndIf: {
      if (n > 0) return fail("\"endIf\" takes no arguments!");
      if (!block.inIf) return fail("Can not have an \"endIf\" without an \"if\"!");
      leaveLevel();
      return ResultDone;
    }
    case KwElse: {
      if (n > 0) return fail("\"else\" takes no arguments!");
      if (!block.inIf) return fail("Can not have an \"else\" without an \"if\"!");
      if (block.elseSeen) return fail("Can not have an \"else\" after an \"else\"!");
      block.branchActive = !block.branchTaken;
      block.elseSeen = true;
      return ResultDone;
    }
    case KwElseIf: {
      if (!block.inIf) return fail("Can not have an \"elseIf\" without an \"if\"!");
      if (block.elseSeen) return fail("Can not have an \"elseIf\" after an \"else\"!");
      if (n == 0) return fail("\"elseIf\" requires a expression!");
      if (n > 3) return fail("Syntax error in boolean expression!");
      if (block.branchTaken) {
        // Not evaluated: an unknown variable here is no error.
        block.branchActive = false;
        return ResultDone;
      }
      if (!tokens.substituteError.empty()) return fail(tokens.substituteError);
      bool truth = evaluateExpression(tokens.value[0], n > 1 ? tokens.value[1] : std::string(),
                                      n > 2 ? tokens.value[2] : std::string(), error);
      if (!error.empty()) return fail(error);
      block.branchActive = truth;
      block.branchTaken = truth;
      return ResultDone;
    }
    default:
      break;
  }

  if (hasPrefixNoCase(word, "v_")) {
    std::string value;
    if (!substitute(word, value, error)) return fail(error);
    if (n == 0) {
      result = value;
      return ResultText;
    }
    if (n == 2 && tokens.value[0] == "=") {
      setVariable(word, tokens.value[1]);
      return ResultDone;
    }
    return fail("Wrong syntax!");
  }
  if (hasPrefixNoCase(word, "c_")) {
    if (n != 0) return fail("Wrong syntax!");
    if (!substitute(word, result, error)) return fail(error);
    return ResultText;
  }
  if (keyword == KwAlias) {
    if (n == 2) return defineAlias(tokens.value[0], tokens.value[1], result);
    if (n == 1) {
      auto it = m_aliases.find(tokens.value[0]);
      if (it == m_aliases.end()) return ResultDone;
      result = aliasLine(it->first, it->second);
      return ResultText;
    }
    return fail("Wrong syntax!: most have 2 arg.");
  }
  if (keyword == KwListAlias) {
    if (n > 0) return fail("Wrong syntax!");
    for (const auto& [name, text] : m_aliases) print(aliasLine(name, text));
    return ResultDone;
  }
  if (keyword == KwUnalias) {
    if (n != 1) return fail("Wrong syntax!: most have 1 arg.");
    m_aliases.erase(tokens.value[0]);
    return ResultDone;
  }
  if (keyword != KwRun && keyword != KwInclude && keyword != KwEcho &&
      word.find('.') == std::string::npos)
    return fail("Wrong syntax!");
  if (keyword == KwRun && !(callerAccess & c_fullAccess)) return ResultDone;
  return runCommand(word, tokens, result, callerAccess);
}

int OldConsole::runCommand(const std::string& word, Tokens& tokens, std::string& result,
                           ConsoleAccess callerAccess) {
  Keyword keyword = keywordOf(word);
  int n = tokens.count;
  auto fail = [&result](const std::string& message) {
    result = message;
    return static_cast<int>(ResultError);
  };

  // A result variable after "->" takes the statement's result.
  const std::string* resultVariable = nullptr;
  for (int j = 0; j < n; ++j) {
    if (tokens.raw[j] != "->") continue;
    if (j + 1 >= n) return fail("A variable is required after \"->\"!");
    if (j + 2 < n) return fail("There can only be one variable after \"->\"!");
    if (!hasPrefixNoCase(tokens.raw[j + 1], "v_"))
      return fail("The variable after \"->\" must have a name that begins with \"v_\"!");
    resultVariable = &tokens.raw[j + 1];
    n = j;
    break;
  }

  bool noExecution = control().noExecutionDepth > 0;
  if (keyword == KwNone) {
    size_t dot = word.find('.');
    std::string object = word.substr(0, dot);
    std::string command = word.substr(dot + 1);
    ConsoleCallCheck check;
    if (!checkConsoleCall(consoleDictionary(), object, command, n, callerAccess, m_cameFromArchive,
                          check))
      return fail(check.message);
    if (noExecution) return ResultDone;
    setCurrentConsole(this);
    BoundCall bound = callBoundMethod(*check.command, result, tokens.value, n);
    if (bound == BoundCall::Failed) return ResultError;
    if (bound == BoundCall::NotBound) check.command->invoke(result, tokens.value, n);
  } else if (noExecution) {
    return ResultDone;
  } else if (keyword == KwRun || keyword == KwInclude) {
    if (n == 0)
      return fail("\"run/include\" requires atleast 1 argument (filename [arg1 arg2 arg3 arg4])!");
    if (n > 9) return fail("");
    std::vector<std::string> arguments(tokens.value + 1, tokens.value + n);
    bool ok = keyword == KwRun ? run(tokens.value[0], arguments, result)
                               : include(tokens.value[0], arguments, result);
    if (!ok) return ResultError;
  } else {  // echo
    for (int i = 0; i < n; ++i) result += tokens.value[i];
    if (!resultVariable) return ResultEcho;
  }

  if (resultVariable && !setVariable(*resultVariable, result))
    defineVariable(*resultVariable, result);
  return ResultText;
}

int OldConsole::runLoop(std::string& result) {
  // The body and condition belong to the level that recorded them; copy them,
  // since the body may run statements that change this level.
  Control& block = control();
  std::vector<std::string> body = block.body;
  std::string condition[3] = {block.condition[0], block.condition[1], block.condition[2]};
  std::string error;
  for (int budget = c_loopBudget; budget > 0; --budget) {
    std::string value[3];
    for (int i = 0; i < 3; ++i)
      if (!substitute(condition[i], value[i], error)) {
        result = error;
        return ResultError;
      }
    bool truth = evaluateExpression(value[0], value[1], value[2], error);
    if (!error.empty()) {
      result = error;
      return ResultError;
    }
    if (!truth) return ResultDone;
    LevelMark mark = levelMark();
    enterLevel();
    std::string discarded;
    for (const std::string& line : body) {
      discarded.clear();
      executeText(line + "\n", discarded, false, false, false, false, false);
    }
    leaveLevelsTo(mark);
  }
  result = "Number of loops in while loop exceeded 1000, breaking!!";
  return ResultError;
}

int OldConsole::defineAlias(const std::string& rawName, const std::string& text,
                            std::string& result) {
  std::string name = toLowerCopy(rawName);
  static const struct {
    const char* name;
    const char* message;
  } refused[] = {
      {"exit", "Wrong syntax!: \"exit\" not allowed as alias."},
      {"quit", "Wrong syntax!: \"exit\" not allowed as alias."},
      {"run", "Wrong syntax!: \"run\" not allowed as alias."},
      {"include", "Wrong syntax!: \"include\" not allowed as alias."},
      {"alias", "Wrong syntax!: \"alias\" not allowed as alias."},
      {"unalias", "Wrong syntax!: \"unalias\" not allowed as alias."},
      {"listalias", "Wrong syntax!: \"unalias\" not allowed as alias."},
  };
  for (const auto& entry : refused)
    if (name == entry.name) {
      result = entry.message;
      return ResultError;
    }
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
      result = "Wrong syntax!: \"" + name + "\" not allowed as alias.";
      return ResultError;
    }
  m_aliases.try_emplace(name, text);
  return ResultDone;
}

}  // namespace orka::tes2::io
