#include "menus/ControlMapLines.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/io/StreamHolder.h"
#include "menus/InputNames.h"

namespace orka::menus {

namespace {

// ---- writing ----

const ControlCell* cellAt(const IControlRows& rows, int row, bool alternate) {
  if (row < 0 || row >= c_controlRowCount) return nullptr;
  return &rows.getControlRow(row).cell(alternate);
}

std::string bindingAt(const IControlRows& rows, int row, bool alternate) {
  const ControlCell* cell = cellAt(rows, row, alternate);
  return cell ? cell->binding : std::string();
}

std::string inputNameAt(const IControlRows& rows, int row, bool alternate) {
  return getMappingInputName(bindingAt(rows, row, alternate));
}

bool hasAlternateText(const IControlRows& rows, int row) {
  const ControlCell* cell = cellAt(rows, row, true);
  return cell && !cell->display.empty();
}

std::string lineEnd(bool alternate) { return alternate ? " 1\n" : "\n"; }

struct Entry {
  std::string input;
  std::string mode;
  int row = 0;
  std::string key1;  // device input names of rows row and row+1 in the held column
  std::string key2;
};

}  // namespace

void writeMappingLine(std::vector<std::string>& lines, const IControlRows& rows, int row, const std::string& input,
                      const std::string& mode, const std::string& key1, const std::string& key2, bool alternate) {
  const std::string device1 = getMappingDevice(bindingAt(rows, row, alternate));
  const std::string device2 = getMappingDevice(bindingAt(rows, row + 1, alternate));
  const std::string end = lineEnd(alternate);
  if (!mode.empty()) {
    if (key1.empty()) return;
    lines.push_back("ControlMap." + getTriggerCommand(bindingAt(rows, row, alternate)) + " " + input + " " + device1 +
                    " " + key1 + " " + mode + end);
    return;
  }
  if (device1 != device2 && !key1.empty() && !key2.empty()) {
    const char* command =
        device1 == "IDFKeyboard" ? "addKeyAndButtonToAxisMapping" : "addButtonAndKeyToAxisMapping";
    lines.push_back(std::string("ControlMap.") + command + " " + input + " " + device1 + " " + key1 + " " + device2 +
                    " " + key2 + end);
    return;
  }
  if (device1 == "IDFKeyboard") {
    if (!key1.empty() && !key2.empty()) {
      lines.push_back("ControlMap.addKeysToAxisMapping " + input + " " + device1 + " " + key1 + " " + key2 + end);
    }
    return;
  }
  if (key1.empty()) return;
  if (key1.rfind("IDAxis", 0) == 0) {
    const ControlCell* cell = cellAt(rows, row, alternate);
    const int invert = device1 == "IDFGameController_0" && cell && cell->axisInverted ? 1 : 0;
    lines.push_back("ControlMap.addAxisToAxisMapping " + input + " " + device1 + " " + key1 + " " +
                    std::to_string(invert) + end);
  } else if (!key2.empty()) {
    lines.push_back("ControlMap.addButtonsToAxisMapping " + input + " " + device1 + " " + key1 + " " + key2 + end);
  }
}

// The wheel is the mouse's third axis; its two directions are bound as
// "MWheelUp" and "MWheelDown" and written as one mapping when they sit on
// neighbouring rows of one column. Only one such pair is written per range.
void writeControlMapLines(std::vector<std::string>& lines, const IControlRows& rows, int end,
                          const DefaultInputRow* table, int start) {
  std::string up[2], down[2];  // [primary, alternate]: the input bound to each direction
  int counter = 0;             // directions found; 3 and above: pairing is over
  bool lastAlternate = false;
  int invert = 0;
  std::optional<Entry> deferred;  // an alternate line held back until the pair is written
  std::optional<Entry> pending;   // the entry that holds the first direction

  auto wheelLine = [&](bool alternate, const std::string& mode) {
    const int column = alternate ? 1 : 0;
    if (up[column].empty() || down[column].empty()) return;
    if (!mode.empty()) {
      lines.push_back("ControlMap.addAxisToTriggerMapping " + up[column] + " " + down[column] + " IDFMouse IDAxis_2" +
                      lineEnd(alternate));
    } else {
      lines.push_back("ControlMap.addAxisToAxisMapping " + up[column] + " IDFMouse IDAxis_2 " + std::to_string(invert) +
                      lineEnd(alternate));
    }
  };
  auto writeDeferred = [&] {
    if (!deferred) return;
    writeMappingLine(lines, rows, deferred->row, deferred->input, deferred->mode, deferred->key1, deferred->key2, true);
    deferred.reset();
  };

  if (!table) return;
  for (int i = start; i < end; ++i) {
    const std::string input = table[i].inputName ? table[i].inputName : "";
    const std::string mode = table[i].modeName ? table[i].modeName : "";
    const int row = table[i].number;
    const std::string p1 = inputNameAt(rows, row, false), a1 = inputNameAt(rows, row, true);
    const std::string p2 = inputNameAt(rows, row + 1, false), a2 = inputNameAt(rows, row + 1, true);
    const int before = counter;

    auto found = [&](bool alternate, bool isUp) {
      (isUp ? up : down)[alternate ? 1 : 0] = input;
      lastAlternate = alternate;
      ++counter;
    };
    auto testRow = [&](const std::string& first, const std::string& partner, bool alternate) {
      if (first == "MWheelUp") {
        found(alternate, true);
        if (counter == 2) invert = 1;
        else if (counter == 1 && partner != "MWheelDown") counter = 3;
      } else if (first == "MWheelDown") {
        found(alternate, false);
        if (counter == 1 && partner != "MWheelUp") counter = 3;
      }
    };
    testRow(p1, p2, false);
    testRow(a1, a2, true);
    if (mode.empty()) {
      if (p2 == "MWheelUp") {
        found(false, true);
        if (counter == 2) invert = 1;
      } else if (p2 == "MWheelDown") {
        found(false, false);
      } else if (a2 == "MWheelUp") {
        found(true, true);
        if (counter == 2) invert = 1;
      } else if (a2 == "MWheelDown") {
        found(true, false);
      }
    }

    const bool alternateText = hasAlternateText(rows, row);
    // Entries between the two directions are written as usual, so that a
    // pending pair holds back only its own entry's lines.
    if (counter == 1 && before == 0) {
      if (lastAlternate) {
        writeMappingLine(lines, rows, row, input, mode, p1, p2, false);
      } else {
        pending = Entry{input, mode, row, p1, p2};
        if (alternateText) deferred = Entry{input, mode, row, a1, a2};
      }
    } else if (counter == 2) {
      if (lastAlternate) {
        writeMappingLine(lines, rows, row, input, mode, p1, p2, false);
        wheelLine(true, mode);
      } else {
        wheelLine(false, mode);
        if (alternateText) writeMappingLine(lines, rows, row, input, mode, a1, a2, true);
      }
      writeDeferred();
      pending.reset();
      counter = 3;
    } else {
      writeMappingLine(lines, rows, row, input, mode, p1, p2, false);
      if (alternateText) writeMappingLine(lines, rows, row, input, mode, a1, a2, true);
    }
  }
  // A direction whose partner never came keeps its entry's lines.
  if (counter == 1 && pending) {
    writeMappingLine(lines, rows, pending->row, pending->input, pending->mode, pending->key1, pending->key2, false);
    writeDeferred();
  }
}

void writeMappingLine(tes2::io::StreamHolder& out, const IControlRows& rows, int row, const std::string& input,
                      const std::string& mode, const std::string& key1, const std::string& key2, bool alternate) {
  std::vector<std::string> lines;
  writeMappingLine(lines, rows, row, input, mode, key1, key2, alternate);
  for (const std::string& line : lines) out.writeString(line);
}

void writeControlMapLines(tes2::io::StreamHolder& out, const IControlRows& rows, int end,
                          const DefaultInputRow* table, int start) {
  std::vector<std::string> lines;
  writeControlMapLines(lines, rows, end, table, start);
  for (const std::string& line : lines) out.writeString(line);
}

// ---- reading ----

namespace {

constexpr size_t c_fieldLimit = 255;

enum class Scan { Matched, NoMatch, FieldTooLong };

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Formatted scanning of one line: "%s" a blank-free word, "%d" an integer, a
// blank any run of blanks, other characters themselves. Text after the
// pattern is ignored.
Scan scanLine(const std::string& line, const char* pattern, std::vector<std::string>& words, int* number) {
  words.clear();
  size_t at = 0;
  for (const char* p = pattern; *p; ++p) {
    if (*p == '%' && (p[1] == 's' || p[1] == 'd')) {
      while (at < line.size() && isBlank(line[at])) ++at;
      const size_t begin = at;
      if (p[1] == 's') {
        while (at < line.size() && !isBlank(line[at])) ++at;
        if (at == begin) return Scan::NoMatch;
        if (at - begin > c_fieldLimit) return Scan::FieldTooLong;
        words.push_back(line.substr(begin, at - begin));
      } else {
        if (at < line.size() && (line[at] == '+' || line[at] == '-')) ++at;
        const size_t digits = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
        if (at == digits) return Scan::NoMatch;
        const long long value = std::strtoll(line.substr(begin, std::min<size_t>(at - begin, 20)).c_str(), nullptr, 10);
        if (number) *number = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
      }
      ++p;
    } else if (isBlank(*p)) {
      while (at < line.size() && isBlank(line[at])) ++at;
    } else {
      if (at >= line.size() || line[at] != *p) return Scan::NoMatch;
      ++at;
    }
  }
  return Scan::Matched;
}

bool endsWith(const std::string& text, size_t end, const char* tail) {
  const std::string t(tail);
  return end >= t.size() && text.compare(end - t.size(), t.size(), t) == 0;
}

// Alternate lines end in " 1", the optional last argument of every mapping
// command; one trailing character (a carriage return) is tolerated. An axis
// mapping line ends in its invert value and " 1". The wheel-to-triggers line
// ends in its bool like a trigger line.
bool isAlternateLine(const std::string& line) {
  const size_t length = line.size();
  if (length < 11) return false;
  if (line.find("IDAxis") != std::string::npos && line.find("addAxisToTriggerMapping") == std::string::npos) {
    return line[length - 4] == ' ' && (line[length - 3] == '0' || line[length - 3] == '1') &&
           line[length - 2] == ' ' && line[length - 1] == '1';
  }
  return endsWith(line, length, " 1") || endsWith(line, length - 1, " 1");
}

std::u16string lexicon(const std::string& key) { return tes2::localization().lookupWide(key); }

class LineReader {
 public:
  LineReader(const std::string& line, int count, const DefaultInputRow* table, IControlRows& rows)
      : m_line(line), m_count(count), m_table(table), m_rows(rows) {}

