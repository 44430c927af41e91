/*
 * The network wizard's first screen tests the web connection. When the desktop option is on, the
 * first Next may only leave full screen and wait for another click. Otherwise it clears the stored
 * master server address, opens the firewall port once and starts an HTTP request. tickContents
 * polls the request and hands a finished or failed one to onReply or onFailure, which both enable
 * Next again. With bStarted set, Next restores the saved screen mode and opens the speed test,
 * whatever the result.
 */
#include "game/screens/network/ContextNetworkWizard1.h"

#include "engine/core/HttpRequest.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetConnection.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalGame.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/app/menu/MessageViewer.h"
#include "game/screens/help/ContextHelp.h"
#include "game/screens/network/ContextNetworkTest.h"
#include "game/screens/network/NetTestReply.h"

#include <cstring>

namespace {

constexpr int CANCEL = 453;
constexpr int NEXT = 452;
constexpr int HELP = 455;
constexpr int NETWORKWIZARD = 584;
constexpr int NETTESTINTRO1 = 586;
constexpr int NETTESTINTRO2 = 587;
constexpr int NETTESTINTRO3 = 588;
constexpr int NETTESTINTRO4 = 589;
constexpr int RUNTESTONDESKTOP = 590;
constexpr int RUNTESTONDESKTOPHINT = 591;
constexpr int NETTESTSUCCESS = 592;
constexpr int NETTESTFAIL1 = 593;
constexpr int CHECKCONNECTION = 611;
constexpr int STARTINGDOTS = 457;
constexpr int DONEDOT = 461;
constexpr float BUTTON_WIDTH = 160.0f;

// The stored form of an address: family 2 (little-endian), port and address
// in network order, zeros after.
void storeAddress(uint8_t* stored, const NetAddress& a)
{
    // All 16 bytes are cleared first, so byte 1 and bytes 8 to 15 stay zero.
    std::memset(stored, 0, 16);
    stored[0] = 2;
    stored[2] = static_cast<uint8_t>(a.port >> 8);
    stored[3] = static_cast<uint8_t>(a.port);
    stored[4] = static_cast<uint8_t>(a.ip >> 24);
    stored[5] = static_cast<uint8_t>(a.ip >> 16);
    stored[6] = static_cast<uint8_t>(a.ip >> 8);
    stored[7] = static_cast<uint8_t>(a.ip);
}

} // namespace

std::wstring ContextNetworkWizard1::hostOverride;
uint16_t ContextNetworkWizard1::firewallPort = 23016;

ContextNetworkWizard1::ContextNetworkWizard1() : OptionsScreen(NETWORKWIZARD)
{
    GameConfiguration& config = settings();
    bSavedFullScreen = config.bFullScreen;
    // The desktop option starts checked while no location has been set.
    bRunOnDesktop = !config.bLocationSet;

    viewer = new MessageViewer();
    viewer->position = Vector3(0.0f, 4.5f * -viewer->lineStep, 0.0f);
    addChild(viewer);
    for (int id : {NETTESTINTRO1, 0, NETTESTINTRO2, NETTESTINTRO3, NETTESTINTRO4})
        show(id ? languageText(id) : std::wstring());

    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);
    cancelItem = new MenuItemBack(Vector3(80.0f - X, -Y, 0.0f), languageText(CANCEL), L"");
    cancelItem->setWidth(BUTTON_WIDTH);
    helpItem = new MenuItemButton(Vector3(0.0f, -Y, 0.0f), languageText(HELP), L"");
    helpItem->setWidth(BUTTON_WIDTH);
    nextItem = new MenuItemButton(Vector3(X - 80.0f, -Y, 0.0f), languageText(NEXT), L"");
    nextItem->setWidth(BUTTON_WIDTH);
    desktopItem = new MenuItemCheckbox(Vector3(X - 80.0f, -150.0f, 0.0f), &bRunOnDesktop,
                                       languageText(RUNTESTONDESKTOP), languageText(RUNTESTONDESKTOPHINT));
    for (MenuItem* item : {static_cast<MenuItem*>(cancelItem), static_cast<MenuItem*>(helpItem),
                           static_cast<MenuItem*>(nextItem), static_cast<MenuItem*>(desktopItem)})
        addItem(item);
    // In a window the option has no use, so it is hidden and disabled.
    if (!config.bFullScreen) {
        desktopItem->bDisabled = true;
        desktopItem->bHidden = true;
    }
}

ContextNetworkWizard1::~ContextNetworkWizard1()
{
    // The request is dropped first. Then the screen mode is restored if it still differs from the
    // saved one.
    request.reset();
    GameConfiguration& config = settings();
    if (config.bFullScreen != bSavedFullScreen) {
        config.bFullScreen = bSavedFullScreen;
        applySettings(-1, -1);
    }
}

std::wstring ContextNetworkWizard1::testUrlHost()
{
    // A set hostOverride wins, used unchanged.
    if (!hostOverride.empty())
        return hostOverride;
    const std::wstring host = ovx ? ovx->webServerHost : std::wstring();
    if (host.empty() || host.find(L"://") != std::wstring::npos)
        return host;
    return L"https://" + host;
}

