/*
 * Checks how a camera take is read from and written to JSON, and which take is found at a given
 * time.
 */
#include <gtest/gtest.h>

#include "model/project/edit/CameraTake.h"

namespace mirovan {
namespace {

TEST(CameraTakeTest, CodingDefaultsAndLookup) {
    auto take = decodeJson<CameraTake>(
        parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":2,"length":3,"duration":4,"video":[]})"));
    EXPECT_EQ(take.offset, 0);
    EXPECT_EQ(take.voice, std::nullopt);
    Json written = encodeJson(take);
    EXPECT_EQ(written["offset"], 0);
    EXPECT_EQ(written["moves"], Json::array());
    EXPECT_FALSE(written.contains("voice"));
    // A missing offset is read as 0, but the duration has no fallback, so reading fails without
    // it.
    written.erase("duration");
    EXPECT_THROW(decodeJson<CameraTake>(written), JsonDecodeError);

    CameraTake first = take, second = take, empty = take;
    second.id = Uuid::random();
    second.start = 4;
    empty.length = 0;
    std::vector<CameraTake> takes{first, second};
    // The takes cover 2 to 5 and 4 to 7, so both hold 4.5 and the second wins. The end is
    // exclusive: nothing is found at 7, and a take of length 0 is not found even at its own start.
    EXPECT_EQ(CameraTake::takeAt(takes, 4.5)->id, second.id);
    EXPECT_EQ(CameraTake::takeAt(takes, 2)->id, first.id);
    EXPECT_EQ(CameraTake::takeAt(takes, 7), std::nullopt);
    EXPECT_EQ(CameraTake::takeAt({empty}, 2), std::nullopt);
}

}  // namespace
}  // namespace mirovan
