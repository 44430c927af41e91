#pragma once
// The opening three scenes share: at 1.1 s a portal opens with a hum, at
// 3.1 s the hero comes out of it (the first speaker from then on), skids and
// the camera follows; until 6.1 s he spins out growing to full size, and at
// 6.1 s the portal closes and the hum fades. The scenes differ in where the
// portal stands, its colour, where the hero comes to rest, how his spin
// unwinds and where the camera goes; the rest of each timeline is its own.
#include "engine/present/Math3D.h"
#include "game/objects/SoundEmitter.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/Scene.h"

#include <cstdint>

class PortalProp;

class PortalArrivalScene : public Scene {
public:
    struct Arrival {
        Vector3 portalAt;
        uint32_t portalColour;
        Vector3 restAt; // where the hero comes to rest
        PortalFlight::SpinOut spin;
        float cameraX; // where the camera goes as the hero comes out
    };

    // The hum, if it still plays, fades out with its emitter.
    ~PortalArrivalScene() override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer from 1.1 s
    SoundEmitter hum;

protected:
    explicit PortalArrivalScene(const Arrival& arrival);
    // The arrival's events and its window, in this order: the portal opens,
    // the hero comes out, he spins out, the portal closes.
    void tickArrival(double time, double dt);

private:
    Arrival arrival;
};
