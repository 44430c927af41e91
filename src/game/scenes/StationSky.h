#pragma once
// The sky over the station the egg cannon fires on: the stars at half scale,
// a small purple sun and behind the station a large white one, added in that
// order.
class OvxBase;

class StationSky {
public:
    static void addTo(OvxBase* layer);
};
