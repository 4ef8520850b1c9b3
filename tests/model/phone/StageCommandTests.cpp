#include "model/phone/StageCommand.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

using K = StageCommand::Kind;

TEST(StageCommandTests, ReadsEveryCommandOfTheScheme) {
    // The later entries show what is tolerated: a closing slash, a leading zero in "09", a plus
    // sign, a query and fragment, a doubled slash, and an escape in the path, where `%69` is the
    // letter i.
    const std::pair<const char*, StageCommand> cases[] = {
        {"mirovan://zoom/toggle", StageCommand::simple(K::toggleZoom)},
        {"mirovan://zoom/in", StageCommand::simple(K::zoomIn)},
        {"mirovan://zoom/out", StageCommand::simple(K::zoomOut)},
        {"mirovan://phone/toggle", StageCommand::simple(K::togglePhone)},
        {"mirovan://phone/show", StageCommand::simple(K::showPhone)},
        {"mirovan://phone/hide", StageCommand::simple(K::hidePhone)},
        {"mirovan://record/toggle", StageCommand::simple(K::toggleRecording)},
        {"mirovan://record/pause", StageCommand::simple(K::pauseRecording)},
        {"mirovan://record/flag", StageCommand::simple(K::flagRecording)},
        {"mirovan://still/save", StageCommand::simple(K::saveStill)},
        {"mirovan://shot/3", StageCommand::shot(3)},
        {"mirovan://shot/3/save", StageCommand::updateShot(3)},
        {"mirovan://shot/3/save/", StageCommand::updateShot(3)},
        {"mirovan://shot/09", StageCommand::shot(9)},
        {"mirovan://cue/+2", StageCommand::cue(2)},
        {"mirovan://zoom/in?x=1#top", StageCommand::simple(K::zoomIn)},
        {"mirovan://zoom//in", StageCommand::simple(K::zoomIn)},
        {"mirovan://zoom/%69n", StageCommand::simple(K::zoomIn)},
    };
    for (const auto& [url, expected] : cases) {
        const auto command = StageCommand::parse(url);
        // This has to be the stopping kind of check, because the next line reads the command out
        // of the optional.
        ASSERT_TRUE(command.has_value()) << url;
        EXPECT_EQ(*command, expected) << url;
    }
}

TEST(StageCommandTests, RefusesAnythingElse) {
    // Shot numbers run from 1 to 9, so 0, 10 and -1 fail, and the twenty-digit number must be
    // refused rather than wrap into that range. Additional path parts are errors, not ignored:
    // `save` fits a shot but not a cue. Case matters in scheme, host and path alike. Escapes are
    // decoded in the path but not in the host, so `%7Aoom` does not become zoom.
    const char* refused[] = {
        "",
        "mirovan:",
        "mirovan://",
        "mirovan:zoom/in",        // no host
        "MIROVAN://zoom/in",      // scheme case
        "mirovan://Zoom/in",      // host case
        "mirovan://zoom/IN",      // path case
        "https://zoom/in",        // other scheme
        "mirovan://zoom",         // host without path
        "mirovan://still",
        "mirovan://zoom/in/now",  // extra component
        "mirovan://shot/0",
        "mirovan://shot/10",
        "mirovan://shot/-1",
        "mirovan://shot/x",
        "mirovan://shot/3/store",
        "mirovan://shot/3/save/again",
        "mirovan://shot/99999999999999999999",
        "mirovan://cue/2/save",
        "mirovan://zoom/in put",  // not a link
        "mirovan://zoom/%6",      // broken escape
        "mirovan://%7Aoom/in",    // the host is taken as written
        "mirovan://volume/up",
    };
    // Printing the link tells which entry was wrongly accepted, and the loop goes on to the rest.
    for (const char* url : refused)
        EXPECT_FALSE(StageCommand::parse(url).has_value()) << url;
}

}  // namespace
}  // namespace mirovan
