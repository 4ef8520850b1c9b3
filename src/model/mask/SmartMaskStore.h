#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "model/mask/SmartMaskFrames.h"

namespace mirovan {

// Reads the frames file a mask names in its project's "masks" folder, decodes it once and
// keeps it for the rest of the process; a file that cannot be read or decoded is
// remembered as such, until its project is forgotten. Any thread may call it; the lock is
// never held while a file is read.
class SmartMaskStore {
public:
    // Frames files larger than this are refused unread.
    static constexpr uint64_t kLargestFile = uint64_t{256} << 20;

    static SmartMaskStore& shared();

    // The decoded frames of the file `name` in the bundle's "masks" folder, or null when
    // the name is not a plain file name or the file cannot be read or decoded.
    // `largestFrameCount` gives the most frames the recording can honestly have; it is
    // asked only when the file is read.
    std::shared_ptr<const SmartMaskFrames> frames(std::string_view name, const std::filesystem::path& bundle,
                                                  const std::function<uint64_t()>& largestFrameCount);
    static std::filesystem::path fileURL(std::string_view name, const std::filesystem::path& bundle);
    // Drops everything cached or marked unreadable for files of the bundle's "masks" folder.
    void forget(const std::filesystem::path& bundle);
    // Drops the decoded frames of those files of the bundle's "masks" folder; a later
    // request reads them again.
    void forgetFiles(const std::vector<std::string>& names, const std::filesystem::path& bundle);

    // The reading itself: a plain name, a regular file within the size limit, reached
    // without following any link inside the bundle, of at most `largestFrameCount`
    // frames. Throws std::invalid_argument for a name that is not plain, and the reading
    // and decoding errors.
    static SmartMaskFrames read(std::string_view name, const std::filesystem::path& bundle, uint64_t largestFrameCount);

private:
    std::mutex m_lock;
    std::map<std::filesystem::path, std::shared_ptr<const SmartMaskFrames>> m_cache;
    std::set<std::filesystem::path> m_unreadable;
};

}  // namespace mirovan
