/*
 * Records what each process of a two-process game saw on every frame into a binary file, and later
 * replays a server's and a client's file side by side to find the first frame where they disagree.
 * FrameDigest::write appends tagged records: class names on first use, then optional drawn-ship
 * and heads-up sights, then the frame's objects. DigestReader reads them back one frame at a time;
 * it gathers the 'N', 'S' and 'H' records that come before each 'F' record. firstDifference
 * advances both readers together and reports the first mismatch it finds, in this order: stream
 * end, frame number, objects, drawn ships, then heads-up display.
 */
#include "sweep/FrameDigest.h"

#include "engine/core/SystemUtils.h"
#include "support/DrawnHud.h"
#include "support/DrawnShips.h"
#include "support/NetTestWorld.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// These limits bound each count read back from a file, so a damaged count is rejected as damage
// instead of driving a huge allocation.
constexpr int SHOWN = 8;               // differing objects described per mismatch
constexpr int32_t MAX_CLASSES = 65536; // class names a digest may hold
constexpr int32_t MAX_SIGHTS = 1 << 20; // ships or riders a frame may hold
constexpr int32_t MAX_PLAYERS = 64;     // players or scoreboard rows a frame may hold
constexpr int32_t MAX_TEXT = 4096;      // bytes of a name or a value

// Deleter for File; unique_ptr never calls it with a null pointer, so fclose only sees streams
// that really opened.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes the raw bytes of `value` in native size and byte order, so a file is only readable by a
// build with the same layout.
template <class T>
void put(std::FILE* f, const T& value)
{
    std::fwrite(&value, sizeof value, 1, f);
}

// False on a short read or at end of file, which is how every reader below notices truncation.
template <class T>
bool get(std::FILE* f, T& value)
{
    return std::fread(&value, sizeof value, 1, f) == 1;
}

// One frame as read back; `sights` and `hud` are meaningful only when their flags are set, because
// a frame need not carry either record.
struct DigestFrame {
    int frame = 0;
    bool bLoose = false;
    int nextObjectUID = 0;
    uint64_t randomHash = 0;
    std::vector<ObjectView> objects;
    bool bSights = false;
    DrawnSights sights;
    bool bHud = false;
    HudSights hud;
};

// Only x and y are stored; getVector restores z as zero.
void putVector(std::FILE* f, const Vector3& v)
{
    put(f, v.x);
    put(f, v.y);
}

void putRecoil(std::FILE* f, const RecoilSight& r)
{
    for (float v : {r.value, r.from, r.rate, r.t})
        put(f, v);
}

// z is cleared here because the file never holds it, so a read-back vector compares equal to one
// with z zero.
bool getVector(std::FILE* f, Vector3& v)
{
    v.z = 0.0f;
    return get(f, v.x) && get(f, v.y);
}

bool getRecoil(std::FILE* f, RecoilSight& r)
{
    return get(f, r.value) && get(f, r.from) && get(f, r.rate) && get(f, r.t);
}

// The 'S' tag goes first; readSights does not read it, since DigestReader::next consumes the tag.
// The field order here must match readSights exactly.
void writeSights(std::FILE* f, const DrawnSights& s)
{
    put(f, 'S');
    put(f, s.hostUID);
    for (float v : {s.field.left, s.field.top, s.field.right, s.field.bottom})
        put(f, v);
    put(f, s.roundTrip);
    put(f, s.frameStep);
    put(f, s.headingLead);
    put(f, static_cast<int32_t>(s.ships.size()));
    for (const ShipSight& ship : s.ships) {
        put(f, ship.id);
        put(f, ship.ownerHost);
        put(f, ship.state);
        putVector(f, ship.at);
        putVector(f, ship.input);
        putRecoil(f, ship.recoil);
        put(f, ship.heading);
    }
    put(f, static_cast<int32_t>(s.riders.size()));
    for (const RiderSight& rider : s.riders) {
        put(f, rider.id);
        put(f, rider.shipId);
        put(f, rider.kind);
        putVector(f, rider.offset);
        put(f, rider.slack);
        put(f, rider.unturned);
        putRecoil(f, rider.recoil);
    }
}

