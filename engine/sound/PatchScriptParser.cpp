#include "engine/sound/PatchScriptParser.h"

#include <charconv>
#include <climits>
#include <cstdlib>

#include "engine/core/CNumbers.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundTypes.h"

namespace orka::tes2::sound {

namespace {

bool isWordByte(unsigned char c) { return c >= 0x21 && c <= 0x7D; }
bool isNumberByte(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The C conversions, independent of the locale: leading white space is
// skipped, the longest valid prefix is read, no number gives 0.
const char* skipCSpace(const char* p, const char* end) {
  while (p < end && isCSpace(*p)) ++p;
  return p;
}

float cAtof(std::string_view text) {
  const char* p = skipCSpace(text.data(), text.data() + text.size());
  const char* end = text.data() + text.size();
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p < end && (*p == '+' || *p == '-')) return 0.0f;  // from_chars would take a second sign
  double value = 0.0;
  auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
  if (next == p) return 0.0f;  // nothing readable
  // Out of range: what from_chars leaves is unspecified; C gives +-HUGE_VAL or 0.
  if (ec == std::errc::result_out_of_range) value = 0.0;
  return static_cast<float>(negative ? -value : value);
}

const char* const c_keywords[] = {
    "load",          "stream",     "stereo",       "loop",           "volume",           "pan",
    "minDistance",   "priority",   "trigger",      "randomStartPitch", "beginEffect",    "endEffect",
    "controlSource", "controlDestination", "envelope", "param",      "paramController",  "newPatch",
    "randomPlay",    "relativePosition", "dopplerOff", "stop",        "addGroup",
};

using NameTable = std::map<std::string, int32_t, std::less<>>;

const NameTable& keywordTable() {
  static const NameTable table = [] {
    NameTable t;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(c_keywords)); ++i) t.emplace(c_keywords[i], i);
    return t;
  }();
  return table;
}

const NameTable& triggerTable() {
  static const NameTable t{{"Default", TriggerDefault}, {"Release", TriggerRelease}, {"Volume", TriggerVolume}};
  return t;
}
const NameTable& stopTable() {
  static const NameTable t{{"Immediate", Immediate}, {"ImmediateReset", ImmediateReset}, {"FinishSample", FinishSample}};
  return t;
}
const NameTable& envelopeTable() {
  static const NameTable t{{"Linear", Linear}, {"Ramp", Ramp}};
  return t;
}
const NameTable& destinationTable() {
  static const NameTable t{{"Volume", CDVolume},       {"Pitch", CDPitch},   {"MinDistance", CDMinDistance},
                           {"Controller", CDController}, {"Chorus", CDChorus}, {"Reverb", CDReverb},
                           {"Compressor", CDCompressor}, {"Distortion", CDDistortion}, {"Echo", CDEcho},
                           {"Flanger", CDFlanger},     {"TVA", CDTVA},       {"TVF", CDTVF}};
  return t;
}
const NameTable& sourceTable() {
  static const NameTable t{{"Default", CSDefault},   {"Extern", CSExtern},     {"Speed", CSSpeed},
                           {"Acceleration", CSAcceleration}, {"Distance", CSDistance}, {"Altitude", CSAltitude},
                           {"Time", CSTime},         {"TimeRelease", CSTimeRelease}};
  return t;
}

bool lookUp(const NameTable& table, std::string_view name, int32_t& value) {
  auto it = table.find(name);
  if (it == table.end()) return false;
  value = it->second;
  return true;
}

std::string firstWord(std::string_view text) {
  std::string word, rest;
  splitWord(text, word, rest);
  return word;
}

// Reads up to count numbers by number scan; missing ones stay 0.
void scanFloats(std::string_view text, float* values, int count) {
  std::string rest(text);
  for (int i = 0; i < count; ++i) {
    std::string number, after;
    scanNumber(rest, number, after);
    values[i] = cAtof(number);
    rest = std::move(after);
  }
}

}  // namespace

void splitWord(std::string_view line, std::string& word, std::string& rest) {
  size_t start = 0;
  while (start < line.size() && !isWordByte(static_cast<unsigned char>(line[start]))) ++start;
  size_t end = start;
  while (end < line.size() && isWordByte(static_cast<unsigned char>(line[end]))) ++end;
  word.assign(line.substr(start, end - start));
  rest.assign(word.empty() ? std::string_view() : line.substr(end));
}