void ContextNetworkWizard1::show(const std::wstring& line)
{
    viewer->addMessage(line);
}

void ContextNetworkWizard1::tickContents(double time_, double dt_)
{
    OptionsScreen::tickContents(time_, dt_);
    if (request) {
        const int s = request->getState();
        if (s == HttpRequest::DONE || s == HttpRequest::FAILED) {
            // The state is reset before handling, so a finished request is handled once rather
            // than on every tick.
            request->resetState();
            if (s == HttpRequest::DONE)
                onReply(request->getResponse());
            else
                onFailure(request->getResultText());
        }
    }
    if (nextItem->takeClick())
        onNext();
    if (helpItem->takeClick())
        if (GlobalGame* app = getGlobalGame())
            push(new ContextHelp(*app));
}

void ContextNetworkWizard1::onNext()
{
    if (bStarted) {
        // The test has ended: the speed test comes next.
        bFinished = 1;
        GameConfiguration& config = settings();
        if (config.bFullScreen != bSavedFullScreen) {
            config.bFullScreen = bSavedFullScreen;
            applySettings(-1, -1);
        }
        push(new ContextNetworkTest());
        return;
    }
    // The desktop option is fixed once Next is pressed, even when this click only leaves full
    // screen.
    desktopItem->bDisabled = true;
    desktopItem->bHidden = true;
    GameConfiguration& config = settings();
    // The stored master server address is cleared to family 2 with zeros; only a reply that names
    // one fills it again.
    storeAddress(config.masterServer, NetAddress(0, 0));
    if (bRunOnDesktop && config.bFullScreen) {
        config.bFullScreen = false;
        applySettings(-1, -1);
        // bStarted stays false, so the following click finds windowed mode and starts the test.
        return; // the next click starts the test
    }
    startTest();
}

void ContextNetworkWizard1::startTest()
{
    bStarted = true;
    nextItem->bDisabled = true;
    show(languageText(STARTINGDOTS));
    {
        // Opened once so that a firewall asks now rather than in a game.
        NetConnection endpoint(NetAddress(0, firewallPort));
        // The endpoint closes at the end of this block. A port that cannot be opened is only
        // logged, and the test goes on.
        if (!endpoint.isOpen())
            ovxLogFrom(L"ContextNetworkWizard1::startTest",
                       format(L"Port %d is not free: %s", static_cast<int>(firewallPort), endpoint.failure.c_str()));
    }
    const std::wstring host = testUrlHost();
    if (host.empty()) {
        onFailure(L"No web server is configured.");
        return;
    }
    request = std::make_unique<HttpRequest>(host, TEST_PATH);
    request->maxReplyBytes = MAX_REPLY;
    request->addStandardFields();
    request->start();
}

void ContextNetworkWizard1::onFailure(const std::wstring& error)
{
    show(error);
    show(languageText(CHECKCONNECTION));
    show(languageText(NETTESTFAIL1));
    // Next is enabled with bStarted already set, so even after a failure Next leads on to the
    // speed test.
    nextItem->bDisabled = false;
}

void ContextNetworkWizard1::onReply(const MemoryBlock& body)
{
    show(languageText(NETTESTSUCCESS));
    const auto* bytes = body.data();
    const auto size = static_cast<size_t>(body.size());
    // A reply with the magic is decoded. One that fails to decode is only logged, and the master
    // server and the message are applied only when their flags are set.
    if (NetTestReply::beginsWithMagic(bytes, size)) {
        const std::optional<MemoryBlock> payload = NetTestReply::decode(bytes, size);
        if (!payload) {
            ovxLogFrom(L"ContextNetworkWizard1::tickContents", L"Could not decode reply!");
        } else {
            const NetTestReply::Payload p = NetTestReply::readPayload(*payload);
            if (p.bMasterServer)
                storeAddress(settings().masterServer, p.masterServer);
            if (p.bMessage)
                show(p.message);
        }
    } else if (NetTestReply::isPrintable(bytes, size)) {
        std::wstring text = body.toText();
        int shown = 0;
        size_t start = 0;
        // Example: "a\r\nb\n" shows "a" and "b", and the empty piece after the last newline is
        // skipped. At most MAX_TEXT_LINES pieces are read, skipped ones included.
        while (start <= text.size() && shown < MAX_TEXT_LINES) {
            size_t end = text.find(L'\n', start);
            if (end == std::wstring::npos)
                end = text.size();
            std::wstring line = text.substr(start, end - start);
            if (!line.empty() && line.back() == L'\r')
                line.pop_back();
            for (wchar_t& c : line)
                if (c < 0x20 || c == 0x7F)
                    c = L' ';
            if (!(end == text.size() && line.empty()))
                show(line);
            ++shown;
            start = end + 1;
        }
    } else {
        ovxLogFrom(L"ContextNetworkWizard1::tickContents", L"Received unprintable reply!");
    }
    // The closing line and an enabled Next follow every reply, whether it was readable or not.
    show(languageText(DONEDOT));
    nextItem->bDisabled = false;
}
