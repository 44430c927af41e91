/*
 * Runs each HTTP request on a detached thread and hands its outcome back through a
 * reference-counted shared block. start() closes the multipart body, packs URL, headers, body and
 * limits into a job, raises the worker count and starts the thread; runJob calls runRequest, which
 * leaves the exchange to the platform layer, turns the step that failed into a message, appends
 * the reply bytes and publishes DONE or FAILED with release order. getState() loads with acquire
 * order, so the text and response are complete once it shows a final state. The destructor only
 * raises the cancel flag; the job's own reference keeps the block alive until the worker ends.
 */
#include "engine/core/HttpRequest.h"

#include "engine/core/FixedUTF8String.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "platform/Http.h"

#include <atomic>
#include <cstring>
#include <system_error>
#include <thread>

struct HttpRequest::Shared {
    // The worker stores state last, so when a final state is seen the two fields below are ready;
    // bCancel goes to the platform call so a dropped request can stop early.
    std::atomic<int> state{IDLE};
    std::atomic<bool> bCancel{false};
    std::wstring resultText;
    MemoryBlock response;
};

namespace {

// Raised in start() before the thread exists; lowered by runJob after the job is freed, or by
// start() when no thread could be made.
std::atomic<int> runningWorkers{0};

// Sent with every request, GET included; the boundary in the Content-Type line must match
// BOUNDARY, which the body is built with.
const char* const HEADER_LINES[] = {
    "Accept: */*",
    "Content-Type: multipart/form-data; boundary=---------------------------7d33992b80330",
    "Pragma: no-cache",
};

void append(std::vector<uint8_t>& body, const std::string& text)
{
    body.insert(body.end(), text.begin(), text.end());
}

// The worker's own copy of the call plus a reference to the shared block; it lives on the heap so
// it outlasts start(), and runJob frees it.
struct Job {
    std::shared_ptr<HttpRequest::Shared> shared;
    platform::HttpCall call;
};

// The worker: runs the request, writes the outcome, publishes the state
// last. A dropped request (cancel raised) publishes nothing anyone reads.
void runRequest(const std::shared_ptr<HttpRequest::Shared>& shared, const platform::HttpCall& call)
{
    platform::HttpOutcome outcome = platform::performHttp(call, &shared->bCancel);
    std::wstring failure;
    using Step = platform::HttpOutcome::Step;
    // Cast once so every step's message prints the same eight-digit hex value.
    const unsigned code = static_cast<unsigned>(outcome.errorCode);
    switch (outcome.step) {
    case Step::DONE:
        // A finished exchange still fails outside 200 to 299: status 404 gives "Failed with HTTP
        // status code 404", yet the reply body below is still kept.
        if (outcome.status < 200 || outcome.status > 299)
            failure = format(L"Failed with HTTP status code %d", static_cast<int>(outcome.status));
        break;
    case Step::OPEN:
        failure = format(L"Could not open internet session (error %08x)", code);
        break;
    case Step::CONNECT:
        failure = format(L"Could not connect (error %08x)", code);
        break;
    case Step::SEND:
        failure = format(L"Could not send request (error %08x)", code);
        break;
    case Step::STATUS:
        failure = format(L"Could not query HTTP status code (error %08x)", code);
        break;
    case Step::READ:
        failure = format(L"Could not read the reply (error %08x)", code);
        break;
    case Step::TOO_LARGE:
        failure = format(L"The reply is larger than %d bytes.", static_cast<int>(call.maxReplyBytes));
        break;
    case Step::CANCELLED:
        failure = L"Cancelled.";
        break;
    }
    // The body is stored whatever the outcome, so a failed status still leaves the server's reply
    // readable.
    if (!outcome.body.empty())
        shared->response.append(outcome.body.data(), static_cast<int32_t>(outcome.body.size()));
    shared->resultText = failure;
    // Published last with release order, pairing with getState()'s acquire load, so resultText and
    // response are complete before DONE or FAILED shows.
    shared->state.store(failure.empty() ? HttpRequest::DONE : HttpRequest::FAILED, std::memory_order_release);
}

// Everything the worker holds is freed before it counts itself out.
void runJob(Job* job)
{
    runRequest(job->shared, job->call);
    // Freed before the count drops, so countRunningWorkers() reaches zero only once the job's
    // reference to the shared block is gone.
    delete job;
    runningWorkers.fetch_sub(1, std::memory_order_release);
}

} // namespace

HttpRequest::HttpRequest(const std::wstring& host, const std::wstring& path)
    : shared(std::make_shared<Shared>()), host(host), path(path)
{
}

