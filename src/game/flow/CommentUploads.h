#pragma once
// The comment uploads still running after their form closed: each is kept
// until its worker ends, then its outcome is logged once and it goes. The
// root polls them every frame; nothing waits for them.
#include <memory>

class HttpRequest;

class CommentUploads {
public:
    // Takes over a started request.
    static void keep(std::unique_ptr<HttpRequest> request);
    // Logs and drops every request that has ended.
    static void poll();
    static int countPending();
};
