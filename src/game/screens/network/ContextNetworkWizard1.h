#pragma once
// The network wizard's first screen: it explains the set-up, may switch the
// display to a window for the test, and tests the internet connection with a
// form post to the game's web server ([Network] webServerHost). The answer
// may carry the master server's address (stored as the configuration's
// `masterServer`) and a message for the player. Next then opens the speed
// test. No menu opens it.
#include "game/screens/options/OptionsScreen.h"

#include <cstdint>
#include <memory>
#include <string>

class HttpRequest;
class MemoryBlock;
class MenuItemCheckbox;
class MessageViewer;

class ContextNetworkWizard1 : public OptionsScreen {
public:
    static constexpr const wchar_t* TEST_PATH = L"/pv7/nettest.php";
    static constexpr size_t MAX_REPLY = 64 * 1024; // bytes
    static constexpr int MAX_TEXT_LINES = 9;       // of a plain-text reply

    ContextNetworkWizard1();
    // Drops a request that still runs (its worker ends on its own) and puts
    // the display setting back.
    ~ContextNetworkWizard1() override;

    void tickContents(double time, double dt) override;

    // The address the test goes to: "https://" and the web server's host,
    // or the host as it stands when it names its own scheme. Empty without
    // a web server.
    static std::wstring testUrlHost();
    // Tests aim the request elsewhere ("127.0.0.1:port" is plain HTTP).
    static std::wstring hostOverride;
    // The port opened once so that a firewall asks about the game.
    static uint16_t firewallPort;

    MessageViewer* viewer = nullptr;
    MenuItemBack* cancelItem = nullptr;
    MenuItemButton* nextItem = nullptr;
    MenuItemButton* helpItem = nullptr;
    MenuItemCheckbox* desktopItem = nullptr;
    std::unique_ptr<HttpRequest> request;
    bool bSavedFullScreen = false;
    bool bRunOnDesktop = false;
    bool bStarted = false; // the test was asked for (a request or its failure)

private:
    void show(const std::wstring& line);
    void onNext();
    void startTest();
    void onReply(const MemoryBlock& body);
    void onFailure(const std::wstring& error);
};
