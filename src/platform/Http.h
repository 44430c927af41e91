#pragma once
// One HTTP request, run to its end on the calling thread (the engine calls it
// from a worker thread). HTTP and HTTPS as the URL asks, the system's proxy
// settings, redirects followed within HTTP and HTTPS.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct HttpCall {
    std::string url;
    bool bPost = false; // else GET; a POST sends `body`
    std::vector<std::string> headers; // "Name: value"
    std::vector<uint8_t> body;
    std::string agent;
    double connectTimeout = 10.0; // seconds to reach the server
    double totalTimeout = 60.0;   // seconds for the whole request
    size_t maxReplyBytes = 4u << 20;
};

struct HttpOutcome {
    // The step at which the request stopped.
    enum Step {
        DONE,      // a status was received and the whole reply read
        OPEN,      // no session could be made
        CONNECT,   // the server was not reached (or not in time)
        SEND,      // reached, but no status came back
        STATUS,    // the reply carried no status
        READ,      // the status came, the reply's body did not arrive whole
        TOO_LARGE, // the reply grew past maxReplyBytes
        CANCELLED, // the caller's cancel flag was raised
    };
    Step step = OPEN;
    int errorCode = 0;   // the HTTP library's code for the failure
    bool bTimedOut = false;
    long status = 0;     // HTTP status, 0 when none came
    std::vector<uint8_t> body;
};

// `cancel` (may be null) is polled while the request runs.
HttpOutcome performHttp(const HttpCall& call, const std::atomic<bool>* cancel);

} // namespace platform
