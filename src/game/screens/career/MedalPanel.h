#pragma once
// One framed panel of the medal strip: the medal's name at the top, its icon
// (a faint black shape when never won, a stack with the count when won more
// than once) and its award condition below. Built once; it keeps the count
// it was built with.
#include "engine/present/Renderable.h"

#include <string>

class MedalPanel : public Renderable {
public:
    static constexpr float WIDTH = 240.0f;
    static constexpr float HEIGHT = 320.0f;

    MedalPanel(const Vector3& position, int medalId, int count, const std::wstring& name, const std::wstring& hint);

    // The frame, then the contents while the frame is in view.
    void render() override;

    int medalId;
    int count;
};
