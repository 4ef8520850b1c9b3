#include "device/viewer/LatestFramePost.h"

namespace mirovan {

std::shared_ptr<LatestFramePost> LatestFramePost::make(Executor& main, Publish publish) {
    return std::shared_ptr<LatestFramePost>(new LatestFramePost(main, std::move(publish)));
}

void LatestFramePost::offer(VideoFrameRef frame, int64_t presentationTime) {
    bool needsPost = false;
    {
        std::lock_guard lock(m_lock);
        needsPost = !m_pending.has_value();
        m_pending = Pending{std::move(frame), presentationTime};
    }
    if (needsPost)
        m_main.post([self = shared_from_this()] { self->deliver(); });
}

void LatestFramePost::deliver() {
    std::optional<Pending> pending;
    {
        std::lock_guard lock(m_lock);
        pending = std::exchange(m_pending, std::nullopt);
    }
    if (pending)
        m_publish(std::move(pending->frame), pending->presentationTime);
}

}  // namespace mirovan