// Counts are checked against MAX_SIGHTS before assign, so a negative or oversized count fails
// instead of allocating.
bool readSights(std::FILE* f, DrawnSights& s)
{
    int32_t ships = 0, riders = 0;
    if (!get(f, s.hostUID) || !get(f, s.field.left) || !get(f, s.field.top) || !get(f, s.field.right) ||
        !get(f, s.field.bottom) || !get(f, s.roundTrip) || !get(f, s.frameStep) || !get(f, s.headingLead) || !get(f, ships) || ships < 0 ||
        ships > MAX_SIGHTS)
        return false;
    s.ships.assign(static_cast<size_t>(ships), ShipSight());
    for (ShipSight& ship : s.ships)
        if (!get(f, ship.id) || !get(f, ship.ownerHost) || !get(f, ship.state) || !getVector(f, ship.at) ||
            !getVector(f, ship.input) || !getRecoil(f, ship.recoil) || !get(f, ship.heading))
            return false;
    if (!get(f, riders) || riders < 0 || riders > MAX_SIGHTS)
        return false;
    s.riders.assign(static_cast<size_t>(riders), RiderSight());
    for (RiderSight& rider : s.riders)
        if (!get(f, rider.id) || !get(f, rider.shipId) || !get(f, rider.kind) || !getVector(f, rider.offset) ||
            !get(f, rider.slack) || !get(f, rider.unturned) || !getRecoil(f, rider.recoil))
            return false;
    return true;
}

// The length is the UTF-8 byte count, not the wide-character count: "Bøb" is 3 characters but 4
// bytes.
void putText(std::FILE* f, const std::wstring& text)
{
    const std::string bytes = wideToUtf8(text);
    put(f, static_cast<int32_t>(bytes.size()));
    std::fwrite(bytes.data(), 1, bytes.size(), f);
}

// Lengths above MAX_TEXT or a short read count as damage; text is only assigned on success.
bool getText(std::FILE* f, std::wstring& text)
{
    int32_t length = 0;
    if (!get(f, length) || length < 0 || length > MAX_TEXT)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
        return false;
    text = utf8ToWide(bytes);
    return true;
}

void putFlag(std::FILE* f, bool b)
{
    put(f, static_cast<uint8_t>(b ? 1 : 0));
}

// A byte other than 0 or 1 is treated as damage, not as true.
bool getFlag(std::FILE* f, bool& b)
{
    uint8_t v = 0;
    if (!get(f, v) || v > 1)
        return false;
    b = v != 0;
    return true;
}

// A count of records that follow, within `most`.
bool getCount(std::FILE* f, int32_t most, size_t& count)
{
    int32_t n = 0;
    if (!get(f, n) || n < 0 || n > most)
        return false;
    count = static_cast<size_t>(n);
    return true;
}

// Mirrors readHud field for field. heatBars and counters are fixed-size arrays written without a
// count, so both writer and reader must agree on their sizes.
void writeHud(std::FILE* f, const HudSights& h)
{
    put(f, 'H');
    put(f, h.hostUID);
    put(f, h.frameStep);
    put(f, h.gameType);
    putFlag(f, h.bSecondView);
    put(f, static_cast<int32_t>(h.players.size()));
    for (const PlayerSight& p : h.players) {
        for (int32_t v : {p.id, static_cast<int32_t>(p.ownerHost), p.score, p.lives, p.missiles, p.food})
            put(f, v);
        putFlag(f, p.bShip);
        put(f, p.power);
        put(f, p.heat);
        putFlag(f, p.bOverheated);
        put(f, p.ping);
        putText(f, p.name);
    }
    putFlag(f, h.bProgressShown);
    put(f, h.progress);
    putFlag(f, h.bDrawn);
    // The drawn panel is written only when there is one; readHud stops at the same flag.
    if (!h.bDrawn)
        return;
    const GameHud::Shown& d = h.drawn;
    put(f, d.playerId);
    put(f, static_cast<int32_t>(d.score));
    for (float bar : d.heatBars)
        put(f, bar);
    putFlag(f, d.bHeatGrey);
    for (int counter : d.counters)
        put(f, static_cast<int32_t>(counter));
    putFlag(f, d.bProgress);
    put(f, d.progress);
    putFlag(f, d.bScoreboard);
    put(f, static_cast<int32_t>(d.scoreboardColumn));
    put(f, static_cast<int32_t>(d.rows.size()));
    for (const GameHud::Shown::Row& row : d.rows) {
        put(f, row.playerId);
        putText(f, row.name);
        putText(f, row.value);
    }
}

