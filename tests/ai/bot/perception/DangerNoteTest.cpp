// Danger notes keep their own copy of the danger values.
#include <gtest/gtest.h>

#include <memory>

#include "ai/bot/main/AISettings.h"
#include "ai/bot/perception/DangerNote.h"

namespace orka::ks::ai {
namespace {

TEST(DangerNoteTest, NoteKeepsItsOwnCopyOfTheValues) {
  AISettings settings;
  float values[6] = {1, 2, 3, 4, 5, 6};
  std::unique_ptr<DangerNote> note(makeDangerNote({1, 2, 3}, {4, 5, 6}, values, 1, 10.5f, 0.25f));
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(DangerNote::pool().owns(note.get()));
  values[0] = 100;
  values[5] = 600;
  ASSERT_NE(note->values, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(note->values[i], float(i + 1)) << i;
  EXPECT_EQ(note->strong, 1);
  EXPECT_EQ(note->source, tes2::Vec3(1, 2, 3));
  EXPECT_EQ(note->target, tes2::Vec3(4, 5, 6));
  EXPECT_FLOAT_EQ(note->time, 10.5f);
  EXPECT_FLOAT_EQ(note->decay, 0.25f);

  note->freeValues();
  EXPECT_EQ(note->values, nullptr);
  note->freeValues();  // nothing left to free
}

TEST(DangerNoteTest, MissingValuesReadAsZeros) {
  std::unique_ptr<DangerNote> note(makeDangerNote({}, {}, nullptr, 0, 0.0f, 1.0f));
  ASSERT_NE(note, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(note->values[i], 0.0f) << i;
}

}  // namespace
}  // namespace orka::ks::ai