HttpRequest::~HttpRequest()
{
    // A running worker holds the shared block; it stops soon and frees it.
    shared->bCancel.store(true, std::memory_order_relaxed);
}

void HttpRequest::addFormField(const void* bytes, int count, const std::wstring& fieldName,
                               const std::wstring& fileName)
{
    // Once started, the body has already been copied into the call, so a later field would never
    // be sent.
    if (bStarted)
        return;
    bHasBody = true;
    // Each part opens with CR LF, so the body starts with an empty line before the first boundary.
    append(body, "\r\n--");
    append(body, BOUNDARY);
    append(body, "\r\nContent-Disposition: form-data; name=\"");
    append(body, wideToUtf8(fieldName));
    append(body, "\"");
    if (!fileName.empty()) {
        append(body, "; filename=\"");
        append(body, wideToUtf8(fileName));
        append(body, "\"\r\nContent-Type: application/octet-stream");
    }
    append(body, "\r\n\r\n");
    // A null pointer or a count of zero or less still adds the part's header lines, with no bytes
    // after them.
    if (bytes && count > 0)
        body.insert(body.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count);
}

void HttpRequest::addStandardFields()
{
    // strlen sets each value's length below, so every part carries its text up to the first zero
    // byte.
    FixedUTF8String<256> platformField;
    FixedUTF8String<32> nameField;
    FixedUTF8String<16> versionField;
    FixedUTF8String<256> patchField;
    platformField = getPlatformName();
    nameField = std::wstring(GAME_NAME);
    versionField = std::wstring(GAME_VERSION);
    patchField = std::wstring(GAME_PATCH);
    // An empty file name makes each a plain field, without the filename and Content-Type lines.
    auto add = [this](const char* value, const wchar_t* name) {
        addFormField(value, static_cast<int>(std::strlen(value)), name, L"");
    };
    add(platformField.bytes, L"platform");
    add(nameField.bytes, L"gameName");
    add(versionField.bytes, L"gameVersion");
    add(patchField.bytes, L"gamePatch");
}

std::string HttpRequest::getUrl() const
{
    std::string h = wideToUtf8(host);
    if (h.rfind("http://", 0) != 0 && h.rfind("https://", 0) != 0)
        h = "http://" + h;
    return h + wideToUtf8(path);
}

void HttpRequest::start()
{
    if (bStarted)
        return;
    bStarted = true;
    // Only a request with fields gets the closing boundary and becomes a POST; with none it is a
    // GET with an empty body.
    if (bHasBody) {
        append(body, "\r\n--");
        append(body, BOUNDARY);
        append(body, "--\r\n");
    }
    platform::HttpCall call;
    call.url = getUrl();
    call.bPost = bHasBody;
    for (const char* line : HEADER_LINES)
        call.headers.emplace_back(line);
    // Copied, so the request's own body stays readable through getBody() after the start.
    call.body = body;
    call.agent = wideToUtf8(GAME_NAME);
    call.connectTimeout = connectTimeout;
    call.totalTimeout = totalTimeout;
    call.maxReplyBytes = maxReplyBytes;
    // Set on the owner's thread before the worker exists, so getState() shows RUNNING as soon as
    // start() returns.
    shared->state.store(RUNNING, std::memory_order_relaxed);
    // Counted before the thread starts, so countRunningWorkers() never misses a worker that is
    // about to run.
    runningWorkers.fetch_add(1, std::memory_order_relaxed);
    auto* job = new Job{shared, std::move(call)};
    try {
        // Detached: nothing joins it, and the job and shared block keep alive everything it
        // touches.
        std::thread(runJob, job).detach();
    } catch (const std::system_error& e) {
        // std::thread throws system_error when no thread can be made; the job never ran, so it is
        // freed here, the count undone and the request fails at once.
        delete job;
        runningWorkers.fetch_sub(1, std::memory_order_relaxed);
        shared->resultText = format(L"Thread creation failed (error %08x)", static_cast<unsigned>(e.code().value()));
        shared->state.store(FAILED, std::memory_order_release);
    }
}

int HttpRequest::countRunningWorkers()
{
    return runningWorkers.load(std::memory_order_acquire);
}

int HttpRequest::getState() const
{
    return shared->state.load(std::memory_order_acquire);
}

void HttpRequest::resetState()
{
    // Only a final state is cleared; RUNNING stays, so a reset during a run cannot hide its
    // outcome.
    int s = getState();
    if (s == FAILED || s == DONE)
        shared->state.store(IDLE, std::memory_order_relaxed);
}

const std::wstring& HttpRequest::getResultText() const
{
    return shared->resultText;
}

const MemoryBlock& HttpRequest::getResponse() const
{
    return shared->response;
}