// Owner, score, column and counters go through int32 temporaries, matching the int32 casts in
// writeHud whatever the in-memory field types are.
bool readHud(std::FILE* f, HudSights& h)
{
    size_t players = 0;
    if (!get(f, h.hostUID) || !get(f, h.frameStep) || !get(f, h.gameType) || !getFlag(f, h.bSecondView) ||
        !getCount(f, MAX_PLAYERS, players))
        return false;
    h.players.assign(players, PlayerSight());
    for (PlayerSight& p : h.players) {
        int32_t owner = 0;
        if (!get(f, p.id) || !get(f, owner) || !get(f, p.score) || !get(f, p.lives) || !get(f, p.missiles) ||
            !get(f, p.food) || !getFlag(f, p.bShip) || !get(f, p.power) || !get(f, p.heat) ||
            !getFlag(f, p.bOverheated) || !get(f, p.ping) || !getText(f, p.name))
            return false;
        p.ownerHost = static_cast<uint32_t>(owner);
    }
    if (!getFlag(f, h.bProgressShown) || !get(f, h.progress) || !getFlag(f, h.bDrawn))
        return false;
    if (!h.bDrawn)
        return true;
    GameHud::Shown& d = h.drawn;
    int32_t score = 0, column = 0;
    size_t rows = 0;
    if (!get(f, d.playerId) || !get(f, score))
        return false;
    d.score = score;
    for (float& bar : d.heatBars)
        if (!get(f, bar))
            return false;
    if (!getFlag(f, d.bHeatGrey))
        return false;
    for (int& counter : d.counters) {
        int32_t v = 0;
        if (!get(f, v))
            return false;
        counter = v;
    }
    if (!getFlag(f, d.bProgress) || !get(f, d.progress) || !getFlag(f, d.bScoreboard) || !get(f, column) ||
        !getCount(f, MAX_PLAYERS, rows))
        return false;
    d.scoreboardColumn = column;
    d.rows.assign(rows, GameHud::Shown::Row());
    for (GameHud::Shown::Row& row : d.rows)
        if (!get(f, row.playerId) || !getText(f, row.name) || !getText(f, row.value))
            return false;
    return true;
}

// Reads one file's records frame by frame.
class DigestReader {
public:
    // A file that fails to open leaves `file` null; callers check isOpen before next.
    explicit DigestReader(const std::string& path) : file(std::fopen(path.c_str(), "rb")) {}
    bool isOpen() const { return file != nullptr; }
    // The next frame; false at the end or on a damaged record (`bDamaged`).
    bool next(DigestFrame& out)
    {
        // Both flags are cleared up front so that sights or a HUD from the previous frame never
        // carry over to a frame that lacks them.
        char kind = 0;
        out.bSights = false;
        out.bHud = false;
        // Loops over tagged records until an 'F' completes a frame. End of file between records
        // returns false without setting bDamaged, and so does end of file after an 'S', 'H' or 'N'
        // record that no frame followed.
        while (get(file.get(), kind)) {
            if (kind == 'S') {
                // A second 'S' before the same 'F' counts as damage; each frame carries at most
                // one.
                if (out.bSights || !readSights(file.get(), out.sights))
                    return damaged();
                out.bSights = true;
                continue;
            }
            if (kind == 'H') {
                if (out.bHud || !readHud(file.get(), out.hud))
                    return damaged();
                out.bHud = true;
                continue;
            }
            if (kind == 'N') {
                int32_t index = 0;
                std::wstring name;
                if (!get(file.get(), index) || !getText(file.get(), name))
                    return damaged();
                // The frames read so far point into the names: each index is
                // named once, and the list only grows at its end.
                if (index < 0 || index > MAX_CLASSES ||
                    (static_cast<size_t>(index) < names.size() && !names[static_cast<size_t>(index)].empty()))
                    return damaged();
                // Gaps are allowed: resizing fills skipped indices with empty names, which a later
                // 'N' may still fill.
                if (static_cast<size_t>(index) >= names.size())
                    names.resize(static_cast<size_t>(index) + 1);
                names[static_cast<size_t>(index)] = std::move(name);
                continue;
            }
            // Any tag other than S, H, N or F means the stream is out of step.
            if (kind != 'F')
                return damaged();
            // Frame header, in the order FrameDigest::write puts it.
            uint8_t loose = 0;
            int32_t frame = 0, nextId = 0, count = 0;
            if (!get(file.get(), frame) || !get(file.get(), loose) || !get(file.get(), nextId) ||
                !get(file.get(), out.randomHash) || !get(file.get(), count) || count < 0)
                return damaged();
            out.frame = frame;
            out.bLoose = loose != 0;
            out.nextObjectUID = nextId;
            // Each object's class index must name an entry already read, so an 'N' record has to
            // come before the first frame that uses it.
            out.objects.assign(static_cast<size_t>(count), ObjectView());
            for (ObjectView& o : out.objects) {
                int32_t cls = 0;
                uint8_t hasPosition = 0;
                if (!get(file.get(), o.id) || !get(file.get(), cls) || !get(file.get(), o.parentId) ||
                    !get(file.get(), o.state) || !get(file.get(), o.value) || !get(file.get(), o.buddyId) ||
                    !get(file.get(), hasPosition) || !get(file.get(), o.x) || !get(file.get(), o.y) ||
                    !get(file.get(), o.z) || !get(file.get(), o.copy) || cls < 0 || static_cast<size_t>(cls) >= names.size())
                    return damaged();
                // The name is taken from `names`, a deque, so growing it at the end leaves earlier
                // names in place.
                o.className = names[static_cast<size_t>(cls)];
                o.bHasPosition = hasPosition != 0;
            }
            return true;
        }
        return false;
    }
    // Set only through damaged(); lets the caller tell a clean end from a corrupt record when next
    // returns false.
    bool bDamaged = false;

private:
    bool damaged()
    {
        bDamaged = true;
        return false;
    }
    File file;
    // Indexed by class number as assigned by FrameDigest::write in order of first use.
    std::deque<std::wstring> names;
};

