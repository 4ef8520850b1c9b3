#include "media/project/ExportScreenPictures.h"

#include "video/PictureChanges.h"

namespace mirovan {

namespace {

// Enough to cover a frame whose drawing takes longer than usual; each is a whole decoded
// picture of the recording.
constexpr std::size_t kPicturesAhead = 2;

}  // namespace

ExportScreenPictures::ExportScreenPictures(std::unique_ptr<SequentialSegmentReader> screen, EditTimeline timeline,
                                           int fps, ThreadPriority reading)
    : m_screen(std::move(screen)),
      m_timeline(std::move(timeline)),
      m_frameTime(1.0 / fps),
      m_reading("Mirovan.Reading", reading) {
    m_reading.post([this] { read(m_stop.get_token()); });
}

ExportScreenPictures::~ExportScreenPictures() { m_stop.request_stop(); }

void ExportScreenPictures::read(std::stop_token stop) {
    std::shared_ptr<const AVFrame> previous;
    for (int64_t index = 0; !stop.stop_requested(); ++index) {
        {
            // A picture is read once there is room for it: read before, it would wait in
            // hand, one more whole picture held.
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait(lock, stop, [&] { return m_ready.size() < kPicturesAhead; }))
                return;
        }
        std::optional<DecodedFrame> picture;
        try {
            picture = m_screen->decoded(m_timeline.sourceTime(static_cast<double>(index) * m_frameTime));
        } catch (...) {
            std::lock_guard lock(m_mutex);
            m_failure = std::current_exception();
            m_changed.notify_all();
            return;
        }
        if (picture) {
            // Found here, on a picture just decoded, the changes cost a fraction of what
            // they cost once it has left the cache.
            if (previous && picture->picture == previous) {
                picture->changesSince = previous.get();
            } else if (previous) {
                if (auto changes = changedBoxes(*picture->picture, *previous)) {
                    picture->changesSince = previous.get();
                    picture->changes = std::move(*changes);
                }
            }
            previous = picture->picture;
        }
        std::lock_guard lock(m_mutex);
        m_ready.push_back(std::move(picture));
        m_changed.notify_all();
    }
}

std::optional<DecodedFrame> ExportScreenPictures::next() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return !m_ready.empty() || m_failure; });
    if (m_ready.empty())
        std::rethrow_exception(m_failure);
    std::optional<DecodedFrame> picture = std::move(m_ready.front());
    m_ready.pop_front();
    m_changed.notify_all();
    return picture;
}

}  // namespace mirovan
