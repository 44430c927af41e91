// The engine's network service as the program builds it: created between
// the console and the language, with its setting in the user configuration;
// the roles read the engine's frame delta, controls and texts.
#include "ShellFixture.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRole.h"
#include "engine/net/OvxNetwork.h"
#include "engine/present/OvxInput.h"
#include "engine/shell/DefaultEngineServices.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"

namespace {

struct NetworkWiringFixture : ShellFixture {
    platform::ScriptedWindow window;

    void SetUp() override
    {
        ShellFixture::SetUp();
        writeStatic();
        window.width = 800;
        window.height = 480;
        auto* made = new DefaultEngineServices(
            [](platform::Window&, std::string*) -> std::unique_ptr<platform::GraphicsDevice> {
                return platform::createRecordingDevice();
            },
            [](platform::Window*) { return std::unique_ptr<platform::Input>(new platform::ScriptedInput()); });
        engine = new Ovx(&window, made);
    }
};

} // namespace

TEST_F(NetworkWiringFixture, TheEngineMakesTheServiceAndTheRolesReadTheEngine)
{
    ASSERT_NE(engine->pOvxNetwork, nullptr);
    EXPECT_EQ(OvxNetwork::get(), engine->pOvxNetwork);
    EXPECT_TRUE(engine->pOvxNetwork->bEmulateLocalhost);
    EXPECT_TRUE(engine->pConfiguration->exists(L"OvxNetwork", L"bEmulateLocalhost"));
    engine->timer.previousTick = 1.0;
    engine->timer.lastTick = 1.25;
    EXPECT_DOUBLE_EQ(NetRole::frameDelta(), engine->getFrameDelta());
    EXPECT_EQ(NetHost::textOf(NetHost::ERRORSERVERISFULL), L"Server is full.");
    ASSERT_NE(NetRole::controlHeld, nullptr);
    EXPECT_FALSE(NetRole::controlHeld(NetRole::KEY_X, false));
    ASSERT_NE(NetRole::controlModifiers, nullptr);
    EXPECT_EQ(NetRole::controlModifiers(), engine->pOvxInput->modifiers);
    EXPECT_TRUE(has(log(), "OvxNetwork::OvxNetwork(): Starting..."));
}
