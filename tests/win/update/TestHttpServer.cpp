/*
 * Serves fixed HTTP routes on a loopback port. The constructor binds to a port the system picks
 * and starts AcceptLoop, which gives every accepted connection its own thread running Serve. Serve
 * reads up to the blank line, records the path and the User-Agent, looks up the route, waits its
 * delay if it has one, and sends a reply with Connection: close. The destructor signals stop_ so
 * delayed workers give up without replying, closes the listener so accept fails, then joins all
 * threads. mutex_ guards workers_ and requests_.
 */
#include "TestHttpServer.h"

#include <ws2tcpip.h>

#include <stdexcept>

namespace {

// A function-local static runs WSAStartup on first use and WSACleanup when the process exits.
struct WinsockStartup {
    WinsockStartup() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockStartup() { WSACleanup(); }
};

void EnsureWinsock() {
    static WinsockStartup startup;
}

// Binding to port 0 lets the system choose a free port, and getsockname reads the chosen one back
// into port; failure of socket or bind throws.
SOCKET BindLoopback(unsigned short& port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("bind");
    int len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return s;
}

// Searching for "\r\nName:" matches the name only at the start of a header line, with exact case.
// In "GET / HTTP/1.1\r\nUser-Agent: x\r\n", at first lands on the \r; adding name.size()+3 skips
// "\r\n", the name and ":", the spaces are skipped, and "x" is returned. A header that is absent
// gives an empty string.
std::string HeaderValue(const std::string& request, const std::string& name) {
    size_t at = request.find("\r\n" + name + ":");
    if (at == std::string::npos)
        return {};
    at += name.size() + 3;
    while (at < request.size() && request[at] == ' ')
        ++at;
    return request.substr(at, request.find("\r\n", at) - at);
}

} // namespace

TestHttpServer::TestHttpServer(std::map<std::string, TestRoute> routes)
    : routes_(std::move(routes)) {
    EnsureWinsock();
    listener_ = BindLoopback(port_);
    listen(listener_, 16);
    // Manual reset and initially unsignalled, so once it is set every waiting worker wakes and
    // every later wait returns at once.
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The acceptor is joined before workers_ is taken, so no worker can be added after the swap.
TestHttpServer::~TestHttpServer() {
    SetEvent(stop_);
    closesocket(listener_); // ends accept()
    acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // The workers are joined outside the lock because Serve takes mutex_ to record its
        // request.
        workers.swap(workers_);
    }
    for (auto& t : workers)
        t.join();
    CloseHandle(stop_);
}

std::wstring TestHttpServer::Url(const std::string& path) const {
    std::string url = "http://127.0.0.1:" + std::to_string(port_) + path;
    // The URL is widened one char at a time, which holds because it is plain ASCII.
    return std::wstring(url.begin(), url.end());
}

std::vector<TestRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

unsigned short TestHttpServer::ClosedPort() {
    EnsureWinsock();
    unsigned short port = 0;
    // Nothing listens on the port once the socket is closed.
    closesocket(BindLoopback(port));
    return port;
}

void TestHttpServer::AcceptLoop() {
    for (;;) {
        // accept fails once the destructor closes listener_, and that failure ends the loop.
        SOCKET s = accept(listener_, nullptr, nullptr);
        if (s == INVALID_SOCKET)
            return;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, s] { Serve(s); });
    }
}

void TestHttpServer::Serve(SOCKET s) {
    std::string request;
    char buf[1024];
    // Only the request line and headers are read; reading stops early if the peer closes the
    // connection or recv fails.
    while (request.find("\r\n\r\n") == std::string::npos) {
        int n = recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        request.append(buf, size_t(n));
    }
    // The path lies between the first and second spaces: "GET /v280 HTTP/1.1" gives "/v280".
    size_t pathStart = request.find(' ') + 1;
    std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({path, HeaderValue(request, "User-Agent")});
    }
    // Paths with no route get a 404 reply.
    TestRoute route{"404 Not Found", "", "not here", 0};
    if (auto it = routes_.find(path); it != routes_.end())
        route = it->second;
    // The reply is sent after no delay or once the delay times out; if stop_ is set first, nothing
    // is sent and the connection is only closed.
    if (route.delayMs == 0 || WaitForSingleObject(stop_, route.delayMs) == WAIT_TIMEOUT) {
        // Each line in extraHeaders must end in "\r\n", as in "Location: /v280\r\n", because the
        // blank line comes straight after them.
        std::string reply =
            "HTTP/1.1 " + route.statusLine +
            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(route.body.size()) +
            "\r\nConnection: close\r\n" + route.extraHeaders + "\r\n" + route.body;
        send(s, reply.data(), int(reply.size()), 0);
    }
    shutdown(s, SD_SEND);
    closesocket(s);
}
