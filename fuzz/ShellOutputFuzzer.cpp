// A phone command's output as the adb server sends it for a phone without shell protocol
// v2: any bytes until the server closes the stream. A crash, a sanitizer finding, or
// output longer than what was sent fails the run.
#include "FakeADBServer.h"
#include "device/android/ADBServerCommands.h"
#include "device/android/ADBServerSocket.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FakeADBServer server(false);
    server.setAnswer(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const auto output = adb_server::shell(server.port(), "fuzz", "echo");
        if (!output)
            fuzzing::broken("shell output", "output that ended with the stream was refused");
        // Repairing broken UTF-8 may at most triple a byte (U+FFFD).
        if (output->size() > 3 * size)
            fuzzing::broken("shell output", "more output than the phone sent");
    } catch (const ADBServerSocketError&) {
    }
    return 0;
}
