/*
 * Turns FFmpeg and system error codes into sentences for the user. A failed call goes through
 * checkFFmpeg into a MediaError, whose shorter constructor looks the reason up by code and hands
 * it to the longer one, where the text is put together.
 */
#include "media/project/MediaError.h"

#include "platform/core/ErrorSentence.h"

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
}

namespace mirovan {

MediaError::MediaError(const std::string& what, int code) : MediaError(what, code, mediaErrorReason(code)) {}

// The colon and the full stop are added here, so `reason` comes without either: "Cannot open
// a.mp3" with AVERROR(ENOENT) reads "Cannot open a.mp3: the file does not exist."
MediaError::MediaError(const std::string& what, int code, const std::string& reason)
    : std::runtime_error(what + ": " + reason + "."), m_code(code) {}

std::string describeError(const std::exception_ptr& error) { return errorSentence(error, "Unknown error"); }

std::string mediaErrorReason(int code) {
    // FFmpeg's own codes and negated errno values are both negative and do not collide, so one
    // switch can hold them together.
    switch (code) {
    case AVERROR_INVALIDDATA:
        return "it is damaged, or not a kind of media file this program reads (MPEG-4, QuickTime, MP3, WAV, "
               "AAC, FLAC, AIFF, Ogg or CAF)";
    case AVERROR_DECODER_NOT_FOUND:
        return "this program cannot decode its kind of video or sound";
    case AVERROR_ENCODER_NOT_FOUND:
        return "the FFmpeg on this computer has no encoder for the format";
    case AVERROR_STREAM_NOT_FOUND:
        return "it holds no video or sound of the kind needed";
    case AVERROR_EOF:
        return "the file ends too early";
    case AVERROR(ENOENT):
        return "the file does not exist";
    case AVERROR(EACCES):
    case AVERROR(EPERM):
        return "permission was denied";
    case AVERROR(ELOOP):
    case AVERROR(ENOTDIR):
    case AVERROR(EXDEV):
        return "it lies behind a link or outside its folder, and links are not followed there";
    case AVERROR(EISDIR):
        return "it is a folder";
    case AVERROR(EEXIST):
        return "a file of that name exists already";
    case AVERROR(ENOSPC):
        return "the disk is full";
    case AVERROR(EDQUOT):
        return "the disk quota is used up";
    case AVERROR(EROFS):
        return "the disk is read-only";
    case AVERROR(EFBIG):
        return "the file is too large";
    case AVERROR(EIO):
        return "the disk could not be read or written";
    case AVERROR(ENOMEM):
        return "there is not enough memory";
    // EINVAL has no single meaning, so a caller that knows more about it passes a reason of its
    // own or another code.
    case AVERROR(EINVAL):
        return "FFmpeg refused a setting or a value as invalid";
    default: {
        // av_strerror writes a generic text even for a code it does not know, so its result needs
        // no check.
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        return "FFmpeg reports \"" + std::string(text) + "\"";
    }
    }
}

// Zero and positive results pass through unchanged, since many FFmpeg calls return a count or an
// index on success.
int checkFFmpeg(int result, const char* what) {
    if (result < 0)
        throw MediaError(what, result);
    return result;
}

}  // namespace mirovan
