/*
 * Compresses a video for the agent and reports where the result lies and how large it is. The
 * target text is parsed first into half, sharing or a megabyte limit, and a bad one is refused
 * before any work starts. The compression itself runs on a worker, so the coroutine is only
 * suspended meanwhile. Its outcome comes back as a path or a failure message, from which the
 * answer is built.
 */
#include "agent/tools/project/CompressTool.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <exception>
#include <limits>

#include "agent/server/ToolArguments.h"
#include "agent/tools/project/GivenPath.h"
#include "media/project/VideoCompressor.h"
#include "platform/core/NumberFormat.h"

namespace mirovan {
namespace {

constexpr std::string_view kTargetText = "target must be half, sharing or a limit like 25mb.";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Removes every "mb", not just a trailing one, and expects text that is already lower-cased.
std::string withoutMegabytes(std::string text) {
    for (auto at = text.find("mb"); at != std::string::npos; at = text.find("mb", at))
        text.erase(at, 2);
    return text;
}

std::string_view trimmedSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Compares the two names first and reads anything else as a number. A missing target becomes empty
// text and ends with the general message, as there is no default.
std::variant<CompressionTarget, std::string> compressionTarget(const std::optional<std::string>& target) {
    std::string text = target.value_or("");
    // tolower needs a value in the range of unsigned char, hence the inner cast for bytes above
    // 127.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "half")
        return CompressionTarget::half();
    if (text == "sharing")
        return CompressionTarget::sharing();

    const std::string rest = withoutMegabytes(text);
    std::string_view number = trimmedSpaces(rest);
    // from_chars accepts no plus sign, so one is removed here: "+25mb" is read as 25. A second
    // plus is refused just below.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    if (number.empty() || number.front() == '+')
        return std::string(kTargetText);
    int64_t megabytes = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), megabytes);
    // The whole text must be used up, so "25gb" fails at the "g". Zero, negative numbers and
    // values too large for 64 bits get the same message.
    if (error != std::errc() || end != number.data() + number.size() || megabytes <= 0)
        return std::string(kTargetText);
    // The number is parsed in 64 bits so that this case can be told apart: 3000000000mb gets a
    // message naming the largest limit rather than being cut down by the cast to int.
    if (megabytes > std::numeric_limits<int>::max())
        return "target must be a limit of at most " + std::to_string(std::numeric_limits<int>::max()) + "mb.";
    return CompressionTarget::limit(static_cast<int>(megabytes));
}

// Units are steps of 1000, not 1024: 1,500,000 bytes become 1500 KB, then 1.5, and read "1.5 MB".
std::string fileSizeText(uint64_t bytes) {
    if (bytes == 0)
        return "Zero KB";
    if (bytes < 1000)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    constexpr const char* units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = static_cast<double>(bytes) / 1000;
    std::size_t unit = 0;
    // Round first, so that 999,999 bytes read "1 MB" rather than "1,000 KB".
    while (unit + 1 < std::size(units) && std::round(value * 10) / 10 >= 1000) {
        value /= 1000;
        ++unit;
    }
    // Kilobytes are whole; larger units keep one decimal, dropped when it is zero.
    std::string number = unit == 0 ? formatFixed(value, 0) : formatFixed(value, 1);
    if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0)
        number.resize(number.size() - 2);
    return number + " " + units[unit];
}

// Both parameters are taken by value, so the project access and the arguments stay alive while the
// coroutine is suspended.
Task<MCPToolResult> compressVideo(std::shared_ptr<ProjectAccess> access, JSONValue arguments) {
    const auto source = existingAbsolutePath(arguments, "video_path");
    if (!source)
        co_return MCPToolResult::error("No video at video_path.");
    auto target = compressionTarget(stringArgument(arguments, "target"));
    if (const auto* refusal = std::get_if<std::string>(&target))
        co_return MCPToolResult::error(*refusal);

    const CompressionTarget chosen = std::get<CompressionTarget>(target);
    // Stays empty when the compression throws, which is how the check after the try block
    // recognizes a failure.
    std::filesystem::path written;
    std::string failure;
    try {
        // Fetched before the work is handed over, so that the compressor can see a stop request
        // made to this task.
        const std::stop_token stop = co_await currentStopToken();
        // Captures copies, so the worker does not depend on the coroutine's local variables.
        auto work = [source = *source, chosen, stop] { return VideoCompressor::compress(source, chosen, stop); };
        written = co_await runBlocking(access->host().workers(), work);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (written.empty())
        co_return MCPToolResult::error("Compression failed: " + failure);
    std::error_code unreadable;
    // The overload with an error code does not throw. A size that cannot be read is shown as "Zero
    // KB", and the path is still reported.
    const auto bytes = std::filesystem::file_size(written, unreadable);
    std::string answer = "Compressed: " + written.string() + "\nSize: " + fileSizeText(unreadable ? 0 : bytes);
    if (const std::string note = VideoCompressor::limitNote(written, chosen); !note.empty())
        answer += "\n" + note;
    co_return MCPToolResult::text(answer);
}

}  // namespace mirovan
