#include "glyx/MenuFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "glyx/IStream.h"
#include "glyx/OStream.h"
#include "glyx/Release.h"
#include "glyx/System.h"

namespace orka::glyx {
namespace {

// Objects a field may hold: those of the field's class or one derived from it.
bool fits(System& system, const ClassInfo* cls, const ClassInfo* expected) {
  if (isDerivedFrom(cls, expected)) return true;
  system.log("Glyx: Error: Loading: Class '%s' does not fit a field of class '%s'", cls->getFullName(),
             expected->getFullName());
  return false;
}

// Restores the enclosing record's end when a nested read leaves.
class RecordScope {
 public:
  RecordScope(IStream& stream, int end) : m_stream(stream), m_saved(stream.recordEnd) { stream.recordEnd = end; }
  ~RecordScope() { m_stream.recordEnd = m_saved; }
  RecordScope(const RecordScope&) = delete;
  RecordScope& operator=(const RecordScope&) = delete;

 private:
  IStream& m_stream;
  int m_saved;
};

bool readRoot(System& system, Object** field, IStream& stream, const char* fileName, ClassInfo* expected) {
  char className[c_maxClassName + 1];
  if (!stream.readStaticString(system, className, sizeof className, "Class name")) {
    system.log("Glyx: Error: Reading from istream \"%s\"", fileName);
    return false;
  }
  ClassInfo* cls = findClass(className);
  if (!cls) {
    system.log("Glyx: Error: Class '%s' not found", className);
    return false;
  }
  if (!isDerivedFrom(cls, &Object::staticClassInfo())) {
    system.log("Glyx: Error: Loading class '%s' need to be inherited from object", className);
    return false;
  }
  if (!fits(system, cls, expected)) return false;
  system.log("Glyx: Loading: %s", fileName);
  auto* object = static_cast<Object*>(cls->createInstance());
  *field = object;
  cls->addInstance();
  system.placeObject(object, fileName);
  if (!object->read(system, stream)) {
    system.log("Glyx: Error: Reading from istream \"%s(%s)\"", className, fileName);
    return false;
  }
  return true;
}

bool readNamedFile(System& system, Object** field, const char* name, ClassInfo* expected);

}  // namespace

bool readRecord(System& system, Object** field, IStream& stream, ClassInfo* expected) {
  releaseReference(system, field);
  DepthGuard depth(system);
  if (!depth) return false;
  int start = stream.tell();
  uint32_t size;
  char objectName[c_maxObjectName + 1], className[c_maxClassName + 1];
  if (!stream.visitUlong(&size, "Size") ||
      !stream.readStaticString(system, objectName, sizeof objectName, "Object name") ||
      !stream.readStaticString(system, className, sizeof className, "Class name"))
    return false;
  // The record must hold its own header, stay inside the record around it and
  // end before the stream does.
  int64_t header = stream.tell() - start;
  int64_t end = static_cast<int64_t>(start) + size;
  // A cache replay has no room limit, so the end must also stay a position a stream can hold.
  if (size < header || end > INT32_MAX || (stream.recordEnd >= 0 && end > stream.recordEnd) ||
      static_cast<int64_t>(size) - header > stream.recordRoom())
    return false;
  RecordScope scope(stream, static_cast<int>(end));
  if (!expected) expected = &Object::staticClassInfo();

  if (objectName[0]) {
    if (Object* found = system.find(objectName)) {
      if (fits(system, found->getClassInfo(), expected)) *field = found;
    } else if (className[0]) {
      ClassInfo* cls = findClass(className);
      if (!cls || !isDerivedFrom(cls, &Object::staticClassInfo())) {
        system.log("Glyx: Error: Loading: Unknown class: %s", className);
      } else if (fits(system, cls, expected)) {
        auto* object = static_cast<Object*>(cls->createInstance());
        system.placeObject(object, objectName);
        *field = object;
        if (!object->read(system, stream)) system.log("Glyx: Error reading from istream \"%s\"", className);
        cls->addInstance();
      }
      if (stream.tell() != end) system.log("Glyx: Warning: reading differs from saved file \"%s\"", className);
    } else {
      openNamed(system, field, objectName, expected);
    }
  } else if (className[0]) {
    ClassInfo* cls = findClass(className);
    if (!cls) {
      system.log("Glyx: Error: Loading: Unknown class: %s", className);
    } else if (isDerivedFrom(cls, &Object::staticClassInfo()) && fits(system, cls, expected)) {
      if (createInto(system, field, cls)) {
        if (!(*field)->read(system, stream)) {
          system.log("Glyx: Error: Reading from istream \"%s\"", className);
          return false;
        }
      }
      if (stream.tell() != end) system.log("Glyx: Warning: Reading differs from saved file \"%s\"", className);
    }
  }
  stream.skip(static_cast<int>(end - stream.tell()));
  return true;
}

bool writeRecord(System& system, Object** field, OStream& stream) {
  DepthGuard depth(system);
  if (!depth) return false;
  int start = stream.tell();
  uint32_t size = 0;
  if (!stream.visitUlong(&size, "Size")) return false;
  Object* object = *field;
  if (!object) {
    if (!stream.writeStaticString(system, nullptr, "Object name") ||
        !stream.writeStaticString(system, nullptr, "Class name"))
      return false;
  } else {
    std::string path = system.getPath(object);
    const char* className = object->getClassInfo()->getFullName();
    // Names the reader would refuse are not written.
    if (path.size() > c_maxObjectName || std::strlen(className) > c_maxClassName ||
        !stream.writeStaticString(system, path.c_str(), "Object name")) {
      system.log("Glyx: Error: Writing to ostream \"%s\"", className);
      return false;
    }
    if (!path.empty() && object->isSavedByName()) {
      if (!stream.writeStaticString(system, nullptr, "Class name")) return false;
    } else if (!stream.writeStaticString(system, className, "Class name") || !object->write(system, stream)) {
      system.log("Glyx: Error: Writing to ostream \"%s\"", className);
      return false;
    }
  }
  int end = stream.tell();
  size = static_cast<uint32_t>(end - start);
  return stream.seek(start) && stream.visitUlong(&size, "Size") && stream.seek(end);
}

bool openNamed(System& system, Object** field, const char* name, ClassInfo* expected) {
  releaseReference(system, field);
  if (!expected) expected = &Object::staticClassInfo();
  if (Object* found = system.find(name)) {
    if (!fits(system, found->getClassInfo(), expected)) return false;
    *field = found;
    return true;
  }
  DepthGuard depth(system);
  if (!depth) return false;
  // A file whose root could not be registered would otherwise open itself again and again.
  auto& reading = system.filesBeingRead();
  if (std::find(reading.begin(), reading.end(), name) != reading.end()) {
    system.log("Glyx: Error: Loading: \"%s\" refers to itself", name);
    return false;
  }
  reading.emplace_back(name);
  bool result = readNamedFile(system, field, name, expected);
  reading.pop_back();
  return result;
}

namespace {

bool readNamedFile(System& system, Object** field, const char* name, ClassInfo* expected) {
  IStream* file = system.openStream(name);
  if (!file) {
    system.log("Glyx: Error: Unable to open istream \"%s\"", name);
    return false;
  }
  auto* classStream = new ClassIStream(file, true);
  if (classStream->readHeader(system)) {
    bool result = readRoot(system, field, *classStream, name, expected);
    classStream->deleteObject();
    return result;
  }
  if (classStream->versionRead() != "GlyxFile 2.0")
    system.log("Glyx: Error: Wrong file version(%s)", classStream->versionRead().c_str());
  else
    system.log("Glyx: Error: Reading from istream \"%s\"", name);
  classStream->deleteObject();
  system.log("Glyx: Info: Trying old format \"%s\"", name);
  file = system.openStream(name);
  if (!file) {
    system.log("Glyx: Error: Unable to open istream \"%s\"", name);
    return false;
  }
  bool result = readRoot(system, field, *file, name, expected);
  system.closeFile(file);
  return result;
}

}  // namespace

bool saveNamed(System& system, Object** field) {
  Object* object = *field;
  if (!object || !object->isSavedByName() || !object->getName()) return true;
  std::string path = system.getPath(object);
  if (path.empty()) path = object->getName();
  OStream* destination = system.createFile(path.c_str());
  if (!destination) {
    system.log("Glyx: Error: Creating ostream \"%s\"", path.c_str());
    return false;
  }
  auto* out = new ClassOStream(destination);
  const char* className = object->getClassInfo()->getFullName();
  bool result = std::strlen(className) <= c_maxClassName && out->writeStaticString(system, className, "Class name") &&
                object->write(system, *out) && out->finish(system);
  if (!result) system.log("Glyx: Error: Writing to stream \"%s\"", path.c_str());
  out->deleteObject();
  return result;
}

}  // namespace orka::glyx
