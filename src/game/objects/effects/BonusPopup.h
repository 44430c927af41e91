#pragma once
// The banner of an awarded bonus ("hud:3"): it slides in from `side` over
// 0.5 s towards the resting position its list sets, with the bonus's name at
// one end and its value at the other. Mirrored when `side` is +1. Its list
// removes it.
#include "engine/present/Renderable.h"

#include <cstdint>
#include <string>

class BonusPopup : public Renderable {
public:
    BonusPopup(uint32_t colour, int side, const std::wstring& title, const std::wstring& subtitle);
    ~BonusPopup() override;

    void tick(double time, double dt) override;
    void render() override;

    Vector3 basePosition;
    int side = -1; // -1 or +1
    std::wstring title;
    std::wstring subtitle;
};
