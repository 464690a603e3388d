#pragma once
// The visit operations that `describe` calls, one per kind of persistent field.
// Readers, writers, the release walk and inspectors implement them.
#include <cstdint>

namespace orka::glyx {

class System;
class ClassInfo;
class Object;
class Event;
class Action;
class Data;
class Effect;
class Function;
class Node;
class Style;
class Tree;
class IStream;
class OStream;

// Renderer handles are opaque here: they travel in files by name.
using PictureHandle = void*;
using FontHandle = void*;
using SoundHandle = void*;

// A list field reads, writes and releases its own items.
class ListField {
 public:
  virtual ~ListField() = default;
  virtual bool read(System& system, IStream& in) = 0;
  virtual bool write(System& system, OStream& out) = 0;
  virtual bool releaseAll(System& system) = 0;
};

using NameOfValue = const char* (*)(int value);

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual bool visitUbyte(uint8_t* field, const char* caption) = 0;
  virtual bool visitByte(int8_t* field, const char* caption) = 0;
  virtual bool visitUshort(uint16_t* field, const char* caption) = 0;
  virtual bool visitShort(int16_t* field, const char* caption) = 0;
  virtual bool visitUlong(uint32_t* field, const char* caption) = 0;
  virtual bool visitLong(int32_t* field, const char* caption) = 0;
  virtual bool visitFloat(float* field, const char* caption) = 0;
  virtual bool visitBool(bool* field, const char* caption) = 0;
  virtual bool visitInt(int32_t* field, const char* caption) = 0;
  virtual bool visitString(char** field, const char* caption) = 0;
  virtual bool visitWstring(char16_t** field, const char* caption) = 0;
  virtual bool visitWchar(char16_t* field, const char* caption) = 0;
  virtual bool visitPicture(System& system, PictureHandle* field, const char* caption) = 0;
  virtual bool visitFont(System& system, FontHandle* field, const char* caption) = 0;
  virtual bool visitSound(System& system, SoundHandle* field, const char* caption) = 0;
  virtual bool visitList(System& system, ListField* list, const char* caption) = 0;
  virtual bool visitEnum(int32_t* field, NameOfValue textOfValue, NameOfValue nameOfValue,
                         const char* caption) = 0;
  // Visitors store into a reference only objects of the expected class (or derived).
  virtual bool visitObject(System& system, Object** field, const char* caption,
                           ClassInfo* expected) = 0;
  virtual bool visitEvent(System& system, Event** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitAction(System& system, Action** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitData(System& system, Data** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitEffect(System& system, Effect** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitFunction(System& system, Function** field, const char* caption,
                             ClassInfo* expected = nullptr);
  virtual bool visitNode(System& system, Node** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitStyle(System& system, Style** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitTree(System& system, Tree** field, const char* caption, ClassInfo* expected = nullptr);
  virtual bool visitChildNode(System& system, Node** field, const char* caption);
  virtual bool visitNextNode(System& system, Node** field, const char* caption);
};

}  // namespace orka::glyx

// The visits a stream implements, declared in one place for readers and writers.
#define ORKA_GLYX_STREAM_VISITS()                                                                          \
  bool visitUbyte(uint8_t* field, const char* caption) override;                                          \
  bool visitByte(int8_t* field, const char* caption) override;                                            \
  bool visitUshort(uint16_t* field, const char* caption) override;                                        \
  bool visitShort(int16_t* field, const char* caption) override;                                          \
  bool visitUlong(uint32_t* field, const char* caption) override;                                         \
  bool visitLong(int32_t* field, const char* caption) override;                                           \
  bool visitFloat(float* field, const char* caption) override;                                            \
  bool visitBool(bool* field, const char* caption) override;                                              \
  bool visitInt(int32_t* field, const char* caption) override;                                            \
  bool visitString(char** field, const char* caption) override;                                           \
  bool visitWstring(char16_t** field, const char* caption) override;                                      \
  bool visitWchar(char16_t* field, const char* caption) override;                                         \
  bool visitPicture(System& system, PictureHandle* field, const char* caption) override;                  \
  bool visitFont(System& system, FontHandle* field, const char* caption) override;                        \
  bool visitSound(System& system, SoundHandle* field, const char* caption) override;                      \
  bool visitList(System& system, ListField* list, const char* caption) override;                          \
  bool visitEnum(int32_t* field, NameOfValue textOfValue, NameOfValue nameOfValue, const char* caption)   \
      override;                                                                                            \
  bool visitObject(System& system, Object** field, const char* caption, ClassInfo* expected) override;