// One-line text for an object in the mismatch report; position appears only when bHasPosition, and
// copy only when nonzero, in hex.
void describe(std::ostream& out, const ObjectView& o)
{
    out << "id " << o.id << " " << wideToUtf8(std::wstring(o.className)) << " parent " << o.parentId << " state " << o.state
        << " value " << o.value << " buddy " << o.buddyId;
    if (o.bHasPosition)
        out << " at (" << o.x << ", " << o.y << ", " << o.z << ")";
    if (o.copy)
        out << " copy " << std::hex << o.copy << std::dec;
}

// The objects of two views of one frame that differ, by id.
std::string differences(const DigestFrame& server, const DigestFrame& client)
{
    std::ostringstream out;
    // Nine significant digits keep small drifts visible: 30 plus 0.001 prints as 30.0009995 rather
    // than 30.
    out.precision(9);
    int shown = 0, differing = 0;
    // Counts every differing object but describes only the first SHOWN; with 10 differences, 8 are
    // shown, followed by "and 2 more objects".
    auto note = [&](const char* side, const ObjectView* a, const ObjectView* b) {
        ++differing;
        if (shown++ >= SHOWN)
            return;
        out << "\n  " << side;
        if (a)
            describe(out, *a);
        if (b) {
            out << "\n      client: ";
            describe(out, *b);
        }
    };
    // Merge walk over both lists, which assumes each is sorted by ascending id. With server ids 1,
    // 2, 3 and client ids 1, 2, id 3 is reported as only on the server.
    size_t i = 0, k = 0;
    while (i < server.objects.size() || k < client.objects.size()) {
        const ObjectView* s = i < server.objects.size() ? &server.objects[i] : nullptr;
        const ObjectView* c = k < client.objects.size() ? &client.objects[k] : nullptr;
        if (s && c && s->id == c->id) {
            ObjectView a = *s, b = *c;
            // Only the server's flag decides; positions are cleared on both copies, so a moved
            // object still differs if its state or value differs.
            if (server.bLoose) {
                a.bHasPosition = b.bHasPosition = false;
                a.x = a.y = a.z = b.x = b.y = b.z = 0.0f;
            }
            if (!(a == b))
                note("server: ", s, c);
            ++i, ++k;
        } else if (s && (!c || s->id < c->id)) {
            note("only on the server: ", s, nullptr);
            ++i;
        } else {
            note("only on the client: ", c, nullptr);
            ++k;
        }
    }
    // Generator and next-id differences are reported after the objects, even when no object
    // differs.
    if (differing > SHOWN)
        out << "\n  and " << differing - SHOWN << " more objects";
    if (server.randomHash != client.randomHash)
        out << "\n  the replicated generators differ";
    if (server.nextObjectUID != client.nextObjectUID)
        out << "\n  next id " << server.nextObjectUID << " on the server, " << client.nextObjectUID << " on the client";
    return out.str();
}

} // namespace

FrameDigest::FrameDigest(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}

FrameDigest::~FrameDigest()
{
    close();
}

// Nulling the pointer makes a second close, or the destructor after close, do nothing.
void FrameDigest::close()
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

