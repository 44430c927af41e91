/*
 * Holds the engine's network service: it reads the bEmulateLocalhost setting, gives out engine
 * time and keeps an in-memory queue of emulated datagrams. queueEmulatedPacket appends a copy of
 * the bytes stamped with the current time. dequeueEmulatedPacket first sweeps out datagrams marked
 * dead by flushEmulatedPackets or older than EMULATED_LIFETIME, then hands over the oldest one for
 * a destination. nextEmulatedPort numbers emulated endpoints, and getWSAErrorString turns a
 * Winsock error code into its name.
 */
#include "engine/net/OvxNetwork.h"

#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/EmulatedDatagram.h"

OVX_DEFINE_CLASS_NO_FACTORY(OvxNetwork, OvxNetwork)

namespace {
const wchar_t* const SECTION = L"OvxNetwork";
} // namespace

OvxNetwork::OvxNetwork()
{
    const std::wstring fn = L"OvxNetwork::OvxNetwork";
    ovxLogFrom(fn, L"Starting...");
    // The system's sockets need no start-up call here.
    if (ovx && ovx->pConfiguration) {
        MemoryIniFile& cfg = *ovx->pConfiguration;
        // A missing key is written as true, so the setting appears in the configuration with its
        // default.
        if (!cfg.exists(SECTION, L"bEmulateLocalhost"))
            cfg.setBool(SECTION, L"bEmulateLocalhost", true);
        bEmulateLocalhost = cfg.getBool(SECTION, L"bEmulateLocalhost");
    }
    ovxLogFrom(fn, L"Done.");
}

OvxNetwork::~OvxNetwork()
{
    const std::wstring fn = L"OvxNetwork::~OvxNetwork";
    ovxLogFrom(fn, L"Cleaning up...");
    // Datagrams still queued, dead ones included, are deleted with the service.
    emulatedQueue.deleteAllChildren();
    ovxLogFrom(fn, L"Done.");
}

OvxNetwork* OvxNetwork::get()
{
    return ovx ? ovx->pOvxNetwork : nullptr;
}

double OvxNetwork::now()
{
    // Returns 0 without an engine, so datagrams queued then all carry time 0.
    return ovx ? ovx->getTime() : 0.0;
}

void OvxNetwork::queueEmulatedPacket(const uint8_t* data, int size, const NetAddress& source,
                                     const NetAddress& destination)
{
    auto* d = new EmulatedDatagram;
    d->source = source;
    d->destination = destination;
    // Null data or a size of 0 or less queues an empty datagram; otherwise the bytes are copied
    // into the datagram.
    if (data && size > 0)
        d->data.assign(data, data + size);
    d->time = now();
    // Appending keeps the queue in send order, so the first match found on dequeue is the oldest.
    emulatedQueue.addChild(d);
}

bool OvxNetwork::dequeueEmulatedPacket(const NetAddress& destination, Packet& into)
{
    const double t = now();
    BasicLink* next = nullptr;
    // next is saved first because deleting a datagram takes it off the queue.
    for (BasicLink* link = emulatedQueue.firstChild; link; link = next) {
        next = link->next;
        auto* d = static_cast<EmulatedDatagram*>(link);
        // A datagram expires once more than EMULATED_LIFETIME seconds have passed since it was
        // queued.
        if (d->bDead || t > d->time + EMULATED_LIFETIME)
            delete d;
    }
    for (BasicLink* link = emulatedQueue.firstChild; link; link = link->next) {
        auto* d = static_cast<EmulatedDatagram*>(link);
        if (d->destination != destination)
            continue;
        // The sender's address becomes the packet's peer address, and the datagram is deleted, so
        // each one is handed over once.
        into.setContent(d->data.data(), static_cast<int>(d->data.size()));
        into.peerAddress = d->source;
        delete d;
        return true;
    }
    return false;
}

void OvxNetwork::flushEmulatedPackets(const NetAddress& address)
{
    for (BasicLink* link = emulatedQueue.firstChild; link; link = link->next) {
        auto* d = static_cast<EmulatedDatagram*>(link);
        // Datagrams are only marked here; the next dequeue deletes them, so the length logged
        // below still counts them.
        if (d->destination == address)
            d->bDead = true;
    }
    ovxLogFrom(L"OvxNetwork::flushEmulatedPackets",
               format(L"Flushed packets for %s, queue length is now %d.", address.toString().c_str(),
                      emulatedQueue.countChildren()));
}

uint16_t OvxNetwork::nextEmulatedPort()
{
    // A counter at 0 is moved to 1 before it is handed out, so 0 is never returned.
    if (nextPort == 0)
        nextPort = 1;
    return nextPort++;
}

