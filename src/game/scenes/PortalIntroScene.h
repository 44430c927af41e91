#pragma once
// The timeline three scenes share: the hero waits off screen on the left,
// flies into an open portal on the right, turns six times while it shrinks
// to nothing inside it under the portal's hum, the portal closes behind it
// and the screen fades to black. The scenes differ in the stars, the
// portal's colour, the ship's thrust and the lines said on the way (run
// each tick after the ship's flight step).
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"
#include "game/scenes/SceneEvent.h"

#include <cstdint>
#include <span>

class PortalProp;

class PortalIntroScene : public Scene {
public:
    struct Look {
        int starStyle;        // the starfield's style; negative: its own
        uint32_t portalColour;
        bool bFullThrust;     // the ship's flame burns fully from the start
        float shrinkLength;   // seconds: the shrinking window's length as the scene states it
        std::span<const SceneEvent> lines; // lines and captions only
    };

    // The hum, if it still plays, fades out with its emitter.
    ~PortalIntroScene() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer
    SoundEmitter hum;

protected:
    // Scene seconds: the window in which the ship shrinks, and its length as
    // the clock measures it in floats.
    static constexpr double SHRINK_START = 6.1;
    static constexpr double SHRINK_END = 9.1;
    static constexpr float MEASURED_SHRINK = static_cast<float>(SHRINK_END) - static_cast<float>(SHRINK_START);

    explicit PortalIntroScene(const Look& look);

private:
    float shrinkLength;
    std::span<const SceneEvent> lines;
};
