// Songs as the mix and the timeline read them: any bytes, through every container and
// codec the decoder allows, read piece by piece up to a bound. A crash, a sanitizer
// finding, channels of unequal length or a read past the bound fail the run.
#include "FuzzInputFile.h"
#include "media/project/AudioFileDecoder.h"

using namespace mirovan;

namespace {

// Ten seconds at the mix's rate: enough to pass several format changes.
constexpr int64_t kMostFrames = 480000;
constexpr int64_t kPiece = 4096;

[[noreturn]] void broken(const char* what) { fuzzing::broken("music decode", what); }

const std::filesystem::path& inputFile() {
    static const std::filesystem::path path = fuzzing::scratchFolder("music") / "song";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeInput("music decode", inputFile(), data, size);
    const ConfinedPath file(inputFile());
    for (const auto& [stereo, rate] : {std::pair{true, 48000}, std::pair{false, 8000}}) {
        auto reader = AudioFileReader::open(file, stereo, rate);
        if (!reader)
            continue;
        if (reader->channels() < 1 || reader->channels() > (stereo ? 2 : 1))
            broken("a channel count outside what was asked");
        AudioFileReader::Channels out(static_cast<size_t>(reader->channels()));
        int64_t total = 0;
        while (total < kMostFrames) {
            const int64_t got = reader->read(kPiece, out);
            if (got < 0 || got > kPiece)
                broken("a read beyond what was asked");
            if (got == 0)
                break;
            total += got;
            for (const auto& channel : out)
                if (static_cast<int64_t>(channel.size()) != got)
                    broken("channels of unequal length");
            for (auto& channel : out)
                channel.clear();
        }
    }
    auto whole = AudioFileDecoder::decode(file, true, 44100, kPiece);
    if (whole)
        for (const auto& channel : *whole)
            if (channel.size() > static_cast<size_t>(kPiece) || channel.size() != whole->front().size())
                broken("a whole decode beyond its bound");
    ::unlink(inputFile().c_str());
    return 0;
}
