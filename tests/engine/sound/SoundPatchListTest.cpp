// The owned patch list a script load fills.
#include <gtest/gtest.h>

#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundPatchList.h"

namespace orka::tes2::sound {
namespace {

class CountedPatch final : public SoundPatch {
 public:
  explicit CountedPatch(int& destroyed) : m_destroyed(destroyed) {}
  ~CountedPatch() override { ++m_destroyed; }

 private:
  int& m_destroyed;
};

TEST(SoundPatchList, WalksInOrderAndOwnsItsPatches) {
  int destroyed = 0;
  std::unique_ptr<SoundPatchList> list(newScriptLineList());
  SoundPatch* patches[3];
  for (SoundPatch*& p : patches) p = new CountedPatch(destroyed);
  for (SoundPatch* p : patches) list->add(p);
  EXPECT_EQ(list->add(new CountedPatch(destroyed)), 4u);
  list->rewind();
  for (SoundPatch* p : patches) EXPECT_EQ(list->next(), p);
  EXPECT_NE(list->next(), nullptr);
  EXPECT_EQ(list->next(), nullptr);
  EXPECT_EQ(list->next(), nullptr);  // stays at the end until rewind
  list->rewind();
  EXPECT_EQ(list->next(), patches[0]);

  list->deleteAll();
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(list->count(), 0u);
  EXPECT_EQ(list->next(), nullptr);

  list->add(nullptr);  // null entries are allowed and skipped on deletion
  list->add(new CountedPatch(destroyed));
  list.reset();
  EXPECT_EQ(destroyed, 5);
}

}  // namespace
}  // namespace orka::tes2::sound
