/*
 * Picks the size to convert a decoded picture at, converts it and turns it upright. For a run of
 * shrunk, unturned pictures it keeps the last result together with its decoded source and redraws
 * only the boxes that differ. When that pair can't be reused it is dropped and a whole picture is
 * made.
 */
#include "media/project/ScreenPictureConverter.h"

#include <utility>

#include "video/PictureChanges.h"

extern "C" {
#include <libavutil/frame.h>
}

namespace mirovan {

namespace {

// The size `decoded` is converted at, as stored (before its turns), for a screen of
// `screen`; none for the picture's own size.
std::optional<QSize> storedSize(const DecodedFrame& decoded, std::optional<QSize> screen) {
    if (!screen)
        return std::nullopt;
    // Converted as stored, then turned.
    const QSize stored = decoded.quarterTurns % 2 == 1 ? screen->transposed() : *screen;
    if (!PictureConverter::shrinksPlanes(*decoded.picture, stored.width(), stored.height()))
        return std::nullopt;
    return stored;
}

}  // namespace

VideoFrameRef ScreenPictureConverter::convert(const DecodedFrame& decoded, std::optional<QSize> screen) {
    const std::optional<QSize> stored = storedSize(decoded, screen);
    return turnedClockwise(
        m_converter.convert(*decoded.picture, stored ? stored->width() : 0, stored ? stored->height() : 0),
        decoded.quarterTurns);
}

ScreenPictureConverter::Converted ScreenPictureConverter::convertNext(const DecodedFrame& decoded,
                                                                      std::optional<QSize> screen) {
    const std::optional<QSize> stored = storedSize(decoded, screen);
    // A turned picture ends up in a buffer of its own, so only unturned, shrunk ones can be
    // updated in place.
    if (!stored || decoded.quarterTurns != 0) {
        forgetLast();
        return {convert(decoded, screen), std::nullopt};
    }
    // The update overwrites the pixels of `m_last`, so a caller still holding that picture would
    // see it change; a use count of 1 rules that out.
    if (m_last && m_last.use_count() == 1 && QSize(m_last->width(), m_last->height()) == *stored) {
        // `m_lastDecoded` keeps its frame alive, so an equal pointer really means the same
        // picture. The empty region says nothing changed, unlike nullopt, which says the change is
        // unknown.
        if (decoded.picture == m_lastDecoded)
            return {m_last, QRegion()};
        // The decoder's own list of changes counts only if it was made against the picture
        // converted last; otherwise the two are compared here.
        const std::optional<std::vector<PictureBox>> changes = decoded.changesSince == m_lastDecoded.get()
                                                                   ? std::optional(decoded.changes)
                                                                   : changedBoxes(*decoded.picture, *m_lastDecoded);
        if (const auto boxes = changes ? m_converter.convertChanges(*decoded.picture, *m_lastDecoded, *changes, *m_last)
                                       : std::nullopt) {
            m_lastDecoded = decoded.picture;
            QRegion changed;
            for (const PictureBox& box : *boxes)
                changed += QRect(box.left, box.top, box.width(), box.height());
            return {m_last, changed};
        }
    }
    // Into a fresh picture: the last one may be someone else's still.
    forgetLast();
    std::shared_ptr<VideoFrame> picture = VideoFramePool::acquire(stored->width(), stored->height());
    if (!m_converter.convertInto(*decoded.picture, *picture))
        return {};
    // Remembered only after success, so a failed conversion leaves nothing for the next call to
    // build on.
    m_last = picture;
    m_lastDecoded = decoded.picture;
    return {std::move(picture), std::nullopt};
}

void ScreenPictureConverter::forgetLast() {
    m_last.reset();
    m_lastDecoded.reset();
}

}  // namespace mirovan
