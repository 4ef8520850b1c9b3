/*
 * Puts a callback in place of FFmpeg's process-wide logger, which formats each message and passes
 * it to the program's own log.
 */
#include "media/project/FFmpegLog.h"

#include <cstdarg>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/core/Log.h"

namespace mirovan {

namespace {

const LogCategory kFFmpegLogLog("FFmpeg");

// FFmpeg may call this from several threads at once, so the working text and the prefix flag are
// locals.
void forward(void* object, int level, const char* format, va_list arguments) {
    // FFmpeg's levels rise with detail, so this drops debug and trace messages before any
    // formatting.
    if (level > AV_LOG_VERBOSE)
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &prefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (text.empty())
        return;
    kFFmpegLogLog.write(level <= AV_LOG_ERROR ? LogLevel::Warning : LogLevel::Debug, text);
}

}  // namespace

void routeFFmpegLog() {
    static std::once_flag installed;
    std::call_once(installed, [] { av_log_set_callback(forward); });
}

}  // namespace mirovan
