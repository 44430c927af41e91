/*
 * A comment form drawn over the frozen game. Typed characters are filtered, appended to a string
 * and wrapped again into lines, which the renderer draws down from the top of the form. Pressing
 * Send checks the configured host, saves a screenshot and closes the network recorder so its file
 * is whole. It then reads both files and the installation id into the form fields of an HTTP
 * request built through a replaceable factory. The started request is handed to CommentUploads,
 * which owns it from then on, and either button closes the form whether or not anything was sent.
 */
#include "game/flow/CommentOverlay.h"

#include "engine/core/HttpRequest.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Sound.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/FramedLabel.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/flow/CommentUploads.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"

#include <cstdio>
#include <fstream>
#include <iterator>

OVX_DEFINE_NETWORKED_CLASS_ID(CommentOverlay, TimedOverlay, classIdOf(L"CommentOverlay"))

namespace {

const wchar_t* const SEND_CAPTION = L"Send comment";
const wchar_t* const PROMPT = L"Type in your comment here:";
// With the blank, these bound the accepted characters: '~' lies past '}' and is refused, and so is
// the grave accent inside the range.
constexpr uint16_t FIRST_ACCEPTED = u'!';
constexpr uint16_t LAST_ACCEPTED = u'}';
constexpr uint16_t GRAVE_ACCENT = u'`';
constexpr uint32_t WHITE = 0xFFFFFFFFu;

// The default request factory behind requestMaker: a plain HttpRequest for the host and path.
std::unique_ptr<HttpRequest> makeRequest(const std::wstring& host, const std::wstring& path)
{
    return std::make_unique<HttpRequest>(host, path);
}

// Every upload message, readWhole's included, goes to the console under sendComment's name.
void log(const std::wstring& message)
{
    GameController::consoleLine(L"CommentOverlay::sendComment", message);
}

// The file's bytes; empty (with a log line) when it is missing or cannot be
// read: the upload goes on without it.
std::string readWhole(const std::wstring& path, const wchar_t* what)
{
    std::ifstream in(wideToUtf8(path), std::ios::binary);
    if (!in) {
        log(format(L"No %s to send (%s).", what, path.c_str()));
        return {};
    }
    // Reads to the end of the file; only a hard stream failure (bad) counts as an error, since
    // reaching the end sets only eof here.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log(format(L"Cannot read the %s (%s).", what, path.c_str()));
        return {};
    }
    return bytes;
}

template <class T>
T* resourceNamed(const wchar_t* name)
{
    // Null when there is no engine, no resource manager, no resource of that name, or one of
    // another type; callers then skip the sound or the font.
    return ovx && ovx->pResourceManager ? dynamic_cast<T*>(ovx->pResourceManager->find(false, name)) : nullptr;
}

GameController* controllerHere()
{
    NetRole* role = THEROLE;
    // Any missing link (no role, a root of another class, no controller) gives null; callers then
    // use wave 0 or skip the thanks message and the game render.
    auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
    return root ? root->getController() : nullptr;
}

uint32_t installationId()
{
    GlobalGame* game = getGlobalGame();
    // Without the global game the id is 0 and is sent as "00000000".
    return game ? game->config.installId : 0u;
}

} // namespace

// Points at makeRequest until it is replaced; sendComment calls through it for every upload.
CommentOverlay::RequestMaker CommentOverlay::requestMaker = &makeRequest;

CommentOverlay::CommentOverlay()
{
    // The prompt frame sits above the two buttons, which share the row at y 50, 150 units to
    // either side of the centre.
    addChild(new FramedLabel(Vector3(0.0f, 150.0f, 0.0f), false, PROMPT, 700.0f, 300.0f));
    sendButton = new MenuItemButton(Vector3(-150.0f, 50.0f, 0.0f), SEND_CAPTION, L"");
    addItem(sendButton);
    // Glyph 2 of the menu font is an icon.
    cancelButton = new MenuItemButton(Vector3(150.0f, 50.0f, 0.0f), std::wstring(1, wchar_t(2)) + L" Cancel", L"");
    addItem(cancelButton);
    // Laid out once at construction so the cursor "_" shows before anything is typed.
    layoutLines();
}

