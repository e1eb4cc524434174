// skintool check: its report and its exit status, on skins written to disk.
#include "Tool.h"

#include "skin/data/BmpFile.h"
#include "skin/data/SkinArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace skin;

namespace {

namespace fs = std::filesystem;

// TempSkin packs the given members into one skin archive under the system temp directory and
// removes it in the destructor. Each case in the loop therefore gets a fresh file and leaves none
// behind. The path joins the process id with a per-process counter, so two skins alive at once, or
// two test processes running side by side, never write the same name.
class TempSkin {
  public:
    explicit TempSkin(const std::vector<ArchiveMember>& members)
        : path_(fs::temp_directory_path() / ("skintool-check-" + std::to_string(getpid()) + "-" +
                                             std::to_string(next_++) + ".skin")) {
        skintool::WriteFile(path_, PackSkin(members));
    }
    ~TempSkin() { fs::remove(path_); }
    const fs::path& Path() const { return path_; }

  private:
    // Shared by every TempSkin in the process; each construction takes the current value and then
    // increments it, starting from 0.
    static inline int next_ = 0;
    fs::path path_;
};

// Copies the characters of text one for one as the member's bytes, so the .ini sources can be
// written as plain strings.
ArchiveMember Text(const std::string& name, const std::string& text) {
    return {name, {text.begin(), text.end()}};
}

} // namespace

// The "sound skin" case names "A.bmp" while the member is "a.bmp" and still expects status 0, so
// picture names are matched regardless of case. For "no description" the listed line is empty, and
// find("") always returns 0, so only the exit status is checked there.
TEST(SkintoolCheck, ExitStatusSaysWhetherProblemsWereListed) {
    const ArchiveMember picture = {"a.bmp", WriteBmp24(Bitmap(8, 4, MakeColour(9, 9, 9)))};
    struct Case {
        const char* what;
        std::vector<ArchiveMember> members;
        int status;
        const char* listed; // a line the report must hold
    } cases[] = {
        {"sound skin",
         {picture, Text("skin.ini", "[Headerbar]\nImage=a.bmp\n[MenuItem]\nImage=A.bmp\n")},
         0,
         "0 problem(s)"},
        {"picture missing",
         {picture, Text("skin.ini", "[Headerbar]\nImage=a.bmp\n[MenuItem]\nImage=gone.bmp\n")},
         1,
         "problem: [MenuItem]: picture \"gone.bmp\" missing or unreadable"},
        {"picture unreadable",
         {picture, {"bad.bmp", {'B', 'M', 0, 0}}, Text("skin.ini", "[Personality]\nTop=bad.bmp\n")},
         1,
         "1 problem(s)"},
        {"no description", {picture}, 1, ""},
    };
    for (const auto& c : cases) {
        TempSkin skin(c.members);
        // Capture starts just before Check and ends right after it, so each case is judged only by
        // its own report.
        testing::internal::CaptureStdout();
        const int status = skintool::Check(skin.Path());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, c.status) << c.what << "\n" << out;
        EXPECT_NE(out.find(c.listed), std::string::npos) << c.what << "\n" << out;
    }
}
