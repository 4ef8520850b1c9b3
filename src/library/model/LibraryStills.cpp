/*
 * Decodes card pictures on a worker pool and caches them by bundle path. The first request adds an
 * entry and queues a decode; a task posted to the main executor hands the queue to the workers,
 * and each result is posted back to `land`, which stores it and notifies. Only the main thread
 * touches the entries; workers share just the atomic flags and counter.
 */
#include "library/model/LibraryStills.h"

namespace mirovan {

LibraryStills::LibraryStills(MainExecutor& main, Decoder decode, std::size_t workers)
    : m_main(main),
      m_decode(std::move(decode)),
      m_self(std::make_shared<LibraryStills*>(this)),
      m_workers(std::max<std::size_t>(1, workers), "Mirovan.Stills") {}

LibraryStills::~LibraryStills() {
    // Queued decodes are dropped; the pool then waits only for those already running.
    for (auto& [key, entry] : m_entries)
        entry.dropped->store(true);
    // From here on, tasks already posted to the main executor find no object and do nothing.
    m_self.reset();
}

const QImage* LibraryStills::still(const std::filesystem::path& bundle) {
    const std::string key = bundle.string();
    m_drawn.insert(key);
    auto [place, inserted] = m_entries.try_emplace(key);
    Entry& entry = place->second;
    entry.lastFrame = m_frame;
    // The pointer leads into the cache and holds only until the entry is erased, which `endFrame`
    // or a landing picture can cause.
    if (!inserted)
        return entry.image ? &*entry.image : nullptr;
    // One post serves the whole batch, because `startQueued` empties the queue.
    if (m_queued.empty())
        m_main.post([self = Self(m_self)] {
            if (const auto stills = self.lock())
                (*stills)->startQueued();
        });
    m_queued.push_back(
        [self = Self(m_self), &main = m_main, decode = m_decode, dropped = entry.dropped, started = m_started, bundle] {
            if (dropped->load())
                return;
            started->fetch_add(1);
            auto image = std::make_shared<std::optional<QImage>>(decode(ProjectBundle(bundle), kMaximumSize));
            main.post([self, bundle, image, dropped] {
                // A bundle dropped and asked for again has a new entry with its own flag. Testing
                // the old flag keeps the earlier decode from landing there and having its bytes
                // counted twice.
                const auto stills = self.lock();
                if (stills && !dropped->load())
                    (*stills)->land(bundle, std::move(*image));
            });
        });
    return nullptr;
}

void LibraryStills::startQueued() {
    for (auto& decode : std::exchange(m_queued, {}))
        m_workers.post(std::move(decode));
}

void LibraryStills::beginFrame() {
    ++m_frame;
    m_drawn.clear();
}

void LibraryStills::endFrame() {
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Finished entries stay even without a picture, so a bundle that has none is not decoded
        // again on each paint.
        if (!entry->second.done && !m_drawn.contains(entry->first)) {
            entry->second.dropped->store(true);
            entry = m_entries.erase(entry);
        } else {
            ++entry;
        }
    }
    trimToBudget();
}

void LibraryStills::land(const std::filesystem::path& bundle, std::optional<QImage> image) {
    const auto place = m_entries.find(bundle.string());
    if (place == m_entries.end())
        return;
    Entry& entry = place->second;
    entry.done = true;
    if (image)
        m_bytes += image->sizeInBytes();
    entry.image = std::move(image);
    trimToBudget();
    m_finished.notify(bundle);
}

void LibraryStills::trimToBudget() {
    while (m_bytes > kBudgetBytes) {
        // The least recently drawn picture that is not on screen now goes first.
        auto oldest = m_entries.end();
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            if (entry->second.image && entry->second.lastFrame < m_frame &&
                (oldest == m_entries.end() || entry->second.lastFrame < oldest->second.lastFrame))
                oldest = entry;
        // Everything left was drawn in the current frame, so the cache may exceed its budget. At 4
        // bytes a pixel a 480 by 340 still takes 652,800 bytes, and 102 of them fit.
        if (oldest == m_entries.end())
            return;
        m_bytes -= oldest->second.image->sizeInBytes();
        m_entries.erase(oldest);
    }
}

}  // namespace mirovan
