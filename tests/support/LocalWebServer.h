#pragma once
// A web server on 127.0.0.1 for tests of HTTP clients: it reads each request
// whole (headers and a body of Content-Length), keeps the last one, and answers
// with one canned reply — raw bytes, or a status and body — or never answers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class LocalWebServer {
public:
    // A reply of `status` with `body` and its length.
    LocalWebServer(int status, const std::string& body, bool bHang = false)
        : LocalWebServer("HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
                         bHang)
    {
    }
    // `reply` sent as it stands (a wrong length, a cut-short body); with
    // `bHang` nothing is sent until `release` or until the server is
    // destroyed.
    explicit LocalWebServer(std::string reply, bool bHang = false) : reply(std::move(reply)), bHang(bHang)
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener, 8);
        socklen_t n = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        worker = std::thread([this] { serve(); });
    }
    ~LocalWebServer()
    {
        bStop = true;
        worker.join();
        close(listener);
    }
    LocalWebServer(const LocalWebServer&) = delete;
    LocalWebServer& operator=(const LocalWebServer&) = delete;

    std::wstring host() const { return L"127.0.0.1:" + std::to_wstring(port); }
    // A hanging server sends its reply from now on.
    void release() { bHang = false; }
    std::string request()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

    int port = 0;

private:
    bool waitReadable(int fd)
    {
        while (!bStop) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }
    void serve()
    {
        while (waitReadable(listener)) {
            int c = accept(listener, nullptr, nullptr);
            if (c < 0)
                continue;
            std::string text;
            char buf[4096];
            size_t need = std::string::npos;
            while (waitReadable(c)) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                text.append(buf, static_cast<size_t>(n));
                const size_t end = text.find("\r\n\r\n");
                if (end != std::string::npos && need == std::string::npos) {
                    size_t length = 0;
                    const size_t at = text.find("Content-Length: ");
                    if (at != std::string::npos && at < end)
                        length = std::strtoul(text.c_str() + at + 16, nullptr, 10);
                    need = end + 4 + length;
                }
                if (need != std::string::npos && text.size() >= need)
                    break;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                received = text;
            }
            while (bHang && !bStop)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            size_t done = 0;
            while (done < reply.size()) {
                const ssize_t n = send(c, reply.data() + done, reply.size() - done, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            close(c);
        }
    }

    std::string reply;
    std::atomic<bool> bHang;
    int listener = -1;
    std::atomic<bool> bStop{false};
    std::mutex mutex;
    std::string received;
    std::thread worker;
};
