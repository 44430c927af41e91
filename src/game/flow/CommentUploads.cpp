/*
 * A process-wide list owns every started comment upload. keep adds to it, and poll, run each
 * frame, logs and discards each request whose state is DONE or FAILED while the rest keep running.
 */
#include "game/flow/CommentUploads.h"

#include "engine/core/HttpRequest.h"
#include "game/flow/GameController.h"

#include <vector>

namespace {

std::vector<std::unique_ptr<HttpRequest>>& pending()
{
    // Created on first use and kept for the life of the program.
    static std::vector<std::unique_ptr<HttpRequest>> requests;
    return requests;
}

} // namespace

void CommentUploads::keep(std::unique_ptr<HttpRequest> request)
{
    // A null request is ignored.
    if (request)
        pending().push_back(std::move(request));
}

void CommentUploads::poll()
{
    auto& list = pending();
    for (auto it = list.begin(); it != list.end();) {
        HttpRequest& r = **it;
        const int state = r.getState();
        if (state == HttpRequest::DONE)
            GameController::consoleLine(L"CommentOverlay::sendComment", L"Comment uploaded.");
        else if (state == HttpRequest::FAILED)
            GameController::consoleLine(L"CommentOverlay::sendComment",
                                        L"Comment upload failed: " + r.getResultText());
        else {
            ++it;
            continue;
        }
        // The state is reset before the entry is erased; erase returns the next iterator, so the
        // loop neither skips nor revisits an entry.
        r.resetState();
        it = list.erase(it);
    }
}

int CommentUploads::countPending()
{
    return static_cast<int>(pending().size());
}
