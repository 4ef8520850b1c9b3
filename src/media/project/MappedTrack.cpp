/*
 * Opens a track and maps the whole of it, noting failure in a flag instead of throwing.
 */
#include "media/project/MappedTrack.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include "media/project/MediaFileIO.h"

namespace mirovan {

MappedTrack::MappedTrack(const ConfinedPath& path) {
    try {
        m_fd = openRegularFileForReading(path);
    } catch (const std::exception&) {
        return;
    }
    struct stat info {};
    if (::fstat(m_fd.get(), &info) != 0)
        return;
    m_size = static_cast<size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file counts as good without a mapping, and
    // samples() is then empty.
    if (m_size == 0) {
        m_ok = true;
        return;
    }
    void* data = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, m_fd.get(), 0);
    if (data == MAP_FAILED)
        return;
    m_data = data;
    m_ok = true;
}

MappedTrack::~MappedTrack() {
    // Set only once a mapping succeeded, so MAP_FAILED never gets here.
    if (m_data)
        ::munmap(m_data, m_size);
}

}  // namespace mirovan
