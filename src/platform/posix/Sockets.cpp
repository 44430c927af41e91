/*
 * Wraps a POSIX IPv4 UDP socket behind calls that return Winsock-style error numbers, so callers
 * see a single set of codes. Addresses and ports cross the interface in host byte order and are
 * converted only at the system calls. Each UdpSocket owns one descriptor, which is -1 when none is
 * open; create replaces any open descriptor, and close and the destructor release it. resolveIPv4
 * looks up the first IPv4 address of a name.
 */
#include "platform/Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

sockaddr_in socketAddress(uint32_t ip, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(ip);
    return a;
}

int lastError()
{
    // Must run right after the failing call, before anything else can change errno.
    return socketErrorCode(errno);
}

} // namespace

int socketErrorCode(int e)
{
    // errno values to the numbers of the Berkeley-style Winsock errors.
    struct Pair {
        int system;
        int code;
    };
    static const Pair table[] = {
        {EINTR, 10004},           {EBADF, 10009},           {EACCES, 10013},          {EFAULT, 10014},
        {EINVAL, 10022},          {EMFILE, 10024},          {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},
        {EALREADY, 10037},        {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},      {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},        {ENETUNREACH, 10051},     {ENETRESET, 10052},
        {ECONNABORTED, 10053},    {ECONNRESET, 10054},      {ENOBUFS, 10055},         {EISCONN, 10056},
        {ENOTCONN, 10057},        {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},    {ELOOP, 10062},           {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},
        {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},       {EUSERS, 10068},          {EDQUOT, 10069},
        {ESTALE, 10070},          {EREMOTE, 10071},
    };
    // EAGAIN is checked before the table; where it equals EWOULDBLOCK, both still report
    // SOCKET_WOULDBLOCK.
    if (e == EAGAIN)
        return SOCKET_WOULDBLOCK;
    for (const Pair& p : table)
        if (p.system == e)
            return p.code;
    // An errno with no Winsock counterpart is offset by 0x20000, which keeps it apart from 0 and
    // from the table's codes. For example, errno 2 gives 131074.
    return 0x20000 + e;
}

UdpSocket::~UdpSocket()
{
    close();
}

int UdpSocket::create()
{
    // Closing first means a second call to create does not leak the earlier descriptor.
    close();
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    return fd < 0 ? lastError() : 0;
}

int UdpSocket::setNonBlocking()
{
    // The current flags are read first so that adding O_NONBLOCK keeps the others.
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return lastError();
    return 0;
}

int UdpSocket::setReceiveBufferSize(int bytes)
{
    return setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) < 0 ? lastError() : 0;
}

int UdpSocket::setBroadcast(bool bAllow)
{
    int v = bAllow ? 1 : 0;
    return setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &v, sizeof v) < 0 ? lastError() : 0;
}

int UdpSocket::bind(uint32_t ip, uint16_t port)
{
    sockaddr_in a = socketAddress(ip, port);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) < 0 ? lastError() : 0;
}

int UdpSocket::getLocalAddress(uint32_t& ip, uint16_t& port) const
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) < 0)
        return lastError();
    ip = ntohl(a.sin_addr.s_addr);
    port = ntohs(a.sin_port);
    return 0;
}

int UdpSocket::sendTo(const void* bytes, int count, uint32_t ip, uint16_t port)
{
    sockaddr_in a = socketAddress(ip, port);
    // MSG_NOSIGNAL makes a send on a broken socket return an error instead of raising SIGPIPE. A
    // negative count is sent as an empty datagram.
    ssize_t n = ::sendto(fd, bytes, static_cast<size_t>(count < 0 ? 0 : count), MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*>(&a), sizeof a);
    return n < 0 ? lastError() : 0;
}

int UdpSocket::receiveFrom(void* buffer, int capacity, uint32_t& ip, uint16_t& port, int& error)
{
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ssize_t got = ::recvfrom(fd, buffer, static_cast<size_t>(capacity < 0 ? 0 : capacity), 0,
                             reinterpret_cast<sockaddr*>(&a), &n);
    // On failure, ip and port are left unchanged and error holds the code. On success, error is 0
    // and the byte count is returned, which is 0 for an empty datagram.
    if (got < 0) {
        error = lastError();
        return -1;
    }
    error = 0;
    ip = ntohl(a.sin_addr.s_addr);
    port = ntohs(a.sin_port);
    return static_cast<int>(got);
}

void UdpSocket::close()
{
    if (fd >= 0)
        ::close(fd);
    // The descriptor is reset after closing, so a second close or the destructor does nothing.
    fd = -1;
}

bool resolveIPv4(const std::string& host, uint32_t& ip)
{
    if (host.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    // Asking for datagram sockets limits the result to one entry per address instead of one per
    // socket type.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result)
        return false;
    bool bFound = false;
    for (addrinfo* r = result; r; r = r->ai_next) {
        // The first IPv4 entry with a full address wins; ip is left untouched when no entry
        // qualifies.
        if (r->ai_family == AF_INET && r->ai_addrlen >= sizeof(sockaddr_in)) {
            ip = ntohl(reinterpret_cast<const sockaddr_in*>(r->ai_addr)->sin_addr.s_addr);
            bFound = true;
            break;
        }
    }
    freeaddrinfo(result);
    return bFound;
}

} // namespace platform
