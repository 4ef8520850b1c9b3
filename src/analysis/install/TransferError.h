#pragma once

#include <stdexcept>
#include <string>

namespace mirovan {

// A failed HTTPS transfer, by what went wrong rather than by the client library's codes,
// so that the download failures can pick the sentence the user sees.
class TransferError : public std::runtime_error {
public:
    enum class Code {
        notConnected,       // no route to any network
        connectionLost,     // the connection broke during the transfer
        cannotFindHost,
        cannotConnect,
        timedOut,           // nothing arrived for the idle limit
        secureConnectionFailed,
        certificateUntrusted,
        insecureAddress,    // an address or a redirect that is not https
        badServerResponse,
        tooLarge,           // the body went past the size it was allowed
        cancelled,
        other,
    };

    TransferError(Code code, const std::string& detail) : std::runtime_error(detail), m_code(code) {}
    Code code() const { return m_code; }

private:
    Code m_code;
};

}  // namespace mirovan
