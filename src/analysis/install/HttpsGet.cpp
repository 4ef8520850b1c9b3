/*
 * Runs one blocking libcurl transfer per call and turns its outcome into a status, a TransferError
 * or the exception of a callback. httpsGet keeps a Transfer on its stack, which libcurl hands to
 * receive and checkStop while curl_easy_perform runs. receive records there why it ended a
 * transfer, and httpsGet reads those records before curl's own result code, which codeOf
 * translates. resolveHttpsAddress stands apart and only uses curl's URL parser.
 */
#include "analysis/install/HttpsGet.h"

#include <cerrno>
#include <exception>
#include <memory>
#include <mutex>

#include <curl/curl.h>

#include "analysis/install/TransferError.h"

namespace mirovan {

namespace {

// Global setup has to come before the first handle; call_once makes threads that arrive together
// wait for the one doing it.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// Lives for one httpsGet call. The pointers refer to the caller's arguments, which outlast the
// blocking perform.
struct Transfer {
    CURL* curl = nullptr;
    const HttpsGetOptions* options = nullptr;
    const std::function<void(std::string_view)>* body = nullptr;
    const std::function<void(std::int64_t)>* progress = nullptr;
    std::stop_token stop;
    std::int64_t received = 0;
    long refusedStatus = 0;        // an answer outside 2xx, whose body is dropped
    bool tooLarge = false;
    std::exception_ptr bodyError;  // what the body sink threw
};

// Returning CURL_WRITEFUNC_ERROR leaves curl with only a general write error, so the real reason
// is stored in the Transfer first.
size_t receive(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t length = size * count;
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        transfer.refusedStatus = status;
        return CURL_WRITEFUNC_ERROR;
    }
    // Subtracting avoids the overflow that adding could cause when maxBytes is INT64_MAX. With
    // maxBytes 100 and 90 received, a chunk of 10 passes and one of 11 is refused whole, before
    // the body sink sees any of it.
    if (static_cast<std::int64_t>(length) > transfer.options->maxBytes - transfer.received) {
        transfer.tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // No exception may cross curl's C frames, so one from the body sink or from progress is kept
    // here and rethrown by httpsGet.
    try {
        (*transfer.body)(std::string_view(data, length));
        transfer.received += static_cast<std::int64_t>(length);
        if (*transfer.progress)
            (*transfer.progress)(transfer.received);
    } catch (...) {
        transfer.bodyError = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return length;
}

// A nonzero result makes curl abort with CURLE_ABORTED_BY_CALLBACK, which codeOf reports as
// cancelled.
int checkStop(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(context)->stop.stop_requested() ? 1 : 0;
}

TransferError::Code codeOf(CURLcode result, CURL* curl) {
    using Code = TransferError::Code;
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST: return Code::cannotFindHost;
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        // The system's errno tells a missing network from a host that does not accept: ENETUNREACH
        // gives notConnected, ECONNREFUSED gives cannotConnect.
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
        return osError == ENETUNREACH ? Code::notConnected : Code::cannotConnect;
    }
    case CURLE_OPERATION_TIMEDOUT: return Code::timedOut;
    case CURLE_SSL_CONNECT_ERROR: return Code::secureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return Code::certificateUntrusted;
    // Reached for a plain http address, be it the first one or a redirect's, because httpsGet
    // allows https alone.
    case CURLE_UNSUPPORTED_PROTOCOL: return Code::insecureAddress;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return Code::connectionLost;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return Code::badServerResponse;
    case CURLE_ABORTED_BY_CALLBACK: return Code::cancelled;
    default: return Code::other;
    }
}

}  // namespace

long httpsGet(const std::string& url, const HttpsGetOptions& options,
              const std::function<void(std::string_view)>& body,
              const std::function<void(std::int64_t)>& progress, std::stop_token stop) {
    initialiseCurlOnce();
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        throw TransferError(TransferError::Code::other, "no HTTP client");
    Transfer transfer;
    transfer.curl = curl.get();
    transfer.options = &options;
    transfer.body = &body;
    transfer.progress = &progress;
    transfer.stop = std::move(stop);
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    // Keeps curl from using signals for its timeouts, which do not go well with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.idleSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.idleSeconds);
    if (!options.certificateAuthorityFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, options.certificateAuthorityFile.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress function only while NOPROGRESS is off; without this a stop request
    // would go unseen.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &checkStop);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode result = curl_easy_perform(c);
    // The stored reasons go first, since each also leaves a write error in result, which codeOf
    // would turn into other.
    if (transfer.bodyError)
        std::rethrow_exception(transfer.bodyError);
    if (transfer.refusedStatus != 0)
        return transfer.refusedStatus;
    if (transfer.tooLarge)
        throw TransferError(TransferError::Code::tooLarge, "the answer is longer than it may be");
    if (result != CURLE_OK)
        throw TransferError(codeOf(result, c), curl_easy_strerror(result));
    // A refused answer with an empty body does not reach receive, so a bare 404 is returned from
    // here, like a finished 2xx.
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string resolveHttpsAddress(const std::string& base, const std::string& relative) {
    initialiseCurlOnce();
    CURLU* handle = curl_url();
    if (!handle)
        return {};
    std::string resolved;
    char* scheme = nullptr;
    char* host = nullptr;
    char* full = nullptr;
    if (curl_url_set(handle, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
        curl_url_set(handle, CURLUPART_URL, relative.c_str(), 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_URL, &full, 0) == CURLUE_OK && std::string_view(scheme) == "https" &&
        *host != '\0')
        resolved = full;
    // When a step fails, the pointers after it are still null, which curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(full);
    curl_url_cleanup(handle);
    return resolved;
}

}  // namespace mirovan
