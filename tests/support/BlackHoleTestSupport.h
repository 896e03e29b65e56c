#pragma once
// Loopback ports for the network tests: a plain listener, and a port that never
// answers a connection (a listener whose queue is full and never accepted
// from, so the kernel drops every further attempt and a connect there waits
// its whole time-out, like a host that is unreachable).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace testsupport {

// A socket listening on a free loopback port, with a queue of `backlog` connections.
struct LoopbackListener {
    int fd = -1;
    int port = 0;
    explicit LoopbackListener(int backlog = 4) {
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = Address(0);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, backlog);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~LoopbackListener() {
        if (fd >= 0) close(fd);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    static sockaddr_in Address(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }
};

class BlackHole {
public:
    BlackHole() {
        // A queue of length 0 holds one connection; a few more make sure it is full.
        const sockaddr_in a = LoopbackListener::Address(m_listener.port);
        for (int i = 0; i < 4; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
            m_fillers.push_back(fd);
        }
    }
    ~BlackHole() {
        for (int fd : m_fillers) close(fd);
    }
    BlackHole(const BlackHole&) = delete;
    BlackHole& operator=(const BlackHole&) = delete;

    int port() const { return m_listener.port; }

private:
    LoopbackListener m_listener{0};
    std::vector<int> m_fillers;
};

}  // namespace testsupport
