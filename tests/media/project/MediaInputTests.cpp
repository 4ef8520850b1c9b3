#include "media/project/MediaInput.h"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/AudioFileDecoder.h"
#include "media/project/MediaError.h"

namespace mirovan {
namespace {

class MediaInputTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
};

TEST_F(MediaInputTest, OpensAllowedContainers) {
    auto movie = folder / "clip.mov";
    test::makeMovie(movie, 0.2, 10);
    MediaInput input(movie);
    EXPECT_GE(input.firstStream(AVMEDIA_TYPE_VIDEO), 0);
    EXPECT_GE(input.firstStream(AVMEDIA_TYPE_AUDIO), 0);
}

TEST_F(MediaInputTest, RefusesLinksFifosAndFolders) {
    auto movie = folder / "clip.mp4";
    test::makeMovie(movie, 0.2, 10);
    auto link = folder / "link.mp4";
    std::filesystem::create_symlink(movie, link);
    auto fifo = folder / "pipe.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    for (const auto& path : {link, fifo, folder.path(), folder / "missing.mp4"}) {
        EXPECT_THROW(MediaInput{path}, MediaError) << path;
    }
}

TEST_F(MediaInputTest, PlaylistDisguisedAsMovieCannotReachOtherFiles) {
    // A playlist that would make the HLS demuxer read a local file (or a URL) if it were
    // allowed to probe as one.
    auto secret = folder / "secret.wav";
    test::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.2", secret.string()});
    auto playlist = folder / "music.mp4";
    std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                            << secret.string() << "\n#EXT-X-ENDLIST\n";
    EXPECT_THROW(MediaInput{playlist}, MediaError);
    EXPECT_FALSE(AudioFileDecoder::decode(playlist, true, 48000));

    auto concat = folder / "list.mp3";
    std::ofstream(concat) << "ffconcat version 1.0\nfile '" << secret.string() << "'\n";
    EXPECT_THROW(MediaInput{concat}, MediaError);
}

}  // namespace
}  // namespace mirovan
