#include "ai/bot/core/HandleTable.h"

#include <gtest/gtest.h>

using namespace orka::ks::ai;

namespace {

// Never dereferenced: the table only stores and answers the pointers.
AIObjectInformation* objectAt(int i) {
  static char s_objects[8];
  return reinterpret_cast<AIObjectInformation*>(&s_objects[i]);
}

TEST(HandleTable, ReleasedEntryComesBackLastWithTheNextGeneration) {
  HandleTable table;
  EXPECT_EQ(table.add(objectAt(1)), 1u);
  EXPECT_EQ(table.add(objectAt(2)), 2u);
  EXPECT_EQ(table.add(objectAt(3)), 3u);
  EXPECT_EQ(table.get(2), objectAt(2));

  table.release(2);
  EXPECT_EQ(table.get(2), nullptr);
  EXPECT_EQ(table.get(65538), nullptr) << "not issued yet";
  EXPECT_EQ(table.add(objectAt(4)), 4u);
  for (uint32_t index = 5; index <= HandleTable::c_entryCount; ++index)
    ASSERT_EQ(table.add(objectAt(5)), index);
  EXPECT_EQ(table.add(objectAt(6)), 65538u);
  EXPECT_EQ(table.get(65538), objectAt(6));
  EXPECT_EQ(table.get(2), nullptr) << "the old generation stays dead";
  EXPECT_EQ(table.add(objectAt(7)), 0u) << "full";
}

TEST(HandleTable, LastFreeEntryEmptiesTheListAndAReleaseRefillsIt) {
  HandleTable table;
  for (uint32_t index = 1; index < HandleTable::c_entryCount; ++index) ASSERT_EQ(table.add(objectAt(0)), index);
  EXPECT_EQ(table.getHead(), table.getTail());
  EXPECT_EQ(table.add(objectAt(1)), 65535u);
  EXPECT_EQ(table.getHead(), 0u);
  EXPECT_EQ(table.getTail(), 0u);
  EXPECT_EQ(table.add(objectAt(2)), 0u);

  table.release(7);
  EXPECT_EQ(table.getHead(), 7u);
  EXPECT_EQ(table.getTail(), 7u);
  EXPECT_EQ(table.add(objectAt(3)), (1u << 16) | 7u);
  EXPECT_EQ(table.getHead(), 0u);
}

TEST(HandleTable, InvalidReleasesChangeNothing) {
  HandleTable table;
  const AIObjectHandle first = table.add(objectAt(1));
  const AIObjectHandle second = table.add(objectAt(2));
  table.release(first);
  const uint32_t head = table.getHead(), tail = table.getTail();

  // Stale, never issued (its entry is free with generation 0), none, and the
  // objects' own "no handle" value.
  for (AIObjectHandle bad : {first, AIObjectHandle{10}, AIObjectHandle{0}, c_noAIObjectHandle}) {
    table.release(bad);
    EXPECT_EQ(table.getHead(), head) << bad;
    EXPECT_EQ(table.getTail(), tail) << bad;
  }
  EXPECT_EQ(table.get(second), objectAt(2));
  EXPECT_EQ(table.get(c_noAIObjectHandle), nullptr);
  EXPECT_EQ(table.add(objectAt(3)), 3u);
  EXPECT_EQ(table.add(nullptr), 0u) << "a null object gets no entry";
}

TEST(HandleTable, RebindKeepsTheHandleEvenThroughAnEmptyEntry) {
  HandleTable table;
  const AIObjectHandle handle = table.add(objectAt(1));
  EXPECT_TRUE(table.rebind(handle, nullptr));
  EXPECT_EQ(table.get(handle), nullptr) << "emptied, still in use";
  const uint32_t head = table.getHead();
  EXPECT_TRUE(table.rebind(handle, objectAt(2)));
  EXPECT_EQ(table.get(handle), objectAt(2));
  EXPECT_EQ(table.getHead(), head) << "no entry was taken";
  table.rebind(handle, nullptr);
  table.release(handle);
  EXPECT_EQ(table.getTail(), handle & 0xFFFFu) << "an emptied entry is still released";
  EXPECT_FALSE(table.rebind(handle, objectAt(3))) << "stale";
  EXPECT_EQ(table.getSerial() + 1, HandleTable().getSerial()) << "every table is told apart";
}

TEST(HandleTable, GenerationWrapsAfter65536Releases) {
  HandleTable table;
  const AIObjectHandle kept = table.add(objectAt(1));
  while (table.add(objectAt(0)) != 0) {
  }
  AIObjectHandle handle = kept;
  for (int round = 0; round < 65536; ++round) {
    table.release(handle);
    handle = table.add(objectAt(round % 2 + 2));
    ASSERT_EQ(handle & 0xFFFFu, 1u);
  }
  EXPECT_EQ(handle, kept);
  EXPECT_EQ(table.get(kept), objectAt(3)) << "the wrap is the table's limit";
}

TEST(HandleTable, ProgramTableIsOne) {
  ASSERT_NE(getHandleTable(), nullptr);
  EXPECT_EQ(getHandleTable(), getHandleTable());
}

}  // namespace
