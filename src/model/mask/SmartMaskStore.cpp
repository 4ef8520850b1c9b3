/*
 * Serves decoded mask frames from tables keyed by file path, reading the disk on a miss. A lookup
 * checks both tables under the lock, releases it to read and decode, then locks again to record
 * the frames or the failure. Two threads that miss together can therefore both decode one file,
 * and the later result replaces the earlier in the cache.
 */
#include "model/mask/SmartMaskStore.h"

#include <algorithm>
#include <stdexcept>

#include "model/project/DocumentDecoding.h"
#include "platform/core/RegularFile.h"

namespace mirovan {

namespace {

// Normalised by spelling alone, so `a/./b` and `a/b` give the same folder. Cached paths keep the
// spelling of their request, which is why forget normalises both sides before comparing.
std::filesystem::path masksFolder(const std::filesystem::path& bundle) {
    return (bundle / "masks").lexically_normal();
}

}  // namespace

SmartMaskStore& SmartMaskStore::shared() {
    static SmartMaskStore store;
    return store;
}

std::filesystem::path SmartMaskStore::fileURL(std::string_view name, const std::filesystem::path& bundle) {
    return bundle / "masks" / name;
}

SmartMaskFrames SmartMaskStore::read(std::string_view name, const std::filesystem::path& bundle,
                                     uint64_t largestFrameCount) {
    if (!isPlainFileName(name))
        throw std::invalid_argument("a smart mask's frames file must be a plain file name");
    const std::string bytes = readRegularFile(ConfinedPath(bundle, std::filesystem::path("masks") / name), kLargestFile);
    return SmartMaskFrames::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                   largestFrameCount);
}

std::shared_ptr<const SmartMaskFrames> SmartMaskStore::frames(std::string_view name,
                                                              const std::filesystem::path& bundle,
                                                              const std::function<uint64_t()>& largestFrameCount) {
    if (!isPlainFileName(name))
        return nullptr;
    const auto url = fileURL(name, bundle);
    {
        std::lock_guard lock(m_lock);
        if (const auto cached = m_cache.find(url); cached != m_cache.end())
            return cached->second;
        if (m_unreadable.contains(url))
            return nullptr;
    }
    std::shared_ptr<const SmartMaskFrames> decoded;
    try {
        // The frame limit is asked for here, outside the lock, so its callback may take time or
        // call this store.
        decoded = std::make_shared<const SmartMaskFrames>(read(name, bundle, largestFrameCount()));
    } catch (const std::exception&) {
        std::lock_guard lock(m_lock);
        m_unreadable.insert(url);
        return nullptr;
    }
    std::lock_guard lock(m_lock);
    m_cache[url] = decoded;
    return decoded;
}

// Paths marked unreadable stay marked here. Frames a caller still holds outlive the erased entry
// through their shared pointer.
void SmartMaskStore::forgetFiles(const std::vector<std::string>& names, const std::filesystem::path& bundle) {
    std::lock_guard lock(m_lock);
    for (const std::string& name : names)
        m_cache.erase(fileURL(name, bundle));
}

void SmartMaskStore::forget(const std::filesystem::path& bundle) {
    const auto folder = masksFolder(bundle);
    auto inFolder = [&](const std::filesystem::path& url) { return url.parent_path().lexically_normal() == folder; };
    std::lock_guard lock(m_lock);
    std::erase_if(m_cache, [&](const auto& entry) { return inFolder(entry.first); });
    std::erase_if(m_unreadable, inFolder);
}

}  // namespace mirovan