// Does nothing when the file failed to open. Sights and HUD are written before the 'F' record, so
// the reader attaches them to this frame.
void FrameDigest::write(int frame, bool bLoosePositions, const WorldView& view, const DrawnSights* sights,
                        const HudSights* hud)
{
    if (!file)
        return;
    if (sights)
        writeSights(file, *sights);
    if (hud)
        writeHud(file, *hud);
    std::vector<int32_t> classes;
    classes.reserve(view.objects.size());
    for (const ObjectView& o : view.objects) {
        // A class first seen gets the next index, equal to the map's size, and its 'N' record is
        // written now, ahead of the 'F' record that uses it.
        auto [at, bNew] = classIndex.emplace(o.className, static_cast<int>(classIndex.size()));
        if (bNew) {
            const std::string name = classNames(o);
            put(file, 'N');
            put(file, static_cast<int32_t>(at->second));
            put(file, static_cast<int32_t>(name.size()));
            std::fwrite(name.data(), 1, name.size(), file);
        }
        classes.push_back(at->second);
    }
    put(file, 'F');
    put(file, static_cast<int32_t>(frame));
    put(file, static_cast<uint8_t>(bLoosePositions ? 1 : 0));
    put(file, static_cast<int32_t>(view.nextObjectUID));
    // Only a hash of the generator bytes is stored, so the comparison can tell that the generators
    // differ but not where.
    put(file, hashBytes(view.random.data(), view.random.size()));
    put(file, static_cast<int32_t>(view.objects.size()));
    for (size_t i = 0; i < view.objects.size(); ++i) {
        const ObjectView& o = view.objects[i];
        put(file, static_cast<int32_t>(o.id));
        put(file, classes[i]);
        put(file, static_cast<int32_t>(o.parentId));
        put(file, static_cast<int32_t>(o.state));
        put(file, static_cast<int32_t>(o.value));
        put(file, static_cast<int32_t>(o.buddyId));
        put(file, static_cast<uint8_t>(o.bHasPosition ? 1 : 0));
        put(file, o.x);
        put(file, o.y);
        put(file, o.z);
        put(file, o.copy);
    }
}

// Resets `agreed` and `*panels` first, so every return path leaves them meaning this comparison
// only.
std::string FrameDigest::firstDifference(const std::string& serverPath, const std::string& clientPath, int& agreed,
                                         bool bClientLeft, int* panels)
{
    agreed = 0;
    if (panels)
        *panels = 0;
    // If both files fail to open, the message names the server.
    DigestReader server(serverPath), client(clientPath);
    if (!server.isOpen() || !client.isOpen())
        return std::string("no digest file from the ") + (server.isOpen() ? "client" : "server");
    DigestFrame s, c;
    // The drawn-ship and HUD comparers are built once, outside the loop, and fed every frame in
    // order.
    DrawnComparison drawn(false);
    HudComparison hud;
    for (;;) {
        // Both readers advance together, so frame k of one file is always compared with frame k of
        // the other.
        const bool bServer = server.next(s), bClient = client.next(c);
        // Damage is checked before end of stream, because next also returns false on damage.
        if (server.bDamaged || client.bDamaged)
            return std::string("the ") + (server.bDamaged ? "server's" : "client's") + " digest is damaged after " +
                   std::to_string(agreed) + " frames";
        // Both ending together means agreement; with bClientLeft the server may run on past the
        // client's last frame.
        if ((!bServer && !bClient) || (bClientLeft && bServer && !bClient))
            return "";
        // With a client of 1 frame and a server of 3, this gives "the client stopped after frame
        // 1, the server went on to frame 2 and beyond".
        if (!bServer || !bClient) {
            std::ostringstream out;
            out << "the " << (bServer ? "client" : "server") << " stopped after frame " << agreed << ", the "
                << (bServer ? "server" : "client") << " went on to frame " << (bServer ? s.frame : c.frame)
                << " and beyond";
            return out.str();
        }
        // Frame numbers must pair one to one; a skipped or repeated frame on one side stops here.
        if (s.frame != c.frame)
            return "frame " + std::to_string(s.frame) + " on the server against " + std::to_string(c.frame) +
                   " on the client";
        // Objects are compared before drawn ships and HUD, so an object mismatch is the one
        // reported.
        const std::string d = differences(s, c);
        if (!d.empty())
            return "frame " + std::to_string(s.frame) + " differs:" + d;
        if (s.bSights && c.bSights) {
            std::vector<std::string> faults;
            drawn.frame(s.sights, c.sights, faults);
            if (!faults.empty()) {
                std::string out = "frame " + std::to_string(s.frame) + ": the ships as drawn differ:";
                for (const std::string& fault : faults)
                    out += "\n  " + fault;
                return out;
            }
        }
        if (s.bHud && c.bHud) {
            std::vector<std::string> faults;
            // The panel count goes up whenever hud.frame reports a comparison, even on the frame
            // whose faults end the run.
            if (hud.frame(s.hud, c.hud, faults) && panels)
                ++*panels;
            if (!faults.empty()) {
                std::string out = "frame " + std::to_string(s.frame) + ":";
                for (const std::string& fault : faults)
                    out += "\n  " + fault;
                return out;
            }
        }
        // Counts a frame only after every check for that frame has passed.
        ++agreed;
    }
}
