#pragma once
// Menu files: object records in reference fields, named objects in files of
// their own ("GlyxFile 2.0" with a string table, or the older form without).
//
// Object record: Ulong size (from its own first byte to the end of the body),
// object name (registry path or empty, at most 127 characters), class name
// (full name or empty, at most 63), then the body when the class name is set.
// Name texts are table indexes (Ushort) in a "GlyxFile 2.0" body and static
// strings (byte count, bytes) in the old form.
#include "glyx/FieldVisitor.h"

namespace orka::glyx {

class ClassInfo;

constexpr int c_maxObjectName = 127;
constexpr int c_maxClassName = 63;

// Reads one record into field; a class that does not fit `expected` is refused.
bool readRecord(System& system, Object** field, IStream& stream, ClassInfo* expected = nullptr);
bool writeRecord(System& system, Object** field, OStream& stream);
// The registered object at name, else the file of that name.
bool openNamed(System& system, Object** field, const char* name, ClassInfo* expected = nullptr);
// Writes a registered object that is saved by name to the file of its path.
bool saveNamed(System& system, Object** field);

}  // namespace orka::glyx
