// A phone command's output as the phone's adb server sends it under shell protocol v2:
// any bytes, after a server that accepts every request. A crash, a sanitizer finding, or
// output longer than what was sent fails the run; the packets' claimed lengths must cost
// nothing beyond the bytes that came.
#include "FakeADBServer.h"
#include "device/android/ADBServerCommands.h"
#include "device/android/ADBServerSocket.h"

using namespace mirovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzing::FakeADBServer server(true);
    server.setAnswer(std::string(reinterpret_cast<const char*>(data), size));
    try {
        const auto output = adb_server::shell(server.port(), "fuzz", "echo");
        // Repairing broken UTF-8 may at most triple a byte (U+FFFD).
        if (output && output->size() > 3 * size)
            fuzzing::broken("shell stream", "more output than the phone sent");
    } catch (const ADBServerSocketError&) {
    }
    return 0;
}
