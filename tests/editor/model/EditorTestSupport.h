#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "editor/model/EditorModel.h"
#include "media/project/MedialessBundle.h"
#include "media/project/ProjectBundle.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/UniqueFd.h"
#include "platform/core/Uuid.h"

namespace mirovan::editortest {

// A fresh folder under the system's temporary folder, removed with its owner.
class Folder {
public:
    Folder() : m_path(std::filesystem::temp_directory_path() / ("mirovan-editor-" + Uuid::random().text())) {
        std::filesystem::create_directories(m_path);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A bundle with a recording of `duration` seconds on a 1000 × 600 stage and no media.
inline ProjectBundle makeBundle(const std::filesystem::path& folder, double duration = 30,
                                const RecordingLog& log = {}) {
    return test::makeMedialessBundle(folder, duration, log);
}

// Makes a folder unwritable for as long as this lives, also for root (which ignores
// permission bits): through the immutable flag there. Check `applied` first.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {
        if (::geteuid() != 0) {
            applied = ::chmod(m_folder.c_str(), 0555) == 0;
            return;
        }
        m_fd = UniqueFd(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        int flags = 0;
        if (m_fd && ::ioctl(m_fd.get(), FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            applied = ::ioctl(m_fd.get(), FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ReadOnlyFolder() { release(); }
    void release() {
        if (!applied)
            return;
        applied = false;
        if (::geteuid() != 0) {
            ::chmod(m_folder.c_str(), 0755);
            return;
        }
        int flags = 0;
        if (::ioctl(m_fd.get(), FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd.get(), FS_IOC_SETFLAGS, &flags);
        }
    }
    bool applied = false;

private:
    std::filesystem::path m_folder;
    UniqueFd m_fd;
};

// Counts the files renamed into a folder (an atomic replacement is one such rename).
class RenameWatch {
public:
    explicit RenameWatch(const std::filesystem::path& folder)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(m_fd.get(), folder.c_str(), IN_MOVED_TO);
    }
    // Renames onto `name` seen so far.
    int count(const std::string& name) {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(m_fd.get(), buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (char* at = buffer; at < buffer + length;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len && name == event->name)
                    ++m_seen;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_seen;
    }

private:
    UniqueFd m_fd;
    int m_seen = 0;
};

// A pipeline with a renderer whose frames come at once, empty; tests override the
// readings of the renderer they need.
class EmptyFramesPipeline : public FramePipeline {
public:
    class Player final : public FramePlayer {
    public:
        Task<void> prime(double) override { co_return; }
        Task<PlaybackFrame> frame(double, double) override { co_return PlaybackFrame{}; }
    };

    void rebuild(const ProjectEdits&, double, bool) override {}
    bool hasRenderer() const override { return true; }
    std::shared_ptr<FramePlayer> makePlayer() override { return std::make_shared<Player>(); }
};

}  // namespace mirovan::editortest
