// The update check against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>
#include <windows.h>

#include "TestHttpServer.h"
#include "WinTestSupport.h"
#include "app/Constants.h"
#include "app/Unit1.h"
#include "shell/Links.h"
#include "shell/UpdateCheck.h"

namespace {

const char kCurrent[] = "2.7.0.0";

// /lower uses a lowercase key and expects no newer version. /big puts 5000 bytes before the
// version so the body must be read in several pieces. /moved redirects to /v280. /slow and /slow4
// answer only after 10 s and 4 s.
std::map<std::string, TestRoute> Routes() {
    return {
        {"/v270", {"200 OK", "", "[Quillsum]\r\nVersion=2.7.0.0\r\n"}},
        {"/v280", {"200 OK", "", "[Quillsum]\r\nVersion=2.8.0.0\r\n"}},
        {"/v2100", {"200 OK", "", "[Quillsum]\r\nVersion=2.10.0.0\r\n"}},
        {"/lower", {"200 OK", "", "[Quillsum]\r\nversion=2.8.0.0\r\n"}},
        {"/v260", {"200 OK", "", "[Quillsum]\r\nVersion=2.6.0.0\r\n"}},
        {"/garbled", {"200 OK", "", "[Quillsum]\r\nVersion=<html>\r\n"}},
        {"/big", {"200 OK", "", std::string(5000, 'x') + "Version=2.8.0.0"}},
        {"/moved", {"301 Moved Permanently", "Location: /v280\r\n", "moved"}},
        {"/slow", {"200 OK", "", "Version=2.8.0.0\r\n", 10000}},
        {"/slow4", {"200 OK", "", "Version=2.7.0.0\r\n", 4000}},
    };
}

// Handles whatever is queued on this thread and returns at once; the checks call it while they
// wait, which is how messages run during a check.
void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Waits up to 8000 ms for the answer unless waitMs says otherwise.
std::optional<UpdateVerdict> Check(const std::wstring& url, DWORD waitMs = 8000) {
    return RunUpdateCheck(url, kCurrent, waitMs, PumpMessages);
}

// Turns a verdict into text so a failed EXPECT_STREQ shows readable names; nullopt stands for a
// check refused because another one is running.
const char* Name(std::optional<UpdateVerdict> v) {
    if (!v)
        return "busy";
    switch (*v) {
    case UpdateVerdict::Undecided:
        return "undecided";
    case UpdateVerdict::NoNewerVersion:
        return "no newer version";
    case UpdateVerdict::NewerVersion:
        return "newer version";
    case UpdateVerdict::Unreachable:
        return "unreachable";
    case UpdateVerdict::BadStatus:
        return "bad status";
    case UpdateVerdict::NoThread:
        return "no thread";
    }
    return "?";
}

// /missing has no route and gets a 404, so it reads as a bad status, as does the unfollowed 301;
// the closed port can only be unreachable.
TEST(UpdateCheck, VerdictPerServerAnswer) {
    TestHttpServer server(Routes());
    struct Case {
        std::wstring url;
        UpdateVerdict expected;
    } cases[] = {
        {server.Url("/v270"), UpdateVerdict::NoNewerVersion},
        {server.Url("/v280"), UpdateVerdict::NewerVersion},
        {server.Url("/v2100"), UpdateVerdict::NewerVersion},
        {server.Url("/lower"), UpdateVerdict::NoNewerVersion},
        {server.Url("/v260"), UpdateVerdict::NoNewerVersion},
        {server.Url("/garbled"), UpdateVerdict::NoNewerVersion},
        {server.Url("/big"), UpdateVerdict::NewerVersion}, // read in several pieces
        {server.Url("/missing"), UpdateVerdict::BadStatus},
        {server.Url("/moved"), UpdateVerdict::BadStatus},
        {L"http://127.0.0.1:" + std::to_wstring(TestHttpServer::ClosedPort()) + L"/v280",
         UpdateVerdict::Unreachable},
    };
    for (const auto& c : cases) {
        auto verdict = Check(c.url);
        EXPECT_STREQ(Name(verdict), Name(c.expected)) << testing::PrintToString(c.url);
    }
    // After the checks finish, the busy flag must be false again.
    EXPECT_FALSE(UpdateBusy.load());

    // Every request names the agent, and the redirection was not followed.
    auto requests = server.Requests();
    // This stops the test if nothing was recorded, because the loops below would pass on an empty
    // list.
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests)
        EXPECT_EQ(r.userAgent, "Velmora Update Check") << r.path;
    // Only the /v280 case asks for /v280; a followed redirect from /moved would make this count 2.
    int fetchesOf280 = 0;
    for (const auto& r : requests)
        fetchesOf280 += r.path == "/v280";
    EXPECT_EQ(fetchesOf280, 1);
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
    // The outer check must still give its own verdict after the refused inner one.
    EXPECT_STREQ(Name(outer), Name(UpdateVerdict::NewerVersion));
    EXPECT_TRUE(asked);
    EXPECT_STREQ(Name(inner), Name(std::nullopt));
}

TEST(UpdateCheck, AddressComesFromTheEnvironmentWhenSet) {
    // With the variable cleared, the built-in address must end in the update file path; with it
    // set, the value is returned as it stands.
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", nullptr);
    std::wstring builtIn = UpdateAddress();
    EXPECT_EQ(builtIn.rfind(L"/updates/quillsum/version.ini"),
              builtIn.size() - wcslen(L"/updates/quillsum/version.ini"));
    EXPECT_NE(builtIn.find(L".example/"), std::wstring::npos);
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", L"http://127.0.0.1:1/x.ini");
    EXPECT_EQ(UpdateAddress(), L"http://127.0.0.1:1/x.ini");
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", nullptr);
}

