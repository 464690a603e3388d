#pragma once
// The rule of the AI's single-instance services: the interface's constructor
// makes the object its global and the destructor clears the global again, so
// users test the global for null and never own the object. An interface may
// instead keep the first object made while it lives.
namespace orka::ks::ai {

// Base of an interface T with one registered instance; T passes `this`.
template <class T>
class AISingleInstance {
 public:
  static T* instance() { return s_instance; }

 protected:
  enum class Registration { Latest, First };
  explicit AISingleInstance(T* self, Registration registration = Registration::Latest) : m_self(self) {
    if (registration == Registration::Latest || !s_instance) s_instance = self;
  }
  // Only the registered object clears the global: a replaced instance that
  // dies later must not hide its successor.
  ~AISingleInstance() {
    if (s_instance == m_self) s_instance = nullptr;
  }
  AISingleInstance(const AISingleInstance&) = delete;
  AISingleInstance& operator=(const AISingleInstance&) = delete;

 private:
  T* m_self;
  static inline T* s_instance = nullptr;
};

}  // namespace orka::ks::ai
