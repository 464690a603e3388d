#pragma once
// A process-wide link from a library to what the program installs for it: a
// service object or a function. Each link has a name and stands in one list,
// so a running program can say which of its links are installed. Reading one
// costs what reading a plain pointer does; the list is walked only on request.
//
// Define hooks at namespace scope only: the list keeps their addresses, and a
// hook's value is never touched by its constructor, so an installation made by
// another file's static initialisation before the hook's own stands. Hooks
// have no virtual functions, so reading one before its constructor ran (from
// another file's static initialisation) reads the value and nothing else.
#include <string>
#include <type_traits>
#include <vector>

namespace orka::tes2 {

class HookBase {
 public:
  HookBase(const HookBase&) = delete;
  HookBase& operator=(const HookBase&) = delete;

  const char* name() const { return m_name; }
  bool installed() const { return m_installed(this); }

 protected:
  using InstalledTest = bool (*)(const HookBase* hook);
  HookBase(const char* name, InstalledTest installed);
  ~HookBase();

 private:
  const char* m_name;
  InstalledTest m_installed;
};

template <class T>
class Hook final : public HookBase {
  static_assert(std::is_pointer_v<T>, "a hook holds a pointer to an object or a function");

 public:
  // Names are the variable's own, so a listed name finds its code.
  explicit Hook(const char* name) : HookBase(name, &isSet) {}
  // A hook that starts out installed with a default the program may replace.
  Hook(const char* name, T initial) : HookBase(name, &isSet) { m_value = initial; }

  T get() const { return m_value; }
  operator T() const { return m_value; }
  T operator->() const { return m_value; }
  // The stored pointer itself, for the module tables that fill singletons in place.
  T* slot() { return &m_value; }
  Hook& operator=(T value) {
    m_value = value;
    return *this;
  }

 private:
  static bool isSet(const HookBase* hook) { return static_cast<const Hook*>(hook)->m_value != nullptr; }

  T m_value;  // zero before any initialisation: hooks live at namespace scope
};

struct HookState {
  std::string name;
  bool installed = false;
};

// Every hook linked into the process, by name.
std::vector<HookState> listHooks();
// One line per hook, "<name> installed" or "<name> unset", by name.
std::string hookReport();

}  // namespace orka::tes2