// The menu's check, from the address in QUILLSUM_UPDATE_URL to the message
// box the user sees.
class CheckForUpdatesTest : public testing::Test {
  protected:
    // Texts 96 to 100 get strings that can be told apart, so the message boxes can be matched.
    // ShellOpen is replaced to record the targets instead of opening them.
    void SetUp() override {
        for (int n : {96, 97, 98, 99, 100})
            LanguageTexts[n] = L"text of lng" + std::to_wstring(n);
        savedOpen_ = ShellOpen;
        ShellOpen = [this](const std::wstring& target) { opened_.push_back(target); };
    }
    // Restores ShellOpen and clears the variable so later tests get the built-in address.
    void TearDown() override {
        ShellOpen = savedOpen_;
        SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", nullptr);
    }
    // Runs one check against the address and returns the boxes it showed.
    std::vector<testsupport::SeenDialog> RunCheck(const std::wstring& url, int answer = IDNO) {
        SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", url.c_str());
        testsupport::DialogAnswerer answerer({.button = answer});
        CheckForUpdates();
        return answerer.Seen();
    }
    // Gives one line per box in the form "caption | text | icon", with "| yes/no" added when both
    // buttons exist.
    static std::wstring Describe(const std::vector<testsupport::SeenDialog>& boxes) {
        std::wstring d;
        for (const auto& b : boxes)
            d += b.caption + L" | " + b.text + L" | " + b.icon + (b.yesNo ? L" | yes/no" : L"") +
                 L"\n";
        return d;
    }
    std::vector<std::wstring> opened_;

  private:
    std::function<void(const std::wstring&)> savedOpen_;
};

// The expected boxes are: text 99 for no newer version, 97 and 98 as a Yes/No question for a newer
// one, 100 for a bad status, and 96 for an unreachable server.
TEST_F(CheckForUpdatesTest, EachServerAnswerGivesItsMessage) {
    TestHttpServer server(Routes());
    const std::wstring question = L"text of lng97\r\ntext of lng98";
    struct Case {
        std::wstring url;
        std::wstring expected; // caption | text | icon [| yes/no]
    } cases[] = {
        {server.Url("/v270"), L"Info | text of lng99 | information\n"},
        {server.Url("/v280"), L"Info | " + question + L" | information | yes/no\n"},
        {server.Url("/v2100"), L"Info | " + question + L" | information | yes/no\n"},
        {server.Url("/lower"), L"Info | text of lng99 | information\n"},
        {server.Url("/v260"), L"Info | text of lng99 | information\n"},
        {server.Url("/garbled"), L"Info | text of lng99 | information\n"},
        {server.Url("/missing"), L"Error | text of lng100 | warning\n"},
        {server.Url("/moved"), L"Error | text of lng100 | warning\n"},
        {L"http://127.0.0.1:" + std::to_wstring(TestHttpServer::ClosedPort()) + L"/v280",
         L"Error | text of lng96 | warning\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(RunCheck(c.url)), c.expected) << testing::PrintToString(c.url);
    // "No" to the question opens nothing; "Yes" opens the home page.
    EXPECT_TRUE(opened_.empty());
    // Answering Yes to the newer version question must open HomePageUrl exactly once.
    RunCheck(server.Url("/v280"), IDYES);
    EXPECT_EQ(opened_, std::vector<std::wstring>{HomePageUrl});
}

TEST_F(CheckForUpdatesTest, NoAnswerInTimeIsAFailureAndTheLateAnswerGoesNowhere) {
    TestHttpServer server(Routes());
    // Another version, but only after 10 s: the wait gives up first, and that
    // is reported as not having reached the update file.
    EXPECT_EQ(Describe(RunCheck(server.Url("/slow"))), L"Error | text of lng96 | warning\n");
    // The late answer arrives while the next check waits for its own (the
    // running version, after 4 s); it must not become that check's verdict.
    EXPECT_EQ(Describe(RunCheck(server.Url("/slow4"))), L"Info | text of lng99 | information\n");
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_FALSE(UpdateBusy.load());
}

TEST_F(CheckForUpdatesTest, MenuItemIsDisabledWhileChecking) {
    TestHttpServer server(Routes());
    // The form's check reads its address from the variable; /slow4 keeps the check waiting for 4
    // s.
    SetEnvironmentVariableW(L"QUILLSUM_UPDATE_URL", server.Url("/slow4").c_str());
    TForm1 form(Application);
    // A message handled during the wait sees the item disabled, and a click
    // on it then starts nothing.
    std::vector<bool> enabledDuringWait;
    // The handler runs only for the posted message. It records the menu item's state and clicks it
    // again while the first check is still waiting.
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message != WM_APP + 5)
            return;
        handled = true;
        enabledDuringWait.push_back(form.CheckforUpdates1->Enabled());
        form.CheckforUpdates1->Click();
    };
    // The message is posted before the click, so it is already queued when the check starts
    // handling messages during its wait.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP + 5, 0, 0);
    testsupport::DialogAnswerer answerer({.button = IDNO});
    form.CheckforUpdates1->Click();
    // The handler is removed before the checks below, so later tests cannot run it.
    Application->OnMessage = nullptr;
    EXPECT_EQ(enabledDuringWait, std::vector<bool>{false});
    EXPECT_TRUE(form.CheckforUpdates1->Enabled());
    EXPECT_EQ(Describe(answerer.Seen()), L"Info | text of lng99 | information\n");
    // One request means the second click during the wait started no check of its own.
    EXPECT_EQ(server.Requests().size(), 1u);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The application object exists for the whole run, because the form tests use Application.
    TApplication app;
    return RUN_ALL_TESTS();
}
