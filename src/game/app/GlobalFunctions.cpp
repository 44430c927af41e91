#include "game/app/GlobalFunctions.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/Product.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FontQuad.h"
#include "lang/Language.h"

#include <cmath>
#include <numbers>

std::wstring formatNumberGrouped(int32_t value)
{
    return formatNumberGrouped64(value);
}

std::wstring formatNumberGrouped64(int64_t value)
{
    const std::wstring separator =
        ovx && ovx->pLanguage ? ovx->pLanguage->getString(Language::THOUSANDSEPARATOR) : L",";
    // Grouped as a magnitude, so the sign never gets a separator after it;
    // an unsigned 64-bit magnitude holds that of the lowest int64.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::wstring digits = format(L"%llu", static_cast<unsigned long long>(magnitude));
    // k counts the characters right of the next insertion point: three
    // digits, then the separator just inserted and three more.
    size_t k = 3;
    while (digits.size() > k) {
        digits.insert(digits.size() - k, separator);
        k += 3 + separator.size();
    }
    return value < 0 ? L"-" + digits : digits;
}

Vector3 directionFromYawPitch(float yaw, float pitch)
{
    return vec3TransformNormal(Vector3(0.0f, 0.0f, -1.0f), matrixRotationYawPitchRoll(-yaw, pitch, 0.0f));
}

Vector3 intersectRayWithRect(float x, float y, float z, float angle, const FloatRect& r)
{
    constexpr float PI = std::numbers::pi_v<float>;
    // One remainder brings any angle near [-pi, pi] at once; stepping by 2 pi
    // alone would never end for a huge angle, where adding 2 pi changes
    // nothing.
    float a = static_cast<float>(std::remainder(static_cast<double>(angle), 2.0 * std::numbers::pi));
    while (a < -PI)
        a += 2.0f * PI;
    while (a > PI)
        a -= 2.0f * PI;

    const float c = std::cos(a);
    const float s = std::sin(a);
    const float topRight = std::atan2(r.y0 - y, r.x1 - x);
    const float topLeft = std::atan2(r.y0 - y, r.x0 - x);
    const float bottomLeft = std::atan2(r.y1 - y, r.x0 - x);
    const float bottomRight = std::atan2(r.y1 - y, r.x1 - x);

    float t;
    if (topRight <= a && a < topLeft)
        t = std::fabs((r.y0 - y) / s);
    else if (a >= topLeft || a <= bottomLeft)
        t = std::fabs((r.x0 - x) / c);
    else if (bottomLeft < a && a <= bottomRight)
        t = std::fabs((r.y1 - y) / s);
    else
        t = std::fabs((r.x1 - x) / c);
    return Vector3(x + t * c, y + t * s, z);
}

std::wstring languageText(int id)
{
    return ovx && ovx->pLanguage ? ovx->pLanguage->getString(id) : L"";
}

std::wstring getWadFileName()
{
    return getGameName() + L".dat";
}

std::wstring getWadPath()
{
    return getDataFolder() + getWadFileName();
}

FontQuad* findFont(const wchar_t* name)
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<FontQuad*>(ovx->pResourceManager->find(false, name));
}
