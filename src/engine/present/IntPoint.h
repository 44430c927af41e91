#pragma once
// An integer point of pixels (where a copied rectangle lands).
struct IntPoint {
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint&) const = default;
};
