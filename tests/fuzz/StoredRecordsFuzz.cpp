// The settings, the profiles and the saved missions come back from the
// user's data folder. Behind the save block's checks a record may still hold
// any bytes (a file written by another build, or edited and sealed again):
// the input is repeated over each record, read and validated, and every
// value must then lie in its domain.
#include "game/app/GameConfiguration.h"
#include "game/app/ProfileData.h"
#include "game/app/SavegameFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> repeated(const uint8_t* data, size_t size, size_t count)
{
    std::vector<uint8_t> out(count, 0);
    for (size_t i = 0; size && i < count; ++i)
        out[i] = data[i % size];
    return out;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

template <size_t N>
bool terminated(const FixedUTF8String<N>& text)
{
    return std::memchr(text.bytes, 0, N) != nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> record = repeated(data, size, GameConfiguration::STORED_SIZE);
    GameConfiguration c(GameConfiguration::DETACHED);
    c.fromBytes(record.data());
    c.validate();
    require(c.validate() == 0);
    require(c.maxFps >= GameConfiguration::MIN_FPS && std::isfinite(c.getFramePeriod()));
    require(c.audioQuality >= 0 && c.audioQuality <= 2);
    for (int32_t k : c.keys)
        require(k >= 0 && k < GameConfiguration::NUMCONTROLCODES);
    for (int32_t b : c.mouseButtons)
        require(b >= 0 && b < GameConfiguration::NUMMOUSEBUTTONS);
    for (const HIGHSCOREENTRY& e : c.highScores)
        require(terminated(e.name) && e.difficulty >= 0 && e.difficulty <= 2);
    require(terminated(c.productCode) && terminated(c.version) && terminated(c.serverText));

    record = repeated(data, size, ProfileData::STORED_SIZE);
    ProfileData p;
    p.read(record.data());
    p.validate(0);
    require(p.validate(0) == 0);
    require(terminated(p.name) && p.difficulty >= 0 && p.difficulty <= 2);

    std::vector<uint8_t> packet;
    (void)SavegameFile::decode(data, size, packet);
    return 0;
}
