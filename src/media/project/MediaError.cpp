#include "media/project/MediaError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace mirovan {

MediaError::MediaError(const std::string& what, int code)
    : std::runtime_error(what + ": " + ffmpegErrorText(code) + " (" + std::to_string(code) + ")"),
      m_code(code) {}

std::string ffmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int checkFFmpeg(int result, const char* what) {
    if (result < 0)
        throw MediaError(what, result);
    return result;
}

}  // namespace mirovan
