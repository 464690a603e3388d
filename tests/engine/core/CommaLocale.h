#pragma once
// A process locale with a decimal comma for the scope of a test, so that
// formatting which must keep the C locale's point can be shown to do so.
// active() is false when none is installed (scripts/deps.sh generates de_DE).

#include <clocale>
#include <string>

namespace orka::test {

class CommaLocale {
 public:
  CommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    m_previous = current != nullptr ? current : "C";
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') {
        m_active = true;
        return;
      }
    }
    std::setlocale(LC_ALL, m_previous.c_str());
  }
  ~CommaLocale() { restore(); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool active() const { return m_active; }
  // Back to the locale before the scope, early (checks then run in it).
  void restore() {
    if (m_active) std::setlocale(LC_ALL, m_previous.c_str());
    m_active = false;
  }

 private:
  std::string m_previous;
  bool m_active = false;
};

}  // namespace orka::test
