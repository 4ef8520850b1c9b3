#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/MainExecutor.h"
#include "video/VideoFrame.h"

namespace mirovan {

// Carries decoded frames from a source thread to the main thread with at most one post
// waiting: a frame that arrives while the post is pending replaces the one it carries,
// so a busy main thread sees the newest frame, not a backlog.
class LatestFramePost : public std::enable_shared_from_this<LatestFramePost> {
public:
    using Publish = std::function<void(VideoFrameRef frame, int64_t presentationTime)>;

    // `publish` runs on `main`.
    static std::shared_ptr<LatestFramePost> make(Executor& main, Publish publish);

    // From any thread.
    void offer(VideoFrameRef frame, int64_t presentationTime);

private:
    LatestFramePost(Executor& main, Publish publish) : m_main(main), m_publish(std::move(publish)) {}
    void deliver();

    struct Pending {
        VideoFrameRef frame;
        int64_t presentationTime = 0;
    };

    Executor& m_main;
    const Publish m_publish;
    std::mutex m_lock;
    std::optional<Pending> m_pending;  // set exactly while a post waits
};

}  // namespace mirovan
