#pragma once
// Makes a folder the working folder for the scope (the program finds its mod
// and writes its log relative to it).
#include <filesystem>
#include <string>

namespace orka::ks {

class InFolder {
 public:
  explicit InFolder(const std::string& folder) : m_old(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(m_old); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path m_old;
};

}  // namespace orka::ks