bool CommentOverlay::isAccepted(uint16_t c)
{
    // For example 'A', '0' and '{' pass, while '~', '`', tab and every code above 0x7E fail.
    return c == u' ' || (c >= FIRST_ACCEPTED && c <= LAST_ACCEPTED && c != GRAVE_ACCENT);
}

std::wstring CommentOverlay::baseName(int wave)
{
    // The wave is zero-padded to three digits: wave 7 gives "W007" and wave 119 gives "W119";
    // larger numbers just grow longer.
    return format(L"W%03d.%s.%s", wave, GAME_NAME, GAME_VERSION);
}

bool CommentOverlay::isUploadHost(const std::wstring& host)
{
    static const std::wstring SCHEME = L"https://";
    if (host.rfind(SCHEME, 0) != 0 || host.size() == SCHEME.size())
        return false;
    // A host name or address and an optional port: no path, user or query.
    for (size_t i = SCHEME.size(); i < host.size(); ++i) {
        const wchar_t c = host[i];
        // Colons allow a port and brackets an IPv6 literal; the first character outside this set
        // ends the check with false.
        const bool bOk = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                         c == L'.' || c == L'-' || c == L':' || c == L'[' || c == L']';
        if (!bOk)
            return false;
    }
    return true;
}

bool CommentOverlay::typeCharacter(uint16_t c)
{
    if (c == KEY_BACKSPACE) {
        // Backspace on an empty comment changes nothing and stays silent.
        if (comment.empty())
            return false;
        comment.pop_back();
    } else if (isAccepted(c)) {
        // Every accepted code is below 0x80, so widening it to wchar_t keeps the character as
        // typed.
        comment.push_back(static_cast<wchar_t>(c));
    } else {
        return false;
    }
    // The click plays only when the "pop" resource exists; the layout is redone after every change
    // either way.
    if (Sound* pop = resourceNamed<Sound>(L"pop"))
        playSound(pop, 1.0f);
    layoutLines();
    return true;
}

void CommentOverlay::layoutLines()
{
    lines.clear();
    // The trailing "_" is the cursor and wraps with the last word, so the text is never empty and
    // at least one line results.
    const std::wstring text = comment + L"_";
    auto* font = resourceNamed<FontQuad>(L"fontTiny");
    // Without the font, the whole text stays on one unwrapped line.
    if (!font) {
        lines.push_back(text);
        return;
    }
    // The same width renderContents starts from: three quarters of the logical screen width.
    const float width = TEXT_WIDTH * static_cast<float>(LOGICAL_WIDTH);
    auto fits = [&](const std::wstring& s) { return font->measureText(s, false, nullptr, 0).width <= width; };
    // Word by word; a word too long for a line is broken where it must be.
    std::wstring line;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(L' ', i);
        // Each word keeps its following blank, so a measured line includes the space; the last
        // word runs to the end of the text, cursor included.
        end = end == std::wstring::npos ? text.size() : end + 1;
        const std::wstring word = text.substr(i, end - i);
        if (fits(line + word)) {
            line += word;
            i = end;
            continue;
        }
        // The word did not fit after the words before it: the line is closed and the same word is
        // tried again on an empty line.
        if (!line.empty()) {
            lines.push_back(line);
            line.clear();
            continue;
        }
        // A word too wide even for an empty line is cut. n grows while one more character still
        // fits, but at least one character is always taken, so the loop advances; the rest of the
        // word is measured again in the next round.
        size_t n = 1;
        while (n < word.size() && fits(word.substr(0, n + 1)))
            ++n;
        lines.push_back(word.substr(0, n));
        i += n;
    }
    // Keeps the last open line; it is empty only when a cut used up the end of the text, and then
    // nothing is added.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
}

