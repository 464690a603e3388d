#pragma once
// What the patch check needs of the menu (its patch page and its end), and
// the process services of the updater's start that tests replace.
#include <cstdint>
#include <functional>
#include <string>

namespace orka::ks {

class IPatchMenu {
 public:
  virtual ~IPatchMenu() = default;
  // The patch page that asked is told that no patch is available.
  virtual void patchNotAvailable() = 0;
  // Saves the internet server list to the profile and asks the menu to end.
  virtual void exit() = 0;
};

struct UpdaterServices {
  // The folder the updater "Quillop" is looked for in, ending in '/'; the
  // program's own folder when empty.
  std::string programFolder;
  std::function<void(int milliseconds)> sleep;
  std::function<void(int code)> exitProcess;
};
// The program's; tests set their own and reset it to {} afterwards.
UpdaterServices& updaterServices();

// The patch service's product and distribution ids for this program.
inline constexpr int32_t c_patchProductId = 10075;
inline constexpr int32_t c_patchDistributionId = 690;

}  // namespace orka::ks
