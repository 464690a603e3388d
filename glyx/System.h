#pragma once
// One running GUI: the node tree shown, the registry of named objects, the
// pointer, the input queue and its own node state. Drawing, files, fonts,
// pictures and sounds are left to a subclass bound to the engine.
#include <functional>
#include <string>
#include <vector>

#include "glyx/Node.h"
#include "glyx/Object.h"
#include "glyx/Paint.h"

namespace orka::glyx {

class Pointer;
class Style;
class Registry;
class InputQueue;

struct Point {
  float x = 0, y = 0;
};
struct Size {
  float width = 0, height = 0;
};

class System : public Object {
  ORKA_GLYX_CLASS(System)
 public:
  System() : System(0, 0) {}
  System(float width, float height);
  ~System() override;
  bool describeState(System& system, FieldVisitor& visitor) override;

  virtual bool init();
  virtual bool shutdown();
  virtual void setSize(float width, float height);
  virtual bool update(float timeStep);
  virtual bool paint();
  virtual bool setPointerPosition(float x, float y);
  virtual OStream* getLogStream() { return nullptr; }
  virtual IStream* openFile(const char*) { return nullptr; }
  virtual OStream* createFile(const char*) { return nullptr; }
  virtual void closeFile(IStream* stream);
  virtual void closeFile(OStream* stream);
  virtual bool clampPointer(float*, float*) { return true; }
  // The class of the pointer object init creates.
  virtual ClassInfo* getPointerClass() const;
  virtual bool drawGlyph(int, FontHandle, QuadRecord&) { return false; }
  virtual bool getGlyphMetrics(int, FontHandle, GlyphMetrics&) { return false; }
  virtual float getKerning(int, int, FontHandle) { return 0; }
  virtual float getFontHeight(FontHandle) { return 0; }
  virtual FontHandle loadFont(const char*) { return nullptr; }
  virtual const char* getFontName(FontHandle) { return nullptr; }
  virtual bool drawPicture(PictureHandle, QuadRecord&) { return false; }
  virtual PictureHandle loadPicture(const char*) { return nullptr; }
  virtual const char* getPictureName(PictureHandle) { return nullptr; }
  virtual float getPictureWidth(PictureHandle) { return 0; }
  virtual float getPictureHeight(PictureHandle) { return 0; }
  virtual bool playSound(SoundHandle, float) { return false; }
  virtual SoundHandle loadSound(const char*) { return nullptr; }
  virtual const char* getSoundName(SoundHandle) { return nullptr; }
  virtual void beginPaint() {}
  virtual void endPaint() {}
  virtual bool preUpdate(float) { return true; }
  virtual bool postUpdate(float) { return true; }
  virtual void onResize(Size, Size) {}
  // The scale of a ".dif" font (styles snap its glyphs to screen pixels).
  virtual float getFontScale(FontHandle) { return 1; }

  // ---- registry ----
  // Registers a named object in the directory at path (none or "": the root).
  Object* registerObject(Object* object, const char* path);
  Object* add(Object* object, const char* path) { return registerObject(object, path); }
  Object* find(const char* path);
  // Names an object as the last segment of path inside its directory.
  bool placeObject(Object* object, const char* path);
  // The whole path of a registered object; "" when it is not registered.
  std::string getPath(Object* object);
  bool removeObject(Object* object);
  // The entries of one directory in order: directories (object none), then objects.
  void forEachEntry(const char* directory, const std::function<void(const char* name, Object* object)>& visit);
  // Every registered object in tree order.
  void forEachObject(const std::function<void(Object*)>& visit);

  // ---- loading and saving ----
  bool load(const char* name, const char* cacheName = nullptr);
  IStream* openStream(const char* name);
  bool saveNamedObjects();

  // ---- input ----
  bool buttonPress(int button, int inputIndex, int repeatCount);
  bool buttonRelease(int button, int inputIndex);
  bool unicodePress(int character, int inputIndex, int repeatCount);
  bool unicodeRelease(int character, int inputIndex);
  void queueInput(int kind, int inputIndex, float value, float repeatCount, int reserved);
  void lockPointer() { ++m_lockCount; }
  void unlockPointer() { --m_lockCount; }

  int getLockCount() const { return m_lockCount; }
  Style* getDefaultStyle() const { return m_defaultStyle; }
  Area& getArea() { return m_area; }
  NodeState& getOwnState() { return m_ownState; }
  Point getPointerPosition() const { return m_pointerAt; }
  Point getPreviousPointerPosition() const { return m_pointerBefore; }
  void setCurrentPointerPosition(Point at) { m_pointerAt = at; }
  void setPreviousPointerPosition(Point at) { m_pointerBefore = at; }
  Node* getRoot() const { return m_root; }
  Node** getRootLink() { return &m_root; }
  Pointer* getPointer() const { return m_pointer; }

  // Formats one line (cut to stay below 1024 characters) and writes it with CR LF.
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Nesting of records, named files and walks along node links; beyond it a
  // read or a walk fails instead of exhausting the stack.
  static constexpr int c_maxDepth = 4096;
  bool enterNested();
  // Names of the menu files being read, outermost first.
  std::vector<std::string>& filesBeingRead() { return m_reading; }
  void leaveNested() {
    if (--m_depth == 0) m_depthReported = false;
  }

 private:
  bool deliverInput();

  Area m_area;
  Node* m_root = nullptr;
  Pointer* m_pointer = nullptr;
  Style* m_defaultStyle = nullptr;
  NodeState m_ownState;
  int m_lockCount = 0;
  Registry* m_registry = nullptr;
  Point m_pointerAt, m_pointerBefore;
  InputQueue* m_queue = nullptr;
  IStream* m_cacheReader = nullptr;
  OStream* m_cacheWriter = nullptr;
  std::vector<std::string> m_reading;
  int m_depth = 0;
  bool m_depthReported = false;
};

// Counts one level of nesting for as long as it lives.
class DepthGuard {
 public:
  explicit DepthGuard(System& system) : m_system(system), m_ok(system.enterNested()) {}
  ~DepthGuard() { m_system.leaveNested(); }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  explicit operator bool() const { return m_ok; }

 private:
  System& m_system;
  bool m_ok;
};

}  // namespace orka::glyx
