#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "video/PictureBox.h"
#include "video/VideoFrame.h"

struct AVFrame;
struct SwsContext;

namespace mirovan {

// Converts decoded pictures to 32-bit BGRA of a chosen size in one scaling pass. The live
// decoder and the segment readers both use it, so the stage and the export show the same
// colours. Each picture is read with the matrix and range it declares; an untagged matrix
// is BT.709 for HD pictures (720 rows or 1280 columns or more) and BT.601 below, an
// untagged range is limited. One caller at a time.
class PictureConverter {
public:
    // A phone picture converts in a few milliseconds on one core; slices on a few threads
    // keep it well inside a frame's time. More threads only add hand-over costs.
    static constexpr int kMostThreads = 4;

    // Each picture is converted in slices on up to `mostThreads` threads, never more than
    // the cores the process may use; one converts on the caller's thread alone.
    explicit PictureConverter(int mostThreads = kMostThreads) : m_mostThreads(mostThreads) {}

    // A pooled BGRA frame; width and height 0 keep the picture's own size. Null when
    // the conversion fails.
    VideoFrameRef convert(const AVFrame& frame, int width = 0, int height = 0);
    // The same into `picture`, at its size. False when the conversion fails.
    bool convertInto(const AVFrame& frame, VideoFrame& picture);

    // Whether `convert` shrinks `frame` to width × height on its planes before converting
    // it (`shrinkPlanePart`, plane by plane): 8-bit 4:2:0 pictures shrunk to no less than
    // half, which the scaler's own scaling path takes several times as long for as its
    // conversion alone.
    static bool shrinksPlanes(const AVFrame& frame, int width, int height);

    // Brings `picture`, this converter's latest conversion (of `before`, shrunk on its
    // planes to the picture's size), up to `frame`'s, where `changed` (`changedBoxes`)
    // tells how the two differ: only the parts that read samples there are shrunk and
    // converted again, to the same pixels as a whole conversion. The boxes made again, in
    // the picture's pixels; none, with the picture as it was, where the pictures or the
    // conversion do not allow it.
    std::optional<std::vector<PictureBox>> convertChanges(const AVFrame& frame, const AVFrame& before,
                                                          std::span<const PictureBox> changed, VideoFrame& picture);

private:
    // How a picture's samples are coded: the swscale matrix (SWS_CS_*) and the range.
    struct Coding {
        int matrix = 0;
        bool fullRange = false;
        bool operator==(const Coding&) const = default;
    };
    static Coding coding(const AVFrame& frame);

    // The scaler from `frame` to width × height, read with `pictureCoding`.
    bool prepare(const AVFrame& frame, Coding pictureCoding, int width, int height);
    static void setCoding(SwsContext& scaler, Coding pictureCoding);
    // `frame` shrunk on its planes into the converter's own picture, kept for the next.
    const AVFrame* shrunkPlanes(const AVFrame& frame, int width, int height);
    // The part `box` (luma pixels) of the converter's shrunk planes made again from `frame`.
    void shrinkPlanesPart(const AVFrame& frame, const PictureBox& box);
    // Those planes converted into `picture`, of their size. The scaler converts without
    // scaling fastest in pairs of rows, so an odd last row is converted apart, as a pair
    // of two of it.
    bool convertShrunk(const AVFrame& shrunk, Coding pictureCoding, VideoFrame& picture);
    // The last odd row of `shrunk`, converted as a pair of two of it into `picture`.
    bool convertLastRow(const AVFrame& shrunk, Coding pictureCoding, VideoFrame& picture);
    // The part `box` of `shrunk` (even edges but at the picture's own) converted into the
    // same part of `picture`; the rest of its rows left as they were.
    bool convertShrunkPart(const AVFrame& shrunk, const PictureBox& box, VideoFrame& picture);

    struct ScalerDeleter {
        void operator()(SwsContext* scaler) const;
    };
    struct FrameDeleter {
        void operator()(AVFrame* frame) const;
    };
    int m_mostThreads;
    std::unique_ptr<SwsContext, ScalerDeleter> m_scaler;
    std::unique_ptr<AVFrame, FrameDeleter> m_shrunk;
    int m_shrunkRoomWidth = 0, m_shrunkRoomHeight = 0;  // the size its planes were made for
    std::unique_ptr<AVFrame, FrameDeleter> m_lastRows;
    std::unique_ptr<SwsContext, ScalerDeleter> m_lastRowScaler;
    Coding m_lastRowCoding;
    std::vector<uint8_t> m_lastRowPair;
    // Scalers converting parts of the shrunk picture's even rows, by width: whole
    // multiples of 64 columns, so that few are made.
    std::vector<std::pair<int, std::unique_ptr<SwsContext, ScalerDeleter>>> m_partScalers;
    int m_partScalersHeight = 0;
    int m_sourceWidth = 0, m_sourceHeight = 0, m_sourceFormat = -1, m_width = 0, m_height = 0;
    Coding m_coding;
};

}  // namespace mirovan
