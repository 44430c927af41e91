#pragma once
// The tester's comment form: an overlay on which a comment is typed and sent,
// over HTTPS to the configured upload host, with a screenshot of the moment,
// the network recording and the installation id. Nothing in the game opens
// it by itself: it is made through its class record and shown as the root's
// overlay.
//
// The upload sends, in this order: the request's standard fields, "id"
// (eight lower-case hex digits), "screenshot" (file "<base>.betacomment.jpg"),
// "netTraffic" (file "<base>.net") and "comment" (UTF-8 text), where <base>
// is "W%03d.<product code>.<version>" with the wave number. A missing file
// goes as an empty part.
#include "game/flow/TimedOverlay.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HttpRequest;
class MenuItemButton;

class CommentOverlay : public TimedOverlay {
    OVX_DECLARE_CLASS();

public:
    static constexpr const wchar_t* UPLOAD_PATH = L"/pv7/betacommentupload.php";
    static constexpr float THANKS_SECONDS = 2.0f;
    static constexpr int THANKS_LINE = 3; // the controller's message kind
    static constexpr uint16_t KEY_BACKSPACE = 8;
    static constexpr float TEXT_TOP = 250.0f;
    static constexpr float TEXT_WIDTH = 0.75f; // of the screen width

    CommentOverlay();

    // The overlay's close rule, the two buttons, then the character typed
    // this frame.
    void tickContents(double time, double dt) override;
    // The frozen game, the form, the pointer.
    void renderContents() override;

    // Backspace removes the last character, an accepted character is
    // appended; either plays "pop". False (and silent) when nothing changed.
    bool typeCharacter(uint16_t c);
    // The blank and "!" to "}" but the grave accent.
    static bool isAccepted(uint16_t c);
    // "W%03d.<product code>.<version>".
    static std::wstring baseName(int wave);
    // An "https://" address naming a host (and port), nothing else.
    static bool isUploadHost(const std::wstring& host);

    // Sends the comment; false (logged, nothing sent) without an upload host.
    bool sendComment();

    // How the request is made; tests aim it at a local server.
    using RequestMaker = std::unique_ptr<HttpRequest> (*)(const std::wstring& host, const std::wstring& path);
    static RequestMaker requestMaker;

    MenuItemButton* sendButton = nullptr;
    MenuItemButton* cancelButton = nullptr;
    std::wstring comment;
    // The comment and its cursor, wrapped.
    std::vector<std::wstring> lines;

private:
    void layoutLines();
};
