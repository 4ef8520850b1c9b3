#pragma once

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
class TextFollowRun {
public:
    TextFollowRun(std::string target, const Rect& hint, double time);

    // Processes one frame; frames within 5 ms of the last processed one are ignored.
    void observe(const QImage& frame, double time);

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
    // The frame being observed, with its gray frame made once when first asked for.
    class Frame;

    Rect predicted(double time) const;
    std::optional<Rect> searchZone(Frame& frame, const Rect& prediction);
    std::optional<Rect> coast(Frame& frame);
    std::optional<Rect> searchWholeFrame(Frame& frame, const Rect& prediction);
    void found(Frame& frame, const Rect& rect);
    void missed(Frame& frame);
    void backfill(const Arrival& arrival, const Patch& now);
    void remember(double time, const Rect& rect);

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
};

}  // namespace mirovan