std::wstring OvxNetwork::getWSAErrorString(int code)
{
    // Codes are grouped in runs of consecutive numbers, each run with its own array of names.
    // Example: 10036 falls in the run from 10035 and gives the name at index 1, WSAEINPROGRESS.
    struct Run {
        int first;
        const wchar_t* const* names;
        int count;
    };
    static const wchar_t* const singles4[] = {L"WSAEINTR"};
    static const wchar_t* const singles9[] = {L"WSAEBADF"};
    static const wchar_t* const run13[] = {L"WSAEACCES", L"WSAEFAULT"};
    static const wchar_t* const singles22[] = {L"WSAEINVAL"};
    static const wchar_t* const singles24[] = {L"WSAEMFILE"};
    static const wchar_t* const run35[] = {
        L"WSAEWOULDBLOCK",   L"WSAEINPROGRESS",     L"WSAEALREADY",     L"WSAENOTSOCK",     L"WSAEDESTADDRREQ",
        L"WSAEMSGSIZE",      L"WSAEPROTOTYPE",      L"WSAENOPROTOOPT",  L"WSAEPROTONOSUPPORT",
        L"WSAESOCKTNOSUPPORT", L"WSAEOPNOTSUPP",    L"WSAEPFNOSUPPORT", L"WSAEAFNOSUPPORT", L"WSAEADDRINUSE",
        L"WSAEADDRNOTAVAIL", L"WSAENETDOWN",        L"WSAENETUNREACH",  L"WSAENETRESET",    L"WSAECONNABORTED",
        L"WSAECONNRESET",    L"WSAENOBUFS",         L"WSAEISCONN",      L"WSAENOTCONN",     L"WSAESHUTDOWN",
        L"WSAETOOMANYREFS",  L"WSAETIMEDOUT",       L"WSAECONNREFUSED", L"WSAELOOP",        L"WSAENAMETOOLONG",
        L"WSAEHOSTDOWN",     L"WSAEHOSTUNREACH",    L"WSAENOTEMPTY",    L"WSAEPROCLIM",     L"WSAEUSERS",
        L"WSAEDQUOT",        L"WSAESTALE",          L"WSAEREMOTE",
    };
    static const wchar_t* const run91[] = {L"WSASYSNOTREADY", L"WSAVERNOTSUPPORTED", L"WSANOTINITIALISED"};
    static const wchar_t* const run101[] = {
        L"WSAEDISCON",        L"WSAENOMORE",         L"WSAECANCELLED",       L"WSAEINVALIDPROCTABLE",
        L"WSAEINVALIDPROVIDER", L"WSAEPROVIDERFAILEDINIT", L"WSASYSCALLFAILURE", L"WSASERVICE_NOT_FOUND",
        L"WSATYPE_NOT_FOUND", L"WSA_E_NO_MORE",      L"WSA_E_CANCELLED",     L"WSAEREFUSED",
    };
    static const wchar_t* const run11001[] = {
        L"WSAHOST_NOT_FOUND",
        L"WSATRY_AGAIN",
        L"WSANO_RECOVERY",
        L"WSANO_DATA",
        L"WSA_QOS_RECEIVERS",
        L"WSA_QOS_SENDERS",
        L"WSA_QOS_NO_SENDERS",
        L"WSA_QOS_NO_RECEIVERS",
        L"WSA_QOS_REQUEST_CONFIRMED",
        L"WSA_QOS_ADMISSION_FAILURE",
        L"WSA_QOS_POLICY_FAILURE",
        L"WSA_QOS_BAD_STYLE",
        L"WSA_QOS_BAD_OBJECT",
        L"WSA_QOS_TRAFFIC_CTRL_ERROR",
        L"WSA_QOS_GENERIC_ERROR",
        L"WSA_QOS_ESERVICETYPE",
        L"WSA_QOS_EFLOWSPEC",
        L"WSA_QOS_EPROVSPECBUF",
        L"WSA_QOS_EFILTERSTYLE",
        L"WSA_QOS_EFILTERTYPE",
        L"WSA_QOS_EFILTERCOUNT",
        L"WSA_QOS_EOBJLENGTH",
        L"WSA_QOS_EFLOWCOUNT",
        L"WSA_QOS_EUNKOWNPSOBJ",
        L"WSA_QOS_EPOLICYOBJ",
        L"WSA_QOS_EFLOWDESC",
        L"WSA_QOS_EPSFLOWSPEC",
        L"WSA_QOS_EPSFILTERSPEC",
        L"WSA_QOS_ESDMODEOBJ",
        L"WSA_QOS_ESHAPERATEOBJ",
        L"WSA_QOS_RESERVED_PETYPE",
    };
    // Each count must equal its array's length, because the lookup indexes up to count - 1.
    static const Run runs[] = {
        {10004, singles4, 1},   {10009, singles9, 1},   {10013, run13, 2},       {10022, singles22, 1},
        {10024, singles24, 1},  {10035, run35, 37},     {10091, run91, 3},       {10101, run101, 12},
        {11001, run11001, 31},
    };
    for (const Run& r : runs)
        if (code >= r.first && code < r.first + r.count)
            return r.names[code - r.first];
    // An unknown code is logged in hex and gives an empty name.
    ovxLogFrom(L"OvxNetwork::getWSAErrorString", format(L"Unknown WSA error: %08x", static_cast<unsigned>(code)));
    return L"";
}
