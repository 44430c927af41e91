#pragma once
// The heads-up display as the objects see it. Game flow implements it (its
// HUD); the root face hands it out. Later libraries add what they need of the
// display here, as virtual functions with a harmless default, rather than
// declaring a second face.
class HudFace {
public:
    HudFace() = default;
    virtual ~HudFace() = default;
    HudFace(const HudFace&) = delete;
    HudFace& operator=(const HudFace&) = delete;
};
