/*
 * Runs StageDrop::of on lists of URLs and checks whether a drop comes back, of which kind and for
 * which file. The first URL decides alone: a web address ahead of a local .apk gives no drop.
 */
#include <gtest/gtest.h>

#include "stage/window/StageDrop.h"

namespace mirovan {
namespace {

using Kind = StageDrop::Kind;

TEST(StageDrop, OnlyTheFirstLocalFileCountsAndAppsAreToldByExtension) {
    struct Case {
        QList<QUrl> urls;
        // Stays empty where no drop is expected; file is then not compared.
        std::optional<Kind> kind;
        std::string file;
    };
    const Case cases[] = {
        {{}, std::nullopt, ""},
        {{QUrl::fromLocalFile("/tmp/Game.APK")}, Kind::installApp, "/tmp/Game.APK"},
        {{QUrl::fromLocalFile("/tmp/Demo.app")}, Kind::installApp, "/tmp/Demo.app"},
        {{QUrl::fromLocalFile("/tmp/notes.txt")}, Kind::importVideo, "/tmp/notes.txt"},
        {{QUrl::fromLocalFile("/tmp/a.mov"), QUrl::fromLocalFile("/tmp/b.apk")}, Kind::importVideo, "/tmp/a.mov"},
        // Web addresses are never fetched, whatever they end in.
        {{QUrl("https://example.com/app.apk")}, std::nullopt, ""},
        {{QUrl("https://example.com/a.mov"), QUrl::fromLocalFile("/tmp/b.apk")}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto drop = StageDrop::of(c.urls);
        // Stops the test on a mismatch, so *c.kind below is read only when it holds a value.
        ASSERT_EQ(drop.has_value(), c.kind.has_value()) << c.file;
        if (drop) {
            EXPECT_EQ(drop->kind, *c.kind) << c.file;
            EXPECT_EQ(drop->file, c.file);
        }
    }
}

}  // namespace
}  // namespace mirovan
