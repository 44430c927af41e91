/*
 * The speed test is a small state machine. The constructor enters MEASURING at once, and each tick
 * while measuring adds the last frame's rate and counts the frame. After DURATION the average
 * decides whether Next is enabled, and DONE stops the measuring. A click on Next, possible only
 * after a pass, opens the network configuration.
 */
#include "game/screens/network/ContextNetworkTest.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProgressBar.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MessageViewer.h"
#include "game/screens/network/ContextNetworkConfig.h"

#include <cmath>

namespace {

constexpr int CANCEL = 453;
constexpr int NEXT = 452;
constexpr int FAILED = 459;
constexpr int SUCCESS = 460;
constexpr int FPSTESTTITLE = 594;
constexpr int FPSTESTINTRO1 = 595;
constexpr int FPSTESTINTRO2 = 596;
constexpr int FPSTESTRESULT = 597;
constexpr int FPSTESTFAIL1 = 598;
constexpr int FPSTESTFAIL2 = 599;
constexpr float BUTTON_WIDTH = 160.0f;
constexpr float TWO_PI = 6.2831853f;

} // namespace

ContextNetworkTest::ContextNetworkTest() : OptionsScreen(FPSTESTTITLE)
{
    // The load on the renderer, drawn behind everything.
    if (ovx && ovx->pResourceManager && ovx->pResourceManager->find(false, L"explosion")) {
        ParticleGroup* burst = spawnExplosion(50, Vector3(0.0f, 0.0f, 0.0f), 50.0f, 500.0f, 0.0f, TWO_PI, 4.0f,
                                              10.0f, 0xFFFFFFFFu, 2.0, 3.0); // lives of 0.5 to 0.333 s
        addChildFirst(burst);
    }
    viewer = new MessageViewer();
    viewer->position = Vector3(0.0f, 4.5f * -viewer->lineStep, 0.0f);
    addChild(viewer);
    viewer->addMessage(languageText(FPSTESTINTRO1));
    viewer->addMessage(languageText(FPSTESTINTRO2));

    const float X = static_cast<float>(rightColumnX);
    const float Y = static_cast<float>(topRowY);
    cancelItem = new MenuItemBack(Vector3(80.0f - X, -Y, 0.0f), languageText(CANCEL), L"");
    cancelItem->setWidth(BUTTON_WIDTH);
    nextItem = new MenuItemButton(Vector3(X - 80.0f, -Y, 0.0f), languageText(NEXT), L"");
    nextItem->setWidth(BUTTON_WIDTH);
    // Stays disabled until the measurement passes.
    nextItem->bDisabled = true;
    addItem(cancelItem);
    addItem(nextItem);

    auto* sheet = ovx && ovx->pResourceManager
                      ? dynamic_cast<Texture*>(ovx->pResourceManager->find(false, L"percentageBar"))
                      : nullptr;
    progressBar = new ProgressBar(sheet, 0, 1);
    progressBar->position = Vector3(0.0f, -Y * 0.6f, 0.0f);
    // Starts full and counts down as the test runs.
    progressBar->setProgress(1.0f);
    addChild(progressBar);
    enterNow(MEASURING);
}

void ContextNetworkTest::enterNow(int s)
{
    // Setting stateGoto together with state leaves no pending transition, and the state's clock
    // starts at zero.
    stateGoto = s;
    state = s;
    timeInState = 0.0;
    stateLeft = 0.0;
}

double ContextNetworkTest::currentFrameRate() const
{
    const double step = engineStep();
    // Example: a step of 0.02 s gives 50; a step of 0 gives 0, which lowers the average.
    return step > 0.0 ? 1.0 / step : 0.0;
}

void ContextNetworkTest::tickContents(double time_, double dt_)
{
    OptionsScreen::tickContents(time_, dt_);
    if (state == MEASURING) {
        rateSum += static_cast<float>(currentFrameRate());
        ++frames;
        // Example: at 1.5 s into the 3.0 s test the bar shows 0.5.
        progressBar->setProgress(static_cast<float>(1.0 - timeInState / DURATION));
        if (timeInState > DURATION) {
            // Example: 150 frames summing 4500 average 30, which passes. frames is at least 1
            // here, since this same tick counted one.
            average = frames > 0 ? static_cast<double>(rateSum) / frames : 0.0;
            viewer->addMessage(format(languageText(FPSTESTRESULT).c_str(), average));
            if (average >= MIN_FPS) {
                viewer->addMessage(languageText(SUCCESS));
                nextItem->bDisabled = false;
            } else {
                viewer->addMessage(languageText(FPSTESTFAIL1));
                viewer->addMessage(format(languageText(FPSTESTFAIL2).c_str(), MIN_FPS));
                viewer->addMessage(languageText(FAILED));
            }
            enterNow(DONE);
            // DONE ends the measuring, so later ticks only watch Next.
            progressBar->bHidden = true;
        }
    }
    if (nextItem->takeClick()) {
        bFinished = 1;
        push(new ContextNetworkConfig());
    }
}
