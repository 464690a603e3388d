#include "engine/sound/ScriptPreprocessor.h"

#include <algorithm>

#include <vector>

#include "engine/io/IFileManager.h"
#include "engine/io/IStream.h"
#include "engine/io/IoGlobals.h"
#include "engine/sound/PatchScriptParser.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"

namespace orka::tes2::sound {

namespace {

// Limits that keep a looping script from hanging the loader.
constexpr size_t c_maxIncludeDepth = 32;
constexpr int c_maxMapReplacements = 64;

std::string unifySlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The folder a file lies in; a path without any separator has none.
std::string folderOf(const std::string& path) {
  std::string unified = unifySlashes(path);
  size_t slash = unified.rfind('/');
  return slash == std::string::npos ? std::string() : unified.substr(0, slash);
}

// A script or included file being read: from a stream, or from lines that
// were read before (then the path only names where they came from).
struct OpenFile {
  io::IStream* stream;
  std::string path;  // separators unified
  std::string folder;
  std::string level;
  const std::vector<std::string>* lines = nullptr;
  size_t nextLine = 0;
  int depth = 0;  // folders below the game's folder, where relative names are read from
};

// The folder depth an include name ends in, counted from its includer's
// folder at depth; -1 when a ".." of the name climbs above depth 0.
// The last part is the file itself.
int includeDepth(const std::string& name, int depth) {
  size_t start = 0;
  for (size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    const std::string part = name.substr(start, slash - start);
    if (part == "..") {
      if (--depth < 0) return -1;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
  }
  return name.compare(start, std::string::npos, "..") == 0 && depth == 0 ? -1 : depth;
}

// How deep below the game's folder the script being run lies.
int startDepth(const std::string& path) { return std::max(0, includeDepth(unifySlashes(path), 0)); }

// Scripts can come with a server's files: an include may not name an absolute
// path or a drive, nor climb above the game's folder. Sibling folders are fine.
bool leavesScriptFolder(const std::string& name, int depth) {
  return name.starts_with('/') || name.starts_with('\\') || name.find(':') != std::string::npos ||
         includeDepth(unifySlashes(name), depth) < 0;
}

// The state of one run; shared by a script and every file it includes.
class ScriptRun {
 public:
  ScriptRun(ScriptPreprocessor& owner, SoundPatchList& list) : m_owner(owner), m_list(list) {}
  ~ScriptRun() {
    for (OpenFile& file : m_files)
      if (file.stream) file.stream->release();
  }

  bool open(const std::string& path, int depth = 0) {
    io::IStream* stream = io::g_fileManager ? io::g_fileManager->open(path, 2, 0, 0) : nullptr;
    if (!stream) return false;
    m_files.push_back({stream, unifySlashes(path), folderOf(path), std::string()});
    m_files.back().depth = depth;
    return true;
  }

  void openLines(const std::vector<std::string>& lines, const std::string& origin) {
    m_files.push_back({nullptr, unifySlashes(origin), folderOf(origin), std::string(), &lines});
    m_files.back().depth = startDepth(origin);
  }

  void run() {
    while (!m_files.empty()) {
      std::string line;
      if (!readLine(line)) {
        if (m_files.size() == 1) break;
        if (m_files.back().stream) m_files.back().stream->release();
        m_files.pop_back();
        continue;
      }
      handle(line);
    }
  }

 private:
  // False at the end of the top file. A stream that stops giving bytes
  // before its size counts as ended.
  bool readLine(std::string& line) {
    OpenFile& file = m_files.back();
    if (file.lines) {
      if (file.nextLine >= file.lines->size()) return false;
      for (char c : (*file.lines)[file.nextLine++])
        if (c != '\r') line.push_back(c);
      return true;
    }
    io::IStream* stream = file.stream;
    if (stream->tell() >= stream->getSize()) return false;
    bool any = false;
    char c;
    while (stream->read(&c, 1) == 1) {
      any = true;
      if (c == '\n') return true;
      if (c != '\r') line.push_back(c);
    }
    return any;
  }

  void say(const std::string& text) {
    ORKA_SOUND_LOG(DTError) << "Sound script " << m_files.back().path << ": " << text;
  }

  void handle(std::string line) {
    if (line == "endSkip" || line.find("*/") != std::string::npos) {
      m_skip = false;
      return;
    }
    if (m_skip) return;
    if (line == "beginSkip" || line.find("/*") != std::string::npos) {
      m_skip = true;
      return;
    }
    std::string word, rest;
    splitWord(line, word, rest);
    OpenFile& file = m_files.back();
    if (word == "#templateLevel") {
      std::string level, after;
      splitWord(rest, level, after);
      file.level = level;
      return;
    }
    if (!file.level.empty() && file.level != m_owner.getTemplateLevel()) return;
    if (defineMap(word, rest)) return;
    if (line.find("#map") != std::string::npos) {
      if (!expandMaps(line)) return;
      splitWord(line, word, rest);
      parse(word, rest);
      return;
    }
    if (word == "#include" && include(rest)) return;
    if (word == "newPatch") {
      m_patch = new SoundPatch();
      m_list.add(m_patch);
      return;
    }
    parse(word, rest);
  }

  void parse(const std::string& word, const std::string& rest) {
    parsePatchLine(rest, m_patch, word, m_owner.getVariables());
  }

  // True when the line belongs to a map definition (or is empty) and is used up.
  bool defineMap(const std::string& word, const std::string& rest) {
    if (m_counter < 0) {
      if (word != "#beginMap") return word.empty();
      std::string name, after;
      splitWord(rest, name, after);
      auto [it, added] = m_maps.try_emplace(name);
      m_filling = added ? &it->second : nullptr;
      m_counter = 0;
      return true;
    }
    if (word == "#endMap") {
      m_counter = -1;
      m_filling = nullptr;
      return true;
    }
    if (m_filling && !word.empty()) (*m_filling)[std::to_string(m_counter++)] = word;
    return true;
  }

  // Replaces "#map <name::key>" uses until none is left. False (line dropped)
  // for a reference that names no entry or a line that never stops growing.
  bool expandMaps(std::string& line) {
    for (int done = 0;; ++done) {
      size_t at = line.find("#map");
      if (at == std::string::npos) return true;
      if (done == c_maxMapReplacements) {
        say("a line needs more than 64 #map replacements; dropped");
        return false;
      }
      std::string after = line.substr(at + 4);
      std::string reference, tail;
      splitWord(after, reference, tail);
      const std::string* entry = lookUpEntry(reference);
      if (!entry) {
        say("#map reference \"" + reference + "\" names no map entry; line dropped");
        return false;
      }
      line = line.substr(0, at) + *entry + tail;
    }
  }

  const std::string* lookUpEntry(const std::string& reference) const {
    size_t split = reference.find("::");
    if (reference.size() < 2 || reference.front() != '<' || reference.back() != '>' || split == std::string::npos ||
        split + 2 > reference.size() - 1)
      return nullptr;
    auto map = m_maps.find(reference.substr(1, split - 1));
    if (map == m_maps.end()) return nullptr;
    auto entry = map->second.find(reference.substr(split + 2, reference.size() - 1 - (split + 2)));
    return entry == map->second.end() ? nullptr : &entry->second;
  }

  // True when the include was used up: opened, or refused because it would
  // loop or leave the script's folder.
  bool include(const std::string& rest) {
    std::string name, after;
    splitWord(rest, name, after);
    const OpenFile& includer = m_files.back();
    if (leavesScriptFolder(name, includer.depth)) {
      say("#include " + name + " leaves the game folder; skipped");
      return true;
    }
    const int depth = includeDepth(unifySlashes(name), includer.depth);
    const std::string& folder = includer.folder;
    std::string path = unifySlashes(folder.empty() ? name : folder + "/" + name);
    for (const OpenFile& file : m_files) {
      if (file.path == path) {
        say("#include " + name + " is already being read; skipped");
        return true;
      }
    }
    if (m_files.size() > c_maxIncludeDepth) {
      say("#include " + name + " goes more than 32 files deep; skipped");
      return true;
    }
    if (open(path, depth)) return true;
    // The line goes on to the parser, which ignores it.
    say("#include " + name + " not found");
    return false;
  }

  ScriptPreprocessor& m_owner;
  SoundPatchList& m_list;
  std::vector<OpenFile> m_files;
  bool m_skip = false;
  std::map<std::string, std::map<std::string, std::string>> m_maps;
  int m_counter = -1;
  std::map<std::string, std::string>* m_filling = nullptr;
  SoundPatch* m_patch = nullptr;
};

}  // namespace

ScriptPreprocessor& ScriptPreprocessor::instance() {
  static ScriptPreprocessor preprocessor;
  return preprocessor;
}

void ScriptPreprocessor::setVariable(const std::string& name, const std::string& value) {
  m_variables["@" + name] = value;
  ++m_generation;
}

bool ScriptPreprocessor::process(const std::string& path, SoundPatchList* list) {
  if (!list) return false;
  list->deleteAll();
  ScriptRun run(*this, *list);
  if (!run.open(path, startDepth(path))) return false;
  run.run();
  return true;
}

bool ScriptPreprocessor::processLines(const std::vector<std::string>& lines, SoundPatchList* list,
                                      const std::string& origin) {
  if (!list) return false;
  list->deleteAll();
  ScriptRun run(*this, *list);
  run.openLines(lines, origin);
  run.run();
  return true;
}

}  // namespace orka::tes2::sound
