#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/project/audio/AudioMix.h"
#include "model/project/recording/RecordingLog.h"
#include "media/project/SegmentFile.h"
#include "model/project/recording/VideoSegment.h"
#include "platform/core/ConfinedPath.h"
#include "platform/core/JsonDocument.h"

namespace mirovan {

struct ProjectEdits;
struct ProjectMeta;

// The largest size each document of a bundle may have: several times its largest honest
// use (a three-hour recording logs 650,000 stage samples), and small enough that parsing
// it stays within memory. Larger files are refused before they are read.
struct DocumentSizeLimits {
    static constexpr uint64_t meta = 1 << 20;
    static constexpr uint64_t edits = 64 << 20;
    static constexpr uint64_t events = 256 << 20;
    static constexpr uint64_t segments = 16 << 20;  // segments.json, webcam.json
    static constexpr uint64_t trackInfo = 1 << 20;  // audio.json, voice.json
};

// A file name taken from a document that is not a single plain name inside the bundle.
class BundlePathError : public std::runtime_error {
public:
    explicit BundlePathError(std::string_view name);
};

// A project on disk: a ".mirovan" folder with "meta.json" and "project.json", the raw
// recording in "recording" (segments.json, webcam.json, events.json, audio.json,
// voice.json and the media they name), imported music in "music" and smart-mask data in
// "masks". It writes the JSON documents (sorted keys, compact, replaced atomically),
// music copies and smart-mask files; it keeps no open files. Every operation throws the
// file system's or the encoder's error. A bundle travels between people, so every file
// inside it is named as a ConfinedPath: no link inside the bundle is ever followed.
class ProjectBundle {
public:
    explicit ProjectBundle(std::filesystem::path url) : m_url(std::move(url)) {}

    const std::filesystem::path& url() const { return m_url; }
    ConfinedPath metaFile() const { return inside("meta.json"); }
    ConfinedPath editsFile() const { return inside("project.json"); }
    std::filesystem::path recordingFolder() const { return m_url / "recording"; }
    std::filesystem::path musicFolder() const { return m_url / "music"; }
    std::filesystem::path masksFolder() const { return m_url / "masks"; }

    // A document or media file named by a document, inside "recording". Throws
    // BundlePathError for anything but a plain file name, so no document can point
    // outside the bundle.
    ConfinedPath recordingFile(std::string_view name) const;
    // The segments' files inside "recording". A segment whose name is not plain keeps
    // its place in the list with an empty path, so it is simply never read.
    std::vector<SegmentFile> segmentFiles(const std::vector<VideoSegment>& segments) const;
    // A stored music name inside "music" (not checked for existence); none for a name
    // that is not plain.
    std::optional<ConfinedPath> musicURL(std::string_view storedName) const;

    // Creates "recording" with the package and any missing parents; no error if present.
    void createRecordingDirectory() const;

    // These write into "recording", which must exist already.
    void writeSegments(const std::vector<VideoSegment>& segments) const;
    void writeWebcamSegments(const std::vector<VideoSegment>& segments) const;
    void writeSegmentList(const std::vector<VideoSegment>& segments, std::string_view fileName) const;
    void writeLog(const RecordingLog& log) const;
    // Writes "<name>.json" ("audio" or "voice").
    void writeTrackInfo(const AudioTrackInfo& info, std::string_view name) const;

    // The edit document; a missing file, one larger than its limit or one that does not
    // decode throws.
    static ProjectEdits readEdits(const ConfinedPath& source);

    // Callers pass metaFile() and editsFile().
    static void writeMeta(const ProjectMeta& meta, const ConfinedPath& destination);
    static void writeEdits(const ProjectEdits& edits, const ConfinedPath& destination);

    // Encodes first (a value that cannot be encoded touches nothing), then replaces the
    // destination atomically.
    template <class T>
    static void writeJSON(const T& value, const ConfinedPath& destination) {
        writeJsonText(writeJson(encodeJson(value)), destination);
    }
    static void writeJsonText(std::string_view text, const ConfinedPath& destination);

    // Copies an audio file the user picked into "music" (created if missing) as "<8 UUID
    // digits>-<file name>" and returns that stored name. Links in the user's choice are
    // followed; a name too long for the prefix loses the end of its stem, keeping its
    // extension.
    std::string importMusic(const std::filesystem::path& source) const;

    // Writes an encoded smart-mask payload into "masks" (created if missing) as
    // "<UUID>.smartmask" and returns that name.
    std::string writeSmartMask(std::string_view encodedFrames) const;

    friend bool operator==(const ProjectBundle&, const ProjectBundle&) = default;

private:
    ConfinedPath inside(const std::filesystem::path& relative) const { return {m_url, relative}; }
    // Creates the bundle's folder if missing and the named folder inside it.
    void createFolder(const char* name) const;

    std::filesystem::path m_url;
};

}  // namespace mirovan

template <>
struct std::hash<mirovan::ProjectBundle> {
    size_t operator()(const mirovan::ProjectBundle& bundle) const noexcept {
        return std::filesystem::hash_value(bundle.url());
    }
};
