#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "analysis/text/FrameText.h"
#include "model/mask/TextMatching.h"
#include "model/project/recording/LiveSample.h"

namespace mirovan {

// One pass of text following over frames fed in time order (or reverse time order: every
// comparison takes absolute differences and every velocity a signed span). Each frame
// gets one sighting. Evidence is spent cheapest first: a read of a zone around where the
// text is expected, the text's pixels followed on small gray frames when reading fails
// (coasting, giving guesses), and rarely a read of the whole frame. Frames in which the
// text was lost are kept for a while, so that once it is found again they can be filled
// in backward by pixel matching.
// A read of a frame's text: a region (the whole frame when none) at the fast or the accurate
// level of recognizeTextLines.
struct TextRead {
    std::optional<Rect> region;
    bool fast = false;
    friend bool operator==(const TextRead&, const TextRead&) = default;
};

// Answers a read of the frame being observed with the lines recognizeTextLines gives for it.
using TextReader = std::function<std::vector<TextLine>(const TextRead&)>;

class TextFollowRun {
public:
    TextFollowRun(std::string target, const Rect& hint, double time);

    // Processes one frame; frames within 5 ms of the last processed one are ignored. The
    // frame is read with recognizeTextLines, or through `reader`, which may answer from
    // reads made ahead.
    void observe(const QImage& frame, double time);
    void observe(const QImage& frame, double time, const TextReader& reader);

    // The reads that observing frames of `size` at `times`, in that order, would most likely
    // make, each frame taken to end as the last one did (found along its recent motion, on
    // whole pixels as read text is, or missed; none while the picture stands still): what
    // is worth reading ahead. A guess only; the run never relies on it.
    std::vector<std::vector<TextRead>> likelyReads(const std::vector<double>& times, const QSize& size) const;

    // One sighting per processed frame, in processing order.
    const std::vector<TextSighting>& sightings() const { return m_sightings; }

private:
    struct Position {
        double time;
        Rect rect;
    };
    struct ZoneSearch {
        Rect zone;
        Look look;
        Look detail;  // zoneDetail: the look alone misses text moving less than a look pixel
        std::optional<Rect> found;
    };
    struct Patch {
        GrayFrame gray;
        Rect rect;
    };
    struct Seen {
        double time;
        Patch patch;
    };
    struct Unseen {
        std::size_t index;  // of its sighting
        double time;
        GrayFrame gray;
    };
    struct Arrival {
        double time;
        Patch patch;
        std::vector<Unseen> unseen;
    };
    // How the last observed frame ended, which the guess of the next frames' reads follows.
    enum class Ending { none, foundFast, foundAccurate, coasted, missed };
    // The frame being observed, with its gray frame made once when first asked for.
    class Frame;

    static Rect predicted(const std::vector<Position>& recent, double time);
    // Where read text most likely lies at `time` in a frame of `size`, for guesses.
    static Rect likelyPlace(const std::vector<Position>& recent, double time, const QSize& size);
    static void remember(std::vector<Position>& recent, double time, const Rect& rect);
    static double wholeFrameInterval(const std::vector<Position>& recent, double time);
    std::optional<Rect> searchZone(Frame& frame, const Rect& prediction);
    std::optional<Rect> coast(Frame& frame);
    std::optional<Rect> searchWholeFrame(Frame& frame, const Rect& prediction);
    void found(Frame& frame, const Rect& rect);
    void missed(Frame& frame);
    void backfill(const Arrival& arrival, const Patch& now);

    std::string m_target;
    std::vector<TextSighting> m_sightings;
    std::vector<Position> m_recent;  // the last 0.15 s of found or coasted places; never empty
    TextTwins m_twins;
    double m_last;
    double m_lastFull;
    Look m_lastLook;
    std::optional<ZoneSearch> m_previous;
    std::optional<Seen> m_lastSeen;
    std::optional<Patch> m_coast;
    std::vector<Unseen> m_unseen;  // none older than 0.6 s
    std::optional<Arrival> m_arrival;
    Ending m_ending = Ending::none;
    bool m_zoneReused = false;  // the last zone search stood on the one before: a still picture
};

}  // namespace mirovan
