// A project whose movie cannot be read is not opened, the window says which file is at
// fault, and closing it leaves the cut on disk byte for byte as it was.
#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

#include "editor/window/EditorWindow.h"
#include "editor/window/EditorWindowTestSupport.h"
#include "media/project/UnreadableMovies.h"

namespace mirovan {
namespace {

class EditorUnreadableMovieTest : public ::testing::Test, protected editortest::WindowFixture {};

TEST_F(EditorUnreadableMovieTest, EachUnreadableMovieIsNamedAndTheCutOnDiskStaysAsItWas) {
    for (const test::UnreadableMovie& movie : test::unreadableMovies()) {
        SCOPED_TRACE(movie.kind);
        const auto [bundle, before] = test::projectOverUnreadableMovie(folder.path(), movie);

        auto window = std::make_unique<EditorWindow>(services(), bundle.url());
        EXPECT_FALSE(window->model());
        EXPECT_EQ(openEditors.editor(bundle.url()), nullptr);
        const auto* description = window->findChild<QLabel*>(QStringLiteral("failure-description"));
        const std::string told = description ? description->text().toStdString() : "";
        window->close();
        window.reset();

        EXPECT_EQ(test::fileBytes(bundle.editsFile().full()), before);
        EXPECT_TRUE(
            told.starts_with("The recording's movie recording/video-0.mov can't be read, so the project is "
                             "left as it was."))
            << told;
        EXPECT_FALSE(std::filesystem::exists(bundle.url() / "project-unreadable.json"));
    }
}

}  // namespace
}  // namespace mirovan
