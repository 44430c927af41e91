/*
 * Performs one blocking HTTP GET or POST with libcurl and sorts the result by the step where it
 * ended. A Transfer record, passed to both callbacks, ties the call's reply limit and cancel flag
 * to the outcome being filled. The body callback appends until the limit is reached, and the
 * progress callback polls the cancel flag. After the transfer, the curl result, the response code
 * and the connect time decide the step.
 */
#include "platform/Http.h"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

struct Transfer {
    HttpOutcome* outcome;
    size_t maxBytes;
    const std::atomic<bool>* cancel;
    bool bTooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::vector<uint8_t>& body = t->outcome->body;
    // A chunk that would pass the limit is refused, so the body never holds more than maxBytes.
    // For example, with maxBytes 1000, 900 bytes stored and a 200-byte chunk arriving, the body
    // stays at 900 and bTooLarge is set.
    if (body.size() + n > t->maxBytes) {
        t->bTooLarge = true;
        return 0; // ends the transfer
    }
    body.insert(body.end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which becomes
    // CANCELLED. A null flag never cancels.
    return t->cancel && t->cancel->load(std::memory_order_relaxed) ? 1 : 0;
}

long milliseconds(double seconds)
{
    // Zero, negative and NaN timeouts become 1 ms, because libcurl reads 0 as no limit or as its
    // default. For example, 2.5 s gives 2500 ms, and anything over a day is capped at 86,400,000
    // ms.
    if (!(seconds > 0.0))
        return 1;
    return seconds > 86400.0 ? 86400000L : static_cast<long>(seconds * 1000.0 + 0.5);
}

} // namespace

HttpOutcome performHttp(const HttpCall& call, const std::atomic<bool>* cancel)
{
    static std::once_flag globalInit;
    // The global init runs once per process, even when calls come from several threads.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpOutcome outcome;
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.step = HttpOutcome::OPEN;
        outcome.errorCode = CURLE_FAILED_INIT;
        return outcome;
    }
    Transfer transfer{&outcome, call.maxReplyBytes, cancel};
    curl_slist* headers = nullptr;
    for (const std::string& h : call.headers)
        headers = curl_slist_append(headers, h.c_str());
    // The body goes at once, without waiting for a "100 Continue".
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
    // Only http and https are allowed, both for the first request and after a redirect, and at
    // most 5 redirects are followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // NOSIGNAL stops libcurl from using signals for its timeouts, which is required when transfers
    // run on threads other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, call.agent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(call.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, milliseconds(call.totalTimeout));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    if (call.bPost) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // An empty body still passes a non-null pointer with size 0, so the POST goes out with an
        // empty body.
        const char* fields = call.body.empty() ? "" : reinterpret_cast<const char*>(call.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, fields);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    outcome.errorCode = static_cast<int>(result);
    outcome.bTimedOut = result == CURLE_OPERATION_TIMEDOUT;
    // OK without a status code is STATUS. TOO_LARGE is tested before READ because a body cut off
    // by the limit already has a status. A failure with no connection made, or with a resolve or
    // connect error, is CONNECT, and the remaining failures are SEND.
    if (result == CURLE_OK) {
        outcome.step = outcome.status > 0 ? HttpOutcome::DONE : HttpOutcome::STATUS;
    } else if (transfer.bTooLarge) {
        outcome.step = HttpOutcome::TOO_LARGE;
    } else if (result == CURLE_ABORTED_BY_CALLBACK) {
        outcome.step = HttpOutcome::CANCELLED;
    } else if (outcome.status > 0) {
        outcome.step = HttpOutcome::READ;
    } else if (connectTime <= 0 || result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
               result == CURLE_COULDNT_CONNECT) {
        outcome.step = HttpOutcome::CONNECT;
    } else {
        outcome.step = HttpOutcome::SEND;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return outcome;
}

} // namespace platform
