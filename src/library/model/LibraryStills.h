#pragma once

#include <QImage>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "media/project/ProjectBundle.h"
#include "platform/core/Geometry.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {

// The cards' stills for one projects window: decoded on workers (one decode per core at
// most), asked for only by cards on screen, dropped from the queue when their card
// scrolls away before its turn, and kept (up to a byte budget) so scrolling back shows
// them at once. Main thread, apart from the decoding.
class LibraryStills {
public:
    using Decoder = std::function<std::optional<QImage>(const ProjectBundle&, Size maximumSize)>;

    static constexpr Size kMaximumSize{480, 340};
    static constexpr int64_t kBudgetBytes = 64 << 20;

    LibraryStills(MainExecutor& main, Decoder decode, std::size_t workers = ThreadPool::usableCoreCount());
    ~LibraryStills();
    LibraryStills(const LibraryStills&) = delete;
    LibraryStills& operator=(const LibraryStills&) = delete;

    // The still of a card being drawn: null while it loads and when the bundle has none.
    // The first ask queues the decode.
    const QImage* still(const std::filesystem::path& bundle);

    // A full repaint of the grid is framed by these: a queued decode whose card was not
    // drawn in between is dropped, and the cache keeps the drawn stills first.
    void beginFrame();
    void endFrame();

    // Told on the main thread when a decode has finished, with or without a picture.
    Signal<std::filesystem::path>& finished() { return m_finished; }

    // How many decodes have started, for the benchmarks and tests.
    int64_t decodesStarted() const { return m_started->load(); }

private:
    struct Entry {
        std::optional<QImage> image;
        bool done = false;
        std::shared_ptr<std::atomic<bool>> dropped = std::make_shared<std::atomic<bool>>(false);
        uint64_t lastFrame = 0;
    };
    using Self = std::weak_ptr<LibraryStills*>;

    void land(const std::filesystem::path& bundle, std::optional<QImage> image);
    void trimToBudget();
    void startQueued();

    MainExecutor& m_main;
    Decoder m_decode;
    std::unordered_map<std::string, Entry> m_entries;
    std::unordered_set<std::string> m_drawn;
    // Decodes asked for while the grid paints, started once the paint is over, so that
    // waking workers never interrupt it.
    std::vector<std::function<void()>> m_queued;
    uint64_t m_frame = 1;
    int64_t m_bytes = 0;
    Signal<std::filesystem::path> m_finished;
    std::shared_ptr<std::atomic<int64_t>> m_started = std::make_shared<std::atomic<int64_t>>(0);
    std::shared_ptr<LibraryStills*> m_self;
    // Last, so its threads are joined before the rest goes.
    ThreadPool m_workers;
};

}  // namespace mirovan
