// What import costs on a small file that declares a small image but holds far
// more data: the whole process stays within memory in proportion to the image.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "support/batch_cli.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

// The largest resident size of any process this test has run and waited for.
long PeakChildKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

TEST(ImportBounds, APngWhoseDataInflatesPastItsRowsIsRefusedInLittleMemory) {
  TempDir dir;
  // 100 x 100 pixels need 40100 bytes of rows; these inflate to 256 MB.
  WriteBytes(dir.path() / "vast.png", PngWithData(100, 100, size_t(256) << 20));
  const Cli cli = RunZuv(dir.path(), "import vast.png");
  EXPECT_EQ(cli.status, 1);
  EXPECT_EQ(cli.err,
            "zuvenator import: vast.png holds more image data than its 100 x 100 pixels need\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "vast.ZUV"));
  EXPECT_LT(PeakChildKilobytes(), 128 * 1024);
}

}  // namespace
