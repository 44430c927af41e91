#pragma once
// IPv4 UDP sockets and host name look-up. Addresses and ports cross this
// interface in host byte order (127.0.0.1 is 0x7F000001); the conversion to
// the network's order happens inside.
//
// Errors are reported as Winsock-style codes (10035 would block, 10054
// connection reset, ...), so that the engine names them one way on every
// system; an error with no such code is 0x20000 + the system's own number.
#include <cstdint>
#include <string>

namespace platform {

constexpr int SOCKET_WOULDBLOCK = 10035;
constexpr int SOCKET_CONNRESET = 10054;
constexpr int SOCKET_CONNREFUSED = 10061;

// The Winsock-style code of a system error number.
int socketErrorCode(int systemError);

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // The set-up steps, one call each, in the order a caller makes them. Each
    // answers 0 or the error code.
    int create();
    int setNonBlocking();
    int setReceiveBufferSize(int bytes);
    int setBroadcast(bool bAllow);
    int bind(uint32_t ip, uint16_t port);
    // The address the system bound (a port of 0 becomes the chosen one).
    int getLocalAddress(uint32_t& ip, uint16_t& port) const;

    // One datagram; 0 or the error code.
    int sendTo(const void* bytes, int count, uint32_t ip, uint16_t port);
    // The next datagram into `buffer` (a longer one is cut to `capacity`):
    // its length, or -1 with `error` set (SOCKET_WOULDBLOCK when nothing is
    // waiting). Never waits.
    int receiveFrom(void* buffer, int capacity, uint32_t& ip, uint16_t& port, int& error);

    void close();
    bool isOpen() const { return fd >= 0; }

private:
    int fd = -1;
};

// The first IPv4 address of a host name (a dotted address is taken as it
// is). False when the name does not resolve to an IPv4 address.
bool resolveIPv4(const std::string& host, uint32_t& ip);

} // namespace platform
