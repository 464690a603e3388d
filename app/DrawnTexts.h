#pragma once
// The texts the menu host draws, each written once to a file as it is first
// drawn: one UTF-8 line a text (a wrapped text, a line of it). The program
// installs it at the menu host's start when KESTAL_DRAWN_TEXTS names the file,
// so that a run can be checked for texts that never reached the lexicon.
// Main thread only (the menu host paints there).
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>

#include "glyx/Paint.h"

namespace orka::ks {

class DrawnTextRecorder final : public glyx::GlyphWatcher {
 public:
  // Null when the variable is unset or empty or the file cannot be written.
  static std::unique_ptr<DrawnTextRecorder> fromEnvironment();
  // Writes to the file (made anew); ok() tells whether it could be opened.
  explicit DrawnTextRecorder(const std::string& file);
  // The text under way is written too.
  ~DrawnTextRecorder() override;
  DrawnTextRecorder(const DrawnTextRecorder&) = delete;
  DrawnTextRecorder& operator=(const DrawnTextRecorder&) = delete;

  bool ok() const { return m_file != nullptr; }
  void glyphDrawn(int character, glyx::FontHandle font, int index, const glyx::QuadRecord& record) override;

  // More distinct texts than this (a counter drawn for hours) are not kept.
  static constexpr size_t c_maxTexts = 50000;

 private:
  void finishText();

  std::FILE* m_file = nullptr;
  std::u16string m_text;
  glyx::FontHandle m_font = nullptr;
  int m_lastIndex = -1;
  int m_lastCharacter = 0;
  float m_lineTop = 0;
  std::unordered_set<std::u16string> m_written;
};

}  // namespace orka::ks
