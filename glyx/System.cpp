#include "glyx/System.h"

#include <cstdarg>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "glyx/Event.h"
#include "glyx/IStream.h"
#include "glyx/MenuFile.h"
#include "glyx/OStream.h"
#include "glyx/Registry.h"
#include "glyx/Release.h"
#include "glyx/Style.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(System, Object)

// A FIFO of event records that reuses delivered ones.
class InputQueue {
 public:
  explicit InputQueue(int reserve) {
    for (int i = 0; i < reserve; ++i) m_free.push_back(new Item);
  }
  ~InputQueue() {
    for (Item* item : m_free) delete item;
    for (Item* at = m_head; at;) {
      Item* next = at->next;
      delete at;
      at = next;
    }
  }
  void push(const EventRecord& event) {
    Item* item;
    if (m_free.empty()) {
      item = new Item;
    } else {
      item = m_free.back();
      m_free.pop_back();
    }
    item->event = event;
    item->next = nullptr;
    (m_tail ? m_tail->next : m_head) = item;
    m_tail = item;
    ++m_count;
  }
  bool pop(EventRecord& event) {
    if (!m_head) return false;
    Item* item = m_head;
    m_head = item->next;
    if (!m_head) m_tail = nullptr;
    event = item->event;
    m_free.push_back(item);
    --m_count;
    return true;
  }
  int count() const { return m_count; }

 private:
  struct Item {
    EventRecord event;
    Item* next = nullptr;
  };
  Item* m_head = nullptr;
  Item* m_tail = nullptr;
  std::vector<Item*> m_free;
  int m_count = 0;
};

System::System(float width, float height) {
  m_area = {-width / 2, -height / 2, width, height, 0};
  m_ownState.setTarget(2, true);
  m_ownState.current = 2;
}

System::~System() {
  if (m_registry) System::shutdown();
}

bool System::describeState(System& system, FieldVisitor& visitor) {
  if (!describe(system, visitor) || !visitor.visitInt(&m_lockCount, "Lock count")) return false;
  Object* pointer = m_pointer;
  bool visited = visitor.visitObject(system, &pointer, "Pointer", &Pointer::staticClassInfo());
  m_pointer = static_cast<Pointer*>(pointer);
  return visited && visitor.visitNode(system, &m_root, "Start node");
}

ClassInfo* System::getPointerClass() const { return &Pointer::staticClassInfo(); }

bool System::init() {
  if (!m_registry) m_registry = new Registry();
  m_defaultStyle = new Style("System", nullptr);
  if (!registerObject(m_defaultStyle, nullptr)) {
    delete m_defaultStyle;
    m_defaultStyle = nullptr;
  }
  if (!m_queue) m_queue = new InputQueue(11);
  Object* pointer = nullptr;
  createInto(*this, &pointer, getPointerClass());
  m_pointer = static_cast<Pointer*>(pointer);
  return true;
}

bool System::shutdown() {
  Object* pointer = m_pointer;
  m_pointer = nullptr;
  releaseReference(*this, &pointer);
  Object* root = m_root;
  m_root = nullptr;
  releaseReference(*this, &root);
  if (m_registry) {
    std::vector<Object*> objects;
    m_registry->forEachObject([&objects](Object* object) { objects.push_back(object); });
    ReleaseVisitor deep(true);
    for (Object* object : objects) deep.releaseOwned(*this, object);
    // An object registered twice is still disposed of once.
    std::unordered_set<Object*> disposed;
    for (Object* object : objects)
      if (disposed.insert(object).second) disposeObject(object);
    delete m_registry;
    m_registry = nullptr;
  }
  delete m_queue;
  m_queue = nullptr;
  m_defaultStyle = nullptr;
  return true;
}

void System::setSize(float width, float height) {
  Size old{m_area.width, m_area.height};
  m_area = {-width / 2, -height / 2, width, height, 0};
  onResize(old, {width, height});
}

bool System::update(float timeStep) {
  if (!preUpdate(timeStep)) return false;
  m_ownState.advance(*this, nullptr, m_area, timeStep, true, true);
  if (m_root && !m_root->updateChain(*this, m_ownState, m_area, timeStep)) return false;
  if (!deliverInput()) return false;
  if (m_pointer && !m_pointer->update(*this, timeStep)) return false;
  return postUpdate(timeStep);
}

bool System::deliverInput() {
  if (!m_queue) return true;
  // Records that handlers queue now wait for the next frame.
  for (int pending = m_queue->count(); pending > 0; --pending) {
    EventRecord event;
    if (!m_queue->pop(event)) break;
    auto value = static_cast<int>(event.value);
    switch (event.kind) {
      case ButtonPress:
        if (event.repeatCount == 1 && value == Select && m_lockCount == 0)
          runPressStep(*this, &m_root, m_area, m_ownState);
        deliverButtonPress(*this, &m_root, m_area, m_ownState, value, event.inputIndex, event.repeatCount);
        break;
      case ButtonRelease:
        deliverRelease(*this, &m_root, m_area, m_ownState, ButtonRelease, value, event.inputIndex);
        if (value == Select) runReleaseStep(*this, &m_root, m_area, m_ownState);
        break;
      case UnicodePress:
        deliverUnicodePress(*this, &m_root, m_area, m_ownState, value, event.inputIndex, event.repeatCount);
        break;
      case UnicodeRelease:
        deliverRelease(*this, &m_root, m_area, m_ownState, UnicodeRelease, value, event.inputIndex);
        break;
      default:
        break;
    }
    if (m_root) m_root->updateChain(*this, m_ownState, m_area, 0);
  }
  return true;
}