bool CommentOverlay::sendComment()
{
    // No engine reads as an empty host, which isUploadHost refuses, so nothing is captured or
    // sent.
    const std::wstring host = ovx ? ovx->commentUploadHost : std::wstring();
    if (!isUploadHost(host)) {
        log(host.empty() ? L"No upload host is configured: the comment is not sent."
                         : L"The upload host is not an https:// address: the comment is not sent.");
        return false;
    }
    GameController* gc = controllerHere();
    // The file names carry the wave being played, or 0 when there is no controller.
    const std::wstring base = baseName(gc ? gc->wave : 0);
    const std::wstring shotName = base + L".betacomment.jpg";
    const std::wstring trafficName = base + L".net";
    const std::wstring shotPath = getUserDataPath() + shotName;
    // A failed screenshot is only logged; the upload goes on, and readWhole below decides what the
    // screenshot part holds.
    if (!ovx || !ovx->pOvxGraphics || !ovx->pOvxGraphics->saveScreenshot(nullptr, shotPath))
        log(L"No screenshot was taken.");
    // The recording's file is complete only once its recorder is gone.
    if (NetRole* role = THEROLE; role && role->getRecorder())
        role->deleteRecorder();
    const std::string shot = readWhole(shotPath, L"screenshot");
    const std::string traffic = readWhole(getNetRecordingPath(), L"network recording");
    // Eight lower-case hex digits: id 0x1A2B gives "00001a2b".
    const std::string id = wideToUtf8(format(L"%08x", installationId()));
    const std::string text = wideToUtf8(comment);

    std::unique_ptr<HttpRequest> request = requestMaker(host, UPLOAD_PATH);
    request->addStandardFields();
    request->addFormField(id.data(), static_cast<int>(id.size()), L"id", L"");
    // Only the screenshot and recording parts carry file names; the id and comment parts go
    // without one.
    request->addFormField(shot.data(), static_cast<int>(shot.size()), L"screenshot", shotName);
    request->addFormField(traffic.data(), static_cast<int>(traffic.size()), L"netTraffic", trafficName);
    request->addFormField(text.data(), static_cast<int>(text.size()), L"comment", L"");
    // Started here and never awaited: ownership moves to CommentUploads, whose poll logs the
    // outcome later, so true means started, not delivered.
    request->start();
    CommentUploads::keep(std::move(request));
    return true;
}

void CommentOverlay::tickContents(double time_, double dt_)
{
    TimedOverlay::tickContents(time_, dt_);
    // The form closes after Send even when nothing was sent; the thanks message appears only when
    // a request started.
    if (sendButton->takeClick()) {
        if (sendComment())
            if (GameController* gc = controllerHere())
                gc->local_setMessage(THANKS_LINE, 0, THANKS_SECONDS, L"Thank you!");
        bFinished = 1;
    }
    if (cancelButton->takeClick())
        bFinished = 1;
    // Fed every frame; a value that is neither backspace nor accepted leaves the comment
    // untouched.
    if (OvxInput* in = ovx ? ovx->pOvxInput : nullptr)
        typeCharacter(in->typedChar);
}

void CommentOverlay::renderContents()
{
    // The game is drawn first so that the form and its text appear over it.
    if (GameController* gc = controllerHere())
        gc->render();
    TimedOverlay::renderContents();
    if (auto* font = resourceNamed<FontQuad>(L"fontTiny")) {
        const float left = -0.5f * TEXT_WIDTH * static_cast<float>(LOGICAL_WIDTH);
        const float step = static_cast<float>(font->fontHeightRaw);
        for (size_t i = 0; i < lines.size(); ++i)
            font->drawTextAt(left, TEXT_TOP - step * static_cast<float>(i), 0.0f, WHITE, 0, lines[i]);
    }
    // Drawn last so the pointer stays above the text.
    renderPointerLayer();
}
