#pragma once
// A bare HTTP listener on a free loopback port for replies torvane-server never
// sends: endless bodies, redirect loops, any bytes at all. Each connection's
// request head is read and handed, with the socket, to the test's reply
// function; connections are served one after another on one thread. Every
// loop is bounded: the listener gives up after a minute and ends with the object.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace nettest {

class RawServer {
public:
    // reply(socket, request head): writes what it likes; the socket is closed afterwards.
    using Reply = std::function<void(int sock, const std::string& head)>;

    explicit RawServer(Reply reply) : m_reply(std::move(reply)) {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0)
            return;
        socklen_t len = sizeof addr;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~RawServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listen >= 0) close(m_listen);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port() const { return m_port; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Connections accepted so far.
    int connections() const { return m_connections; }
    bool stopping() const { return m_stop; }

    // Writes all of `data`; false once the peer has gone (or the server stops).
    static bool SendAll(int sock, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            pollfd p{sock, POLLOUT, 0};
            if (poll(&p, 1, 5000) != 1) return false;
            const ssize_t n = send(sock, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

private:
    void Serve() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            pollfd p{m_listen, POLLIN, 0};
            if (poll(&p, 1, 50) != 1) continue;
            const int sock = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (sock < 0) continue;
            ++m_connections;
            std::string head;
            char c;
            // The request head, at most 64 KiB, each byte within a second.
            while (head.size() < 65536 && head.find("\r\n\r\n") == std::string::npos) {
                pollfd r{sock, POLLIN, 0};
                if (poll(&r, 1, 1000) != 1 || recv(sock, &c, 1, 0) != 1) break;
                head += c;
            }
            if (!head.empty()) m_reply(sock, head);
            shutdown(sock, SHUT_RDWR);
            close(sock);
        }
    }

    Reply m_reply;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

}  // namespace nettest
