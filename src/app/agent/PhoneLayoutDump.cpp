/*
 * Runs one adb shell command that deletes the old layout file, dumps a new one and prints it. The
 * output is gathered piece by piece in a shared buffer while the caller waits for the process to
 * end.
 */
#include "app/agent/PhoneLayoutDump.h"

#include <mutex>

#include "agent/tools/phone/LayoutHierarchy.h"

namespace mirovan {
namespace {

// Owned jointly with the output callback, so the buffer lives as long as either needs it. The
// mutex guards both the text and the flag.
struct CollectedOutput {
    std::mutex mutex;
    std::string text;
    bool overflowed = false;
};

}  // namespace

std::optional<std::string> dumpPhoneLayout(const ADBClient& adb, const std::string& serial,
                                           std::chrono::milliseconds limit) {
    const std::string file(kPhoneLayoutFile);
    // adb joins these arguments into one line for the phone's shell, which is what interprets `&&`
    // and the redirection. The redirection keeps uiautomator's own message out of the printed
    // layout.
    std::vector<std::string> arguments{"-s", serial, "shell", "rm", "-f", file, "&&", "uiautomator", "dump",
                                       file, ">/dev/null", "&&", "cat", file};
    auto collected = std::make_shared<CollectedOutput>();
    RunningProcess process(adb.executable, std::move(arguments), adb.environment);
    process.setOnOutput([collected](const std::string& piece) {
        std::lock_guard lock(collected->mutex);
        // Overflow is final: with a limit of 10 and 8 bytes held, a piece of 5 sets the flag, and
        // a later piece of 1 is dropped although it would fit.
        if (collected->text.size() + piece.size() > kLargestLayoutDump)
            collected->overflowed = true;
        else if (!collected->overflowed)
            collected->text += piece;
    });
    try {
        process.start();
    } catch (const ProcessRunnerError&) {
        return std::nullopt;
    }
    // Releasing the process ends a dump that is still running.
    if (!process.waitForEnd(limit))
        return std::nullopt;
    std::lock_guard lock(collected->mutex);
    if (collected->overflowed)
        return std::nullopt;
    return std::move(collected->text);
}

}  // namespace mirovan