  // Matched, no match, or a field too long; after a field too long nothing
  // matches any more, so the line places nothing.
  Scan match(const char* pattern) {
    if (m_tooLong) return Scan::NoMatch;
    m_number = 0;
    const Scan result = scanLine(m_line, pattern, m_words, &m_number);
    if (result == Scan::FieldTooLong) m_tooLong = true;
    return result;
  }
  bool tooLong() const { return m_tooLong; }
  const std::string& word(size_t i) const { return m_words[i]; }
  int number() const { return m_number; }

  // The row of the first entry whose input is prefix + name, or -1.
  int findRow(const char* prefix, const std::string& name) const {
    const std::string input = prefix + name;
    for (int i = 0; i < m_count; ++i) {
      if (m_table[i].inputName && input == m_table[i].inputName) return m_table[i].number;
    }
    return -1;
  }

  void place(int row, const std::u16string& display, const std::string& binding) {
    if (row < 0 || row >= c_controlRowCount) return;
    m_rows.placeBinding(row, display, binding);
  }
  // A device input name of a mouse or controller with its device's binding prefix.
  void placeDevice(int row, bool mouse, const std::string& name) {
    place(row, getInputDisplayName(name, mouse ? c_selectorPlain : c_selectorPlus),
          (mouse ? "Mouse_" : "Joystick_") + name);
  }
  void placeKey(int row, const std::string& key) { place(row, getInputDisplayName(key, c_selectorPlain), key); }
  void setInverted(int row, bool inverted) {
    if (row >= 0 && row < c_controlRowCount) m_rows.setAxisInverted(row, m_rows.getAlternateColumn(), inverted);
  }

