/*
 * Builds the help screen's title, two link items and Back, and works out the links' addresses. The
 * guide's address is a percent-encoded file address under the data folder. The on-line help's
 * address comes from the engine's web server host, and the link is disabled when that gives no
 * address.
 */
#include "game/screens/help/ContextHelp.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/screens/help/MenuItemLink.h"

namespace {

constexpr int BACK = 451;
constexpr int HELPTITLE = 629;
constexpr int DOCUMENTATION = 630;
constexpr int DOCUMENTATIONHINT = 631;
constexpr int ONLINEHELP = 632;
constexpr int ONLINEHELPHINT = 633;
constexpr float TITLE_Y = 200.0f;
constexpr float DOCUMENTATION_Y = 50.0f;
constexpr float ONLINE_HELP_Y = 0.0f;
constexpr float BACK_WIDTH = 160.0f;

// Only letters, digits, '.', '-' and ':' are accepted, so a configured host holding a path, query
// or space is refused.
bool isHostCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'-' || c == L':';
}

} // namespace

std::wstring fileAddressOf(const std::wstring& absolutePath)
{
    static const char* HEX = "0123456789ABCDEF";
    std::string out = "file://";
    // The UTF-8 bytes are encoded, not the wide characters: a space becomes %20 and 'é' (bytes C3
    // A9) becomes %C3%A9.
    for (unsigned char c : wideToUtf8(absolutePath)) {
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
        if (bPlain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high nibble comes first, then the low one: byte 0xA9 gives 'A' then '9'.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return utf8ToWide(out);
}

std::wstring ContextHelp::guideAddress()
{
    return fileAddressOf(getDataFolder() + GUIDE_FILE);
}

std::wstring ContextHelp::onlineHelpAddress(const std::wstring& host)
{
    // An unset host gives an empty address without a log line; only a malformed host is logged.
    if (host.empty())
        return std::wstring();
    for (wchar_t c : host) {
        if (!isHostCharacter(c)) {
            OVX_LOG(L"The web server's host '%s' is no host name; there is no on-line help.", host.c_str());
            return std::wstring();
        }
    }
    return L"https://" + host + ONLINE_HELP_PATH;
}

ContextHelp::ContextHelp(GlobalGame& app)
{
    bDeleteOnClose = 1;
    underlay = app.menuBackground;

    auto* title = new FadingText(Vector3(0.0f, TITLE_Y, 0.0f), languageText(HELPTITLE), findFont(L"fontLarge"),
                                 0xFFFFFFFF);
    title->textFlags |= FontQuad::FLAG_RAISE_HALF;
    title->bRemoveWhenDone = 0;
    addChild(title);

    documentationLink = new MenuItemLink(Vector3(0.0f, DOCUMENTATION_Y, 0.0f), languageText(DOCUMENTATION),
                                         languageText(DOCUMENTATIONHINT));
    documentationLink->target = guideAddress();
    addItem(documentationLink);

    onlineHelpLink = new MenuItemLink(Vector3(0.0f, ONLINE_HELP_Y, 0.0f), languageText(ONLINEHELP),
                                      languageText(ONLINEHELPHINT));
    onlineHelpLink->target = onlineHelpAddress(ovx ? ovx->webServerHost : std::wstring());
    // An empty address means there is no usable host, so the link is disabled rather than left to
    // open nothing.
    onlineHelpLink->bDisabled = onlineHelpLink->target.empty();
    addItem(onlineHelpLink);

    // It stands at the same place as the net manager's Cancel button, relative to rightColumnX and
    // topRowY.
    backItem = new MenuItemBack(Vector3(80.0f - static_cast<float>(rightColumnX), -static_cast<float>(topRowY), 0.0f),
                                languageText(BACK), L"");
    backItem->setWidth(BACK_WIDTH);
    addItem(backItem);
}