void scanNumber(std::string_view text, std::string& number, std::string& rest) {
  size_t start = 0;
  while (start < text.size() && !isNumberByte(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && isNumberByte(text[end])) ++end;
  number.assign(text.substr(start, end - start));
  rest.assign(text.substr(end));
}

std::string trimSpaces(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::string();
  size_t end = text.find_last_not_of(' ');
  return std::string(text.substr(start, end - start + 1));
}

std::string substituteVariables(const std::string& text, const std::map<std::string, std::string>& variables) {
  std::string result = text;
  for (const auto& [name, value] : variables) {
    if (name.empty() || result.find(name) == std::string::npos) continue;
    if (value.find(name) != std::string::npos) {
      ORKA_SOUND_LOG(DTError) << "Sound script variable " << name << " holds its own name; not substituted in \""
                                         << text << "\"";
      continue;
    }
    // The value cannot bring the name back, so every pass removes one occurrence.
    for (size_t at = result.find(name); at != std::string::npos; at = result.find(name)) result.replace(at, name.size(), value);
  }
  return result;
}

int32_t patchKeywordIndex(const std::string& word) {
  auto it = keywordTable().find(word);
  return it == keywordTable().end() ? -1 : it->second;
}

void parsePatchLine(const std::string& rest, SoundPatch* patch, const std::string& word,
                    const std::map<std::string, std::string>& variables) {
  int32_t keyword = patchKeywordIndex(word);
  if (keyword < 0 || !patch) return;
  int32_t value = 0;
  switch (keyword) {
    case 0:  // load
    case 1:  // stream
      patch->addSample(substituteVariables(trimSpaces(rest), variables));
      if (keyword == 1) patch->setStreamed();
      break;
    case 2:
      patch->setStereo();
      break;
    case 3:
      patch->setLooped();
      break;
    case 4:
      patch->setVolume(cAtof(rest));
      break;
    case 5:
      patch->setPan(cAtof(rest));
      break;
    case 6:
      patch->setMinDistance(cAtof(rest));
      break;
    case 7:
      patch->setPriority(cAtoi(rest));
      break;
    case 8:
      if (lookUp(triggerTable(), firstWord(rest), value)) patch->setTrigger(value);
      break;
    case 9: {
      float pitch[2];
      scanFloats(rest, pitch, 2);
      patch->setRandomStartPitch(pitch[0], pitch[1]);
      break;
    }
    case 10:
      patch->beginEffect();
      break;
    case 11:
      patch->endEffect();
      break;
    case 12: {
      std::string name, after;
      splitWord(rest, name, after);
      // The number goes through our own conversion: atoi overflows on long digit runs.
      if (lookUp(sourceTable(), name, value)) patch->setControlSource(value, std::to_string(cAtoi(after)).c_str());
      break;
    }
    case 13:
      // "Controller" is a known name that leaves the destination as it is.
      if (lookUp(destinationTable(), firstWord(rest), value) && value != CDController) patch->setControlDestination(value);
      break;
    case 14:
      if (lookUp(envelopeTable(), firstWord(rest), value)) patch->setEnvelope(value);
      break;
    case 15:
      patch->addParam(cAtof(rest));
      break;
    case 16:
      patch->setParamController(cStrtoul(rest));
      break;
    case 17:  // newPatch: the preprocessor's
      break;
    case 18: {
      std::string number, after;
      scanNumber(rest, number, after);
      patch->setRandomPlay(cAtoi(number));
      break;
    }
    case 19: {
      float position[3];
      scanFloats(rest, position, 3);
      patch->setRelativePosition(position[0], position[1], position[2]);
      break;
    }
    case 20:
      patch->setDopplerOff();
      break;
    case 21:
      if (lookUp(stopTable(), trimSpaces(rest), value)) patch->setStopMode(value);
      break;
    case 22: {
      std::string kind, after;
      splitWord(rest, kind, after);
      if (kind == "Volume") patch->addVolumeGroup(trimSpaces(after));
      break;
    }
    default:
      break;
  }
}

}  // namespace orka::tes2::sound
