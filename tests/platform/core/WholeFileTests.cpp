/*
 * Reads files of several kinds back whole, and expects no value for a missing file or a folder.
 */
#include <gtest/gtest.h>

#include "platform/TemporaryFolder.h"
#include "platform/core/WholeFile.h"

namespace mirovan {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

TEST(WholeFile, ReadsEveryByteAndRefusesWhatCannotBeRead) {
    TemporaryFolder folder;
    std::string large(200 * 1024 + 7, 'x');  // spans several read chunks
    // A zero byte, a carriage return and a final newline show that nothing ends the text early or
    // translates line ends.
    large[0] = '\0';
    large[100000] = '\r';
    large.back() = '\n';
    writeFile(folder / "large", large);
    writeFile(folder / "empty", "");

    EXPECT_EQ(readWholeFile(folder / "large"), large);
    EXPECT_EQ(readWholeFile(folder / "empty"), std::string());
    EXPECT_EQ(readWholeFile(folder / "missing"), std::nullopt);
    EXPECT_EQ(readWholeFile(folder.path()), std::nullopt);  // opens, but every read fails
}

}  // namespace
}  // namespace mirovan
