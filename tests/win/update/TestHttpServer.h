// A small HTTP server on 127.0.0.1 for the update check tests: fixed routes,
// one thread per connection (so a slow answer does not hold up the next
// request), and a record of what the clients sent.
#pragma once

#include <winsock2.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TestRoute {
    std::string statusLine; // e.g. "200 OK"
    std::string extraHeaders;
    std::string body;
    unsigned delayMs = 0;
};

struct TestRequest {
    std::string path;
    std::string userAgent;
};

class TestHttpServer {
  public:
    explicit TestHttpServer(std::map<std::string, TestRoute> routes);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    unsigned short Port() const { return port_; }
    std::wstring Url(const std::string& path) const;
    std::vector<TestRequest> Requests() const;

    // A port on 127.0.0.1 where nothing listens.
    static unsigned short ClosedPort();

  private:
    void AcceptLoop();
    void Serve(SOCKET s);

    std::map<std::string, TestRoute> routes_;
    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    HANDLE stop_ = nullptr; // manual-reset event: ends delays at once
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<TestRequest> requests_;
};
