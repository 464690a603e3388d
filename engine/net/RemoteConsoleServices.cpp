#include "engine/net/RemoteConsoleServices.h"

#include "engine/io/OldConsole.h"

namespace orka::tes2::net {
namespace {

void splitLines(const std::string& text, std::vector<std::string>& out) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

bool ConsoleMessageService::receive(const std::vector<std::string>& lines) {
  std::vector<std::string> dropped;
  return request(lines, dropped);
}

bool ConsoleMessageService::request(const std::vector<std::string>& lines, std::vector<std::string>& out) {
  if (!m_console) return false;
  std::vector<std::string> outputs;
  m_console->executeLines(lines, outputs, false, false, false);
  for (const std::string& output : outputs) splitLines(output, out);
  return true;
}

std::vector<std::string> ConsoleMessageService::commandNames(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    const std::vector<std::string> words = io::OldConsole::commandWords(line + "\n");
    names.insert(names.end(), words.begin(), words.end());
  }
  return names;
}

std::vector<std::string> ConsoleRunService::commandNames(const std::vector<std::string>& lines) {
  constexpr char c_enter = 13;
  if (!m_console || lines.empty() || lines.front().empty() || lines.front()[0] != c_enter) return {};
  return io::OldConsole::commandWords(m_console->getEditLine() + "\n");
}

bool ConsoleRunService::request(const std::vector<std::string>& lines, std::vector<std::string>& out) {
  if (!m_console || lines.empty() || lines.front().empty()) return false;
  std::string reply;
  std::vector<std::string> newLines;
  m_console->processKey(static_cast<unsigned char>(lines.front()[0]), reply, newLines);
  out.push_back(reply);
  out.insert(out.end(), newLines.begin(), newLines.end());
  return true;
}

bool ConsoleInfoService::collect(std::vector<std::string>& out) {
  out.insert(out.end(), queue.begin(), queue.end());
  return true;
}

bool ConsoleInfoService::update() {
  queue.clear();
  return true;
}

bool LogService::request(const std::vector<std::string>&, std::vector<std::string>& out) {
  std::lock_guard<std::mutex> guard(m_lock);
  out.insert(out.end(), m_queue.begin(), m_queue.end());
  m_queue.clear();
  return true;
}

void LogService::add(const std::string& line) {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_queue.size() >= c_maxLines) m_queue.erase(m_queue.begin());
  m_queue.push_back(line);
}

}  // namespace orka::tes2::net
