// The update check against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <windows.h>

#include "TestHttpServer.h"
#include "shell/UpdateCheck.h"

namespace {

const char kCurrent[] = "2.7.0.0";

std::map<std::string, TestRoute> Routes() {
    return {
        {"/v270", {"200 OK", "", "[Quillsum]\r\nVersion=2.7.0.0\r\n"}},
        {"/v280", {"200 OK", "", "[Quillsum]\r\nVersion=2.8.0.0\r\n"}},
        {"/v2100", {"200 OK", "", "[Quillsum]\r\nVersion=2.10.0.0\r\n"}},
        {"/lower", {"200 OK", "", "[Quillsum]\r\nversion=2.8.0.0\r\n"}},
        {"/big", {"200 OK", "", std::string(5000, 'x') + "Version=2.8.0.0"}},
        {"/moved", {"301 Moved Permanently", "Location: /v280\r\n", "moved"}},
        {"/slow", {"200 OK", "", "Version=2.8.0.0\r\n", 10000}},
        {"/slow4", {"200 OK", "", "Version=2.7.0.0\r\n", 4000}},
    };
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::optional<UpdateVerdict> Check(const std::wstring& url, DWORD waitMs = 8000) {
    return RunUpdateCheck(url, kCurrent, waitMs, PumpMessages);
}

const char* Name(std::optional<UpdateVerdict> v) {
    if (!v)
        return "busy";
    switch (*v) {
    case UpdateVerdict::Undecided: return "undecided";
    case UpdateVerdict::NoOtherVersion: return "no other version";
    case UpdateVerdict::OtherVersion: return "other version";
    case UpdateVerdict::Unreachable: return "unreachable";
    case UpdateVerdict::BadStatus: return "bad status";
    case UpdateVerdict::NoThread: return "no thread";
    }
    return "?";
}

TEST(UpdateCheck, VerdictPerServerAnswer) {
    TestHttpServer server(Routes());
    struct Case {
        std::wstring url;
        UpdateVerdict expected;
    } cases[] = {
        {server.Url("/v270"), UpdateVerdict::NoOtherVersion},
        {server.Url("/v280"), UpdateVerdict::OtherVersion},
        {server.Url("/v2100"), UpdateVerdict::OtherVersion},
        {server.Url("/lower"), UpdateVerdict::NoOtherVersion},
        {server.Url("/big"), UpdateVerdict::OtherVersion}, // read in several pieces
        {server.Url("/missing"), UpdateVerdict::BadStatus},
        {server.Url("/moved"), UpdateVerdict::BadStatus},
        {L"http://127.0.0.1:" + std::to_wstring(TestHttpServer::ClosedPort()) + L"/v280",
         UpdateVerdict::Unreachable},
    };
    for (const auto& c : cases) {
        auto verdict = Check(c.url);
        EXPECT_STREQ(Name(verdict), Name(c.expected)) << testing::PrintToString(c.url);
    }
    EXPECT_FALSE(UpdateBusy.load());

    // Every request names the agent, and the redirection was not followed.
    auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests)
        EXPECT_EQ(r.userAgent, "Velmora Update Check") << r.path;
    int fetchesOf280 = 0;
    for (const auto& r : requests)
        fetchesOf280 += r.path == "/v280";
    EXPECT_EQ(fetchesOf280, 1);
}

TEST(UpdateCheck, LateWorkerLeavesTheNextCheckAlone) {
    TestHttpServer server(Routes());
    // The slow answer (another version, after 10 s) misses the wait...
    EXPECT_STREQ(Name(Check(server.Url("/slow"))), Name(UpdateVerdict::Undecided));
    EXPECT_FALSE(UpdateBusy.load());
    // ...and arrives while the next check still waits for its own answer (the
    // running version, after 4 s), which must stay that check's verdict.
    EXPECT_STREQ(Name(Check(server.Url("/slow4"))), Name(UpdateVerdict::NoOtherVersion));
    // Both answers were really sent, the late one during the second check.
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
}

TEST(UpdateCheck, ChecksDoNotOverlap) {
    TestHttpServer server(Routes());
    std::optional<UpdateVerdict> inner = UpdateVerdict::Undecided;
    bool asked = false;
    // A check started while one waits (from a message handled during the
    // wait) is refused instead of running beside it.
    auto outer = RunUpdateCheck(server.Url("/v280"), kCurrent, 8000, [&] {
        if (!asked) {
            asked = true;
            inner = Check(server.Url("/v270"));
        }
    });
    EXPECT_STREQ(Name(outer), Name(UpdateVerdict::OtherVersion));
    EXPECT_TRUE(asked);
    EXPECT_STREQ(Name(inner), Name(std::nullopt));
}

TEST(UpdateCheck, AddressComesFromTheEnvironmentWhenSet) {
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", nullptr);
    std::wstring builtIn = UpdateAddress();
    EXPECT_EQ(builtIn.rfind(L"/updates/quillsum/version.ini"),
              builtIn.size() - wcslen(L"/updates/quillsum/version.ini"));
    EXPECT_NE(builtIn.find(L".example/"), std::wstring::npos);
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", L"http://127.0.0.1:1/x.ini");
    EXPECT_EQ(UpdateAddress(), L"http://127.0.0.1:1/x.ini");
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", nullptr);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