bool System::paint() {
  beginPaint();
  if (m_root) {
    PaintState root;
    m_root->paintChain(*this, m_ownState, m_area, nullptr, root);
  }
  bool result = m_pointer ? m_pointer->paint(*this) : true;
  endPaint();
  return result;
}

bool System::setPointerPosition(float x, float y) { return m_pointer ? m_pointer->setPosition(*this, x, y) : true; }

void System::closeFile(IStream* stream) {
  if (stream) stream->deleteObject();
}

void System::closeFile(OStream* stream) {
  if (stream) stream->deleteObject();
}

// ---- registry ----

Object* System::registerObject(Object* object, const char* path) {
  if (!object) {
    log("Glyx: Error: Cannot register null pointers");
    return nullptr;
  }
  const char* name = object->getName();
  if (!name) {
    log("Glyx: Error: Cannot register objects without name");
    return nullptr;
  }
  if (!object->onCreate(*this)) {
    log("Glyx: Error: register onCreate returned false (%s %s)", name, path ? path : "");
    return nullptr;
  }
  if (!m_registry || !m_registry->add(object, path)) {
    log("Glyx: Error: Adding named object to nodetree (%s %s)", name, path ? path : "");
    return nullptr;
  }
  object->getClassInfo()->addInstance();
  return object;
}

Object* System::find(const char* path) { return m_registry ? m_registry->find(path) : nullptr; }

bool System::placeObject(Object* object, const char* path) { return m_registry && m_registry->place(object, path); }

std::string System::getPath(Object* object) { return m_registry ? m_registry->pathOf(object) : std::string(); }

bool System::removeObject(Object* object) { return m_registry && m_registry->remove(object); }

void System::forEachEntry(const char* directory, const std::function<void(const char*, Object*)>& visit) {
  if (m_registry) m_registry->forEachEntry(directory, visit);
}

void System::forEachObject(const std::function<void(Object*)>& visit) {
  if (m_registry) m_registry->forEachObject(visit);
}

// ---- loading and saving ----

bool System::load(const char* name, const char* cacheName) {
  if (cacheName) {
    m_cacheReader = openFile(cacheName);
    if (m_cacheReader) {
      log("Glyx: Using cache file '%s' for loading", cacheName);
    } else {
      m_cacheWriter = createFile(cacheName);
      if (m_cacheWriter) log("Glyx: Creating cache file '%s'", cacheName);
      else log("Glyx: Cannot create cache file '%s', using standard reading", cacheName);
    }
  }
  Object* object = nullptr;
  bool result = openNamed(*this, &object, name);
  if (!m_root && result && object && isDerivedFrom(object->getClassInfo(), &Node::staticClassInfo())) {
    m_root = static_cast<Node*>(object);
    for (EventType kind : {PreWaitShow, PreShow, PostShow}) {
      EventRecord event;
      event.kind = kind;
      sendTreeEvent(*this, &m_root, m_area, m_ownState, event);
    }
  }
  // What is neither the root nor registered has no other owner.
  if (object && object != m_root && getPath(object).empty()) releaseReference(*this, &object);
  if (!update(0)) result = false;
  closeFile(m_cacheReader);
  closeFile(m_cacheWriter);
  m_cacheReader = nullptr;
  m_cacheWriter = nullptr;
  return result;
}

IStream* System::openStream(const char* name) {
  if (m_cacheWriter) {
    IStream* file = openFile(name);
    return file ? new RecordingLayer(file, m_cacheWriter) : nullptr;
  }
  if (m_cacheReader) return new ReplayingLayer(m_cacheReader);
  return openFile(name);
}

bool System::saveNamedObjects() {
  std::vector<Object*> objects;
  forEachObject([&objects](Object* object) { objects.push_back(object); });
  bool result = true;
  for (Object* object : objects) {
    if (!object->isSavedByName() || !object->getName()) continue;
    Object* slot = object;
    if (!saveNamed(*this, &slot)) result = false;
  }
  return result;
}

// ---- input ----

bool System::buttonPress(int button, int inputIndex, int repeatCount) {
  return m_pointer ? m_pointer->buttonPress(*this, button, inputIndex, repeatCount) : true;
}

bool System::buttonRelease(int button, int inputIndex) {
  return m_pointer ? m_pointer->buttonRelease(*this, button, inputIndex) : true;
}

bool System::unicodePress(int character, int inputIndex, int repeatCount) {
  return m_pointer ? m_pointer->unicodePress(*this, character, inputIndex, repeatCount) : true;
}

bool System::unicodeRelease(int character, int inputIndex) {
  return m_pointer ? m_pointer->unicodeRelease(*this, character, inputIndex) : true;
}

void System::queueInput(int kind, int inputIndex, float value, float repeatCount, int reserved) {
  if (!m_queue) m_queue = new InputQueue(11);
  EventRecord event;
  event.kind = kind;
  event.inputIndex = inputIndex;
  event.value = value;
  event.repeatCount = repeatCount;
  event.reserved = reserved;
  m_queue->push(event);
}

void System::log(const char* format, ...) {
  OStream* out = getLogStream();
  if (!out) return;
  char line[1024];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(line, sizeof line - 2, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  if (length > static_cast<int>(sizeof line) - 3) length = sizeof line - 3;
  line[length++] = '\r';
  line[length++] = '\n';
  out->write(line, length);
}

bool System::enterNested() {
  if (++m_depth <= c_maxDepth) return true;
  if (!m_depthReported) {
    m_depthReported = true;
    log("Glyx: Error: Nested deeper than %d levels", c_maxDepth);
  }
  return false;
}

}  // namespace orka::glyx
