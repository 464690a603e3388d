#include "engine/core/MemoryAccounting.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/MemoryStatus.h"

using namespace orka::tes2;

namespace {

uint64_t g_total = 0, g_available = 0;
bool fakeMemory(uint64_t& total, uint64_t& available) {
  total = g_total;
  available = g_available;
  return true;
}

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPhysicalMemorySource(fakeMemory);
    g_total = 1024ull << 20;
    g_available = 1024ull << 20;
    resetMemoryStatus();  // nothing in use at start
  }
  void TearDown() override { setPhysicalMemorySource(nullptr); }
};

TEST_F(MemoryTest, InfoReportLayout) {
  // 512 MB in use, 300.5 MB taken since the start.
  g_available = 512ull << 20;
  g_total = 1024ull << 20;
  EXPECT_EQ(memoryInfoReport(),
            "Used:      512.00M (512M 0k)\n"
            "Available: 512.00M (512M 0k)\n"
            "Total:     1024.00M (1024M 0k)\n"
            "----------------------\n"
            "Static:                  0.00M (0M 0k)\n"
            "new allocated:           0.00M (0M 0k 0b)\n"
            "orka_new allocated:       0.00M (0M 0k 0b)\n"
            "small new allocated:      0.00M (0M 0k 0b)\n"
            "small orka_new allocated: 0.00M (0M 0k 0b)\n"
            "Other allocated:          512.00M (512M 0k)\n"
            "--------------------------------\n"
            "Num new allocations:           0\n"
            "Num new allocation calls:      0\n"
            "Num orka_new allocations:      0\n"
            "Num orka_new allocation calls: 0\n"
            "--------------------------------\n"
            "Num new small allocations:           0\n"
            "Num new small allocation calls:      0\n"
            "Num orka_new small allocations:      0\n"
            "Num orka_new small allocation calls: 0\n");
  // Static memory taken at the reset; other memory is what came since, and
  // goes negative when memory was given back.
  g_available = (1024ull << 20) - (300ull << 20) - 512 * 1024;
  resetMemoryStatus();
  g_available = 1024ull << 20;
  const MemoryStatus& status = getSystemMemoryStatus();
  EXPECT_EQ(status.staticMemory, (300ull << 20) + 512 * 1024);
  std::string report = memoryInfoReport();
  EXPECT_NE(report.find("Static:                  300.50M (300M 512k)\n"), std::string::npos);
  EXPECT_NE(report.find("Other allocated:          -300.50M (-300M 512k)\n"), std::string::npos);
}

TEST_F(MemoryTest, MachinesBeyondFourGigabytes) {
  g_total = 16ull << 30;
  g_available = 10ull << 30;
  EXPECT_EQ(memoryInfoReport().substr(0, 31), "Used:      6144.00M (6144M 0k)\n");
}

TEST_F(MemoryTest, CategoriesTakeTheirGroupPrefix) {
  struct Case { const char* name; const char* key; } cases[] = {
      {"Texture", "G Texture"}, {"Effect", "G Effect"}, {"ObjectInstance", "I ObjectInstance"},
      {"PatchTerrain", "O PatchTerrain"}, {"texture", "O texture"}, {"Textures", "O Textures"}};
  for (const auto& c : cases) EXPECT_EQ(MemoryAccounting::categoryKey(c.name), c.key) << c.name;
}

TEST_F(MemoryTest, ReportBySelector) {
  g_available = (1024ull - 1) << 20;  // 1 MB used
  MemoryAccounting table;
  table.add("Texture", "Skin", "a.dds", 2048);
  table.add("Texture", "Skin", "a.dds", 2048);
  table.add("Texture", "Skin", "b.dds", 1024);
  table.add("PatchTerrain", "PatchCellCache", "cell1", 10240);
  table.add("ObjectInstance", "Misc", "gone", 512);
  ASSERT_TRUE(table.remove("ObjectInstance", "Misc", "gone", 512));
  // Sub-categories are numbered in key order: G Texture/Skin 1, I ObjectInstance/Misc 2,
  // O PatchTerrain/PatchCellCache 3.
  EXPECT_EQ(table.report(10001),
            "G Texture                       num: 3     avgSize 1706.7    totSize: 5.0  k\n"
            "O PatchTerrain                  num: 1     avgSize 10240.0   totSize: 10.0 k\n"
            "Graphics memory:    5.0      k (0.5%)\n"
            "Instance memory:    0.0      k (0.0%)\n"
            "Other memory:       10.0     k (1.0%)\n"
            "Unknown memory:     1009.0   k (98.5%)\n"
            "Total memory:       1024.0   k\n");
  EXPECT_EQ(table.report(1),
            "1     Skin                            num: 3     avgSize 1706.7    totSize: 5.0  k\n"
            "            a.dds                           num: 2     avgSize 2048.0    totSize: 4.0  k\n"
            "            b.dds                           num: 1     avgSize 1024.0    totSize: 1.0  k\n");
  EXPECT_EQ(table.report(2), "");  // only a zero balance
  EXPECT_EQ(table.report(99), "");
  std::string all = table.report(-1);
  EXPECT_NE(all.find("3     PatchCellCache"), std::string::npos);
  EXPECT_NE(all.find("            cell1"), std::string::npos);
  std::string noItems = table.report(0);
  EXPECT_NE(noItems.find("1     Skin"), std::string::npos);
  EXPECT_EQ(noItems.find("a.dds"), std::string::npos);
  EXPECT_NE(noItems.find("Total memory:"), std::string::npos);
}

TEST_F(MemoryTest, CountsNeverGoBelowZeroAndAveragesNeverDivideByZero) {
  MemoryAccounting table;
  EXPECT_FALSE(table.remove("Texture", "Skin", "never.dds", 100));
  EXPECT_TRUE(table.table().empty());
  table.add("Texture", "Skin", "x.dds", 100);
  EXPECT_TRUE(table.remove("Texture", "Skin", "x.dds", 50));
  EXPECT_FALSE(table.remove("Texture", "Skin", "x.dds", 50));
  const auto& item = table.table().at("G Texture").at("Skin").at("x.dds");
  EXPECT_EQ(item.bytes, 50);
  EXPECT_EQ(item.count, 0);
  EXPECT_NE(table.report(1).find("x.dds                           num: 0     avgSize 0.0 "),
            std::string::npos);
  // An empty table gives the totals only.
  EXPECT_EQ(MemoryAccounting().report(5), "");
  EXPECT_EQ(MemoryAccounting().report(10001).substr(0, 16), "Graphics memory:");
}

}  // namespace
