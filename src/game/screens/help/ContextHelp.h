#pragma once
// The help screen: two links that close the game and open the player's guide
// beside the program or the on-line help page, and Back. The on-line link is
// disabled while the installation names no web server.
#include "game/app/menu/ContextMenu.h"

#include <string>

class GlobalGame;
class MenuItemBack;
class MenuItemLink;

class ContextHelp : public ContextMenu {
public:
    static constexpr const wchar_t* GUIDE_FILE = L"readme.htm";
    static constexpr const wchar_t* ONLINE_HELP_PATH = L"/pv7/onlinehelp.php";

    // The menu background of the application is the underlay.
    explicit ContextHelp(GlobalGame& app);

    // The file:// address of a file of the program folder, its path
    // percent-encoded.
    static std::wstring guideAddress();
    // "https://" + host + the path; empty when the host is empty or is not a
    // plain host name (letters, digits, '.', '-', and an optional ":port").
    static std::wstring onlineHelpAddress(const std::wstring& host);

    MenuItemLink* documentationLink = nullptr; // items
    MenuItemLink* onlineHelpLink = nullptr;
    MenuItemBack* backItem = nullptr;
};

// The file:// address of an absolute path: every byte of its UTF-8 form but
// letters, digits and "/-._~" percent-encoded.
std::wstring fileAddressOf(const std::wstring& absolutePath);