 private:
  const std::string& m_line;
  int m_count;
  const DefaultInputRow* m_table;
  IControlRows& m_rows;
  std::vector<std::string> m_words;
  int m_number = 0;
  bool m_tooLong = false;
};

// Every entry whose input is the first name gets the wheel's up direction,
// every entry whose input is the second its down direction.
bool placeWheelTriggers(LineReader& r, const char* prefix, int count, const DefaultInputRow* table) {
  const std::string upInput = prefix + r.word(0), downInput = prefix + r.word(1);
  bool placed = false;
  for (int i = 0; i < count; ++i) {
    if (!table[i].inputName) continue;
    if (upInput == table[i].inputName) {
      r.place(table[i].number, lexicon("MWheelUp"), "MWheelUp");
      placed = true;
    } else if (downInput == table[i].inputName) {
      r.place(table[i].number, lexicon("MWheelDown"), "MWheelDown");
      placed = true;
    }
  }
  return placed;
}

bool readGameInputLine(LineReader& r, int count, const DefaultInputRow* table) {
  // The word read after IDFKeyboard stands as the binding itself; mouse and
  // controller buttons and the wheel come back as the writer wrote them.
  if (r.match("ControlMap.addKeyToTriggerMapping c_GI%s IDFKeyboard %s") == Scan::Matched ||
      r.match("ControlMap.addButtonToTriggerMapping c_GI%s IDFKeyboard %s") == Scan::Matched) {
    const int row = r.findRow("c_GI", r.word(0));
    if (row < 0) return false;
    r.placeKey(row, r.word(1));
    return true;
  }
  for (bool mouse : {true, false}) {
    const char* pattern = mouse ? "ControlMap.addButtonToTriggerMapping c_GI%s IDFMouse %s"
                                : "ControlMap.addButtonToTriggerMapping c_GI%s IDFGameController_0 %s";
    if (r.match(pattern) == Scan::Matched) {
      const int row = r.findRow("c_GI", r.word(0));
      if (row < 0) return false;
      r.placeDevice(row, mouse, r.word(1));
      return true;
    }
  }
  if (r.match("ControlMap.addAxisToTriggerMapping c_GI%s c_GI%s IDFMouse IDAxis_2") == Scan::Matched) {
    return placeWheelTriggers(r, "c_GI", count, table);
  }
  return false;
}

bool readPlayerInputLine(LineReader& r, int count, const DefaultInputRow* table) {
  if (r.match("ControlMap.addKeyToTriggerMapping c_PI%s IDFKeyboard %s") == Scan::Matched) {
    const int row = r.findRow("c_PI", r.word(0));
    if (row < 0) return false;
    r.placeKey(row, r.word(1));
    return true;
  }
  if (r.match("ControlMap.addAxisToTriggerMapping c_PI%s c_PI%s IDFMouse IDAxis_2") == Scan::Matched) {
    return placeWheelTriggers(r, "c_PI", count, table);
  }
  for (bool mouse : {true, false}) {
    const char* pattern = mouse ? "ControlMap.addButtonToTriggerMapping c_PI%s IDFMouse %s"
                                : "ControlMap.addButtonToTriggerMapping c_PI%s IDFGameController_0 %s";
    if (r.match(pattern) == Scan::Matched) {
      const int row = r.findRow("c_PI", r.word(0));
      if (row < 0) return false;
      r.placeDevice(row, mouse, r.word(1));
      return true;
    }
  }
  if (r.match("ControlMap.addKeysToAxisMapping c_PI%s IDFKeyboard %s %s") == Scan::Matched) {
    const int row = r.findRow("c_PI", r.word(0));
    if (row < 0) return false;
    r.placeKey(row, r.word(1));
    r.placeKey(row + 1, r.word(2));
    return true;
  }
  if (r.match("ControlMap.addAxisToAxisMapping c_PI%s IDFMouse %s %d") == Scan::Matched) {
    const int row = r.findRow("c_PI", r.word(0));
    if (row < 0) return false;
    const std::string& axis = r.word(1);
    if (axis == "IDAxis_2") {
      const bool upFirst = r.number() == 0;
      r.place(row, lexicon(upFirst ? "MWheelUp" : "MWheelDown"), upFirst ? "MWheelUp" : "MWheelDown");
      r.setInverted(row, false);
      r.place(row + 1, lexicon(upFirst ? "MWheelDown" : "MWheelUp"), upFirst ? "MWheelDown" : "MWheelUp");
    } else {
      r.placeDevice(row, true, axis);
      r.setInverted(row, false);
      r.placeDevice(row + 1, true, axis);
    }
    return true;
  }
  for (bool mouse : {true, false}) {
    const char* pattern = mouse ? "ControlMap.addButtonsToAxisMapping c_PI%s IDFMouse %s %s"
                                : "ControlMap.addButtonsToAxisMapping c_PI%s IDFGameController_0 %s %s";
    if (r.match(pattern) == Scan::Matched) {
      const int row = r.findRow("c_PI", r.word(0));
      if (row < 0) return false;
      r.placeDevice(row, mouse, r.word(1));
      r.placeDevice(row + 1, mouse, r.word(2));
      return true;
    }
  }
  if (r.match("ControlMap.addAxisToAxisMapping c_PI%s IDFGameController_0 %s %d") == Scan::Matched) {
    const int row = r.findRow("c_PI", r.word(0));
    if (row < 0) return false;
    const std::string& axis = r.word(1);
    const std::string binding = "Joystick_" + axis;
    const int inverted = r.number() != 0 ? 1 : 0;
    // Axes 1 and 2 show their directions the other way round; the flags come
    // back as written on every axis, so a save after a load writes the same value.
    const bool swapped = axis == "IDAxis_1" || axis == "IDAxis_2";
    const int firstSelector = swapped ? c_selectorMinus - inverted : c_selectorPlus + inverted;
    const int secondSelector = swapped ? c_selectorPlus + inverted : c_selectorMinus - inverted;
    r.place(row, getInputDisplayName(axis, firstSelector), binding);
    r.setInverted(row, inverted != 0);
    r.setInverted(row + 1, inverted == 0);
    r.place(row + 1, getInputDisplayName(axis, secondSelector), binding);
    return true;
  }
  if (r.match("ControlMap.addKeyAndButtonToAxisMapping c_PI%s IDFKeyboard %s %s %s") == Scan::Matched) {
    const int row = r.findRow("c_PI", r.word(0));
    if (row < 0) return false;
    r.placeKey(row, r.word(1));
    r.placeDevice(row + 1, r.word(2) == "IDFMouse", r.word(3));
    return true;
  }
  if (r.match("ControlMap.addButtonAndKeyToAxisMapping c_PI%s %s %s IDFKeyboard %s") == Scan::Matched) {
    const int row = r.findRow("c_PI", r.word(0));
    if (row < 0) return false;
    r.placeDevice(row, r.word(1) == "IDFMouse", r.word(2));
    r.placeKey(row + 1, r.word(3));
    return true;
  }
  return false;
}

}  // namespace

bool readControlMapLine(const std::string& line, int count, const DefaultInputRow* table, bool gameInputs,
                        IControlRows& rows) {
  rows.setAlternateColumn(isAlternateLine(line));
  LineReader reader(line, table ? count : 0, table, rows);
  const bool placed = gameInputs ? readGameInputLine(reader, table ? count : 0, table) : readPlayerInputLine(reader, table ? count : 0, table);
  if (reader.tooLong()) {
    ORKA_LOG(tes2::DTError) << "Control map line skipped: a field is longer than " << c_fieldLimit
                            << " characters";
  }
  return placed;
}

}  // namespace orka::menus
