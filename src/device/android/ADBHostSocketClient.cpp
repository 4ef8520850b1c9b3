/*
 * Each query opens a connection of its own, sends one request and reads one length-prefixed
 * answer, which the version and status functions then decode.
 */
#include "device/android/ADBHostSocketClient.h"

#include "device/android/ADBServerSocket.h"
#include "model/phone/TextDecoding.h"

namespace mirovan {

std::optional<std::string> queryADBHost(std::string_view request, uint16_t port) {
    try {
        ADBServerSocket server(port, std::chrono::seconds(1));
        server.request(request);
        return server.readLengthPrefixed();
    } catch (const ADBServerSocketError&) {
        return std::nullopt;
    }
}

std::optional<int64_t> queryServerVersion(uint16_t port) {
    const auto payload = queryADBHost("host:version", port);
    if (!payload)
        return std::nullopt;
    return parseADBHostVersion(repairedUTF8(*payload));
}

std::optional<ADBServerStatus> queryServerStatus(uint16_t port) {
    const auto payload = queryADBHost("host:server-status", port);
    if (!payload)
        return std::nullopt;
    // The status is a binary record, so it goes to the decoder untouched; repairing it as text
    // could change its bytes.
    return ADBServerStatus::decode(*payload);
}

}  // namespace mirovan
