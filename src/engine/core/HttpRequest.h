#pragma once
// One HTTP request sent on a worker thread: a POST of a multipart form when
// fields were added, else a GET. The owner polls getState() once per frame;
// on FAILED or DONE it reads the result text or the response and calls
// resetState(), so that the outcome is handled once.
//
// The worker and the request share their state block: the owner may delete a
// running request at any time. The worker is then told to stop, finishes on
// its own and drops its outcome.
//
// Multipart body: every field adds CR LF "--" boundary CR LF, the
// Content-Disposition line (with "; filename=..." CR LF "Content-Type:
// application/octet-stream" for a file), CR LF CR LF and its bytes; start()
// closes it with CR LF "--" boundary "--" CR LF.
#include "engine/core/MemoryBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HttpRequest {
public:
    enum State { IDLE = 0, RUNNING = 1, FAILED = 2, DONE = 3 };

    static constexpr const char* BOUNDARY = "---------------------------7d33992b80330";

    // `host` may carry a port ("example.org:8080") and a scheme ("https://");
    // without one the request is plain HTTP. `path` starts with "/".
    HttpRequest(const std::wstring& host, const std::wstring& path);
    virtual ~HttpRequest();

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Not while the request runs (ignored then). An empty file name gives a
    // plain field.
    void addFormField(const void* bytes, int count, const std::wstring& fieldName, const std::wstring& fileName);
    // "platform", "gameName", "gameVersion", "gamePatch".
    void addStandardFields();
    // Closes the body, sets RUNNING and starts the worker. A request is sent
    // once: a second start is ignored.
    void start();

    // Read first (acquire): the result text and the response are complete
    // once it shows FAILED or DONE.
    int getState() const;
    // FAILED or DONE back to IDLE after the owner took the outcome.
    void resetState();
    // The failure message after FAILED, else empty.
    const std::wstring& getResultText() const;
    // The reply body after DONE.
    const MemoryBlock& getResponse() const;

    // Workers still running, dropped requests' included (a program that ends
    // may wait for them).
    static int countRunningWorkers();

    const std::vector<uint8_t>& getBody() const { return body; }
    bool hasBody() const { return bHasBody; }
    std::string getUrl() const;

    // Limits of the worker, set before start().
    double connectTimeout = 10.0; // seconds
    double totalTimeout = 60.0;   // seconds
    size_t maxReplyBytes = 1u << 22;

    // What the worker shares with the request; it outlives a dropped request.
    struct Shared;

private:
    std::shared_ptr<Shared> shared;
    std::wstring host;
    std::wstring path;
    std::vector<uint8_t> body;
    bool bHasBody = false;
    bool bStarted = false;
};
