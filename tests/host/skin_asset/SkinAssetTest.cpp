// The program's own skins, the built-in one and Quillsum Dark: the committed
// packed image matches the committed sources, the generator reproduces those
// sources, every object the painters use is there with its frame count, and
// the text colours stay readable.
#include "skin/data/BmpFile.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/data/SkinReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

using namespace skin;
namespace fs = std::filesystem;

namespace {

// Root of the source tree; every path in kSkinAssets is relative to it.
const fs::path kSourceDir = fs::path(QUILLSUM_SOURCE_DIR);

struct SkinAssetCase {
    const char* name;      // SkinName in the description
    const char* sources;   // committed generator output
    const char* packed;    // committed packed image
    // Pasted into the command just before the quoted output folder, so any non-empty options must
    // end in a space. The empty string marks the built-in skin, and the suite's test names are
    // chosen from that.
    const char* generator; // the generator's options
};
// The dark test reads index 1 directly, so the dark skin must stay second.
const SkinAssetCase kSkinAssets[] = {
    {"Quillsum", "assets/skin/src", "assets/skin/Quillsum.skin", ""},
    {"Quillsum Dark", "assets/skin/dark", "assets/skin/Quillsum Dark.skin", "--dark "},
};

class SkinAsset : public testing::TestWithParam<SkinAssetCase> {
  protected:
    fs::path Sources() const { return kSourceDir / GetParam().sources; }
    fs::path Packed() const { return kSourceDir / GetParam().packed; }
};

// A file that cannot be opened reads as an empty vector rather than raising an error. A wrong path
// therefore shows up as a load failure or a byte mismatch.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// File name (lower case, as the archive keeps it) -> bytes.
std::map<std::string, std::vector<uint8_t>> FolderFiles(const fs::path& dir) {
    // Only regular files directly in dir are read; subfolders are skipped. Two names that differ
    // only in case lower to the same key, and the later one read replaces the earlier.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file())
            files[LowerAscii(entry.path().filename().string())] = ReadAll(entry.path());
    return files;
}

// Loads in the constructor and keeps the outcome in ok and error; each test asserts ok before it
// touches skin.
struct LoadedSkin {
    TSkinObjects skin;
    TFixedSystemInfo system;
    bool ok = false;
    std::string error;
    explicit LoadedSkin(const fs::path& packed) { ok = skin.Load(ReadAll(packed), system, error); }
};

// Relative luminance, from 0 for black to 1 for white. Each channel is scaled to 0..1 and
// linearised, using a straight segment up to 0.03928 and a 2.4 power curve above it. The three
// channels are then weighted 0.2126, 0.7152 and 0.0722.
double Luminance(Colour c) {
    auto channel = [](unsigned v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(RedOf(c)) + 0.7152 * channel(GreenOf(c)) + 0.0722 * channel(BlueOf(c));
}

// The lighter luminance goes on top, so the order of the arguments does not matter. The result
// runs from 1 to 21; black on white gives 1.05 / 0.05 = 21.
double ContrastRatio(Colour a, Colour b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of one frame of an object's picture (frames side by side, or
// stacked for the window borders and the menu bar) inside its margins.
std::vector<Colour> MiddlePixels(const TDataSkinObject& o, int frame, bool stacked = false,
                                 int rowsFrom = -1, int rowsTo = -1) {
    // Samples a single column at the centre of the frame, not the whole inside, over rows from the
    // top margin to the bottom margin, or over the rows given. Negative margins count as 0.
    // Example: width 60 with 5 frames side by side gives fw 12, and frame 2 is sampled at x = 12 +
    // 6 = 18.
    const int n = o.FrameCount();
    const int fw = stacked ? o.Image.Width() : o.Image.Width() / n;
    const int fh = stacked ? o.Image.Height() / n : o.Image.Height();
    const int ox = stacked ? 0 : (frame - 1) * fw, oy = stacked ? (frame - 1) * fh : 0;
    const int top = rowsFrom >= 0 ? rowsFrom : std::max(o.TopHeight, 0);
    const int bottom = rowsTo >= 0 ? rowsTo : fh - std::max(o.BottomHeight, 0);
    std::vector<Colour> pixels;
    for (int y = top; y < bottom; ++y)
        pixels.push_back(o.Image.Pixel(ox + fw / 2, oy + y));
    return pixels;
}

} // namespace

// The packed archive must hold exactly the committed source files and nothing more, each one byte
// for byte.
TEST_P(SkinAsset, PackedImageUnpacksToTheCommittedSources) {
    TSkinReader reader;
    ASSERT_TRUE(reader.Open(ReadAll(Packed()))) << reader.Error();
    EXPECT_EQ(reader.Version(), 70000u);

    const auto sources = FolderFiles(Sources());
    std::vector<std::string> names = reader.Names();
    std::vector<std::string> expected;
    for (const auto& [name, bytes] : sources)
        expected.push_back(name);
    // The map keys arrive sorted, but nothing fixes the order of the reader's names, so they are
    // sorted before the lists are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    for (const auto& [name, bytes] : sources) {
        std::vector<uint8_t> member;
        EXPECT_TRUE(reader.ExtractFile(name, member)) << name;
        EXPECT_TRUE(member == bytes) << name << " differs from the committed source";
    }
}

TEST_P(SkinAsset, GeneratorReproducesTheCommittedSources) {
    const fs::path out = fs::temp_directory_path() / ("quillsum-skingen-" + std::to_string(::getpid()));
    // Clears anything left by an earlier run that had the same process id.
    fs::remove_all(out);
    // Both paths are quoted because they may contain spaces; the generator options go unquoted
    // between them.
    const std::string command = "python3 \"" + (kSourceDir / "tools/skingen/skingen.py").string() +
                                "\" " + GetParam().generator + "\"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto generated = FolderFiles(out);
    const auto committed = FolderFiles(Sources());
    // The folder is removed before any ASSERT below can end the test, so a failure does not leave
    // it behind.
    fs::remove_all(out);
    // Equal sizes plus every committed name being found means the generator also wrote no extra
    // files.
    ASSERT_EQ(generated.size(), committed.size());
    for (const auto& [name, bytes] : committed) {
        const auto it = generated.find(name);
        ASSERT_NE(it, generated.end()) << name << " is no longer generated";
        EXPECT_TRUE(it->second == bytes) << name << " differs from a fresh generator run";
    }
}

TEST_P(SkinAsset, EveryObjectIsThereWithItsFrames) {
    LoadedSkin l(Packed());
    ASSERT_TRUE(l.ok) << l.error;
    const TSkinObjects& s = l.skin;
    // Every problem the loader reported fails the test, with one failure per message.
    for (const std::string& p : s.Problems)
        ADD_FAILURE() << p;
    EXPECT_EQ(s.SkinName, GetParam().name);

    struct Expect {
        const char* name;
        int frames;
        bool stacked; // frames one above the other
    };
    // Name, frame count and whether the frames are stacked. For example, Buttons has 5 frames side
    // by side, so its width must be a multiple of 5.
    const Expect table[] = {
        {"Left", 2, false},           {"Right", 2, false},
        {"Top", 2, true},             {"Bottom", 2, true},
        {"Buttons", 5, false},        {"MenuBar", 2, true},
        {"MenuItem", 5, false},       {"MenuBackground", 1, false},
        {"Scrollbar", 23, false},     {"HorzScroll", 4, false},
        {"VertScroll", 4, false},     {"HorzScrollThumb", 4, false},
        {"VertScrollThumb", 4, false}, {"Tabs", 5, false},
        {"Tab.Pane", 1, false},       {"SunkEdge", 4, false},
        {"ComboButton", 4, false},    {"ComboxArrow", 4, false},
        {"StatusBarEdges", 3, false}, {"GroupBox", 1, false},
        {"GroupBoxEdge", 2, false},   {"Progress", 2, false},
        {"Progress.Chunk", 1, false}, {"UpDown.Horz", 8, false},
        {"UpDown.Vert", 8, false},    {"Track", 1, false},
        {"TRACKVERT", 1, false},      {"Headerbar", 5, false},
        {"ToolBars", 5, false},       {"ExtraImages", 5, false},
        {"Trackbar.ThumbHorz", 5, false}, {"Trackbar.ThumbVert", 5, false},
        {"Trackbar.ThumbLeft", 5, false}, {"Trackbar.ThumbRight", 5, false},
        {"Trackbar.ThumbUp", 5, false},   {"Trackbar.ThumbDown", 5, false},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.name);
        const TDataSkinObject* o = s.Find(e.name);
        ASSERT_NE(o, nullptr);
        ASSERT_FALSE(o->Image.Empty());
        EXPECT_EQ(o->Frame, e.frames);
        // Frames must divide the picture evenly, or the painters' frames drift.
        EXPECT_EQ((e.stacked ? o->Image.Height() : o->Image.Width()) % e.frames, 0);
    }

    // Check and radio marks: unchecked, checked and mixed (radio: off, on),
    // each normal, hot, pressed and disabled, on 13-pixel squares.
    EXPECT_EQ(s.Buttons->CheckButtonFrame, 12);
    // 12 check frames are three states times four looks, and 8 radio frames are two states times
    // four looks. The width checks below make every frame square.
    EXPECT_EQ(s.Buttons->RadioButtonFrame, 8);
    EXPECT_EQ(s.Buttons->CheckImage.Width(), 12 * s.Buttons->CheckImage.Height());
    EXPECT_EQ(s.Buttons->RadioImage.Width(), 8 * s.Buttons->RadioImage.Height());

    // Caption buttons: system menu, close, maximize, restore, minimize, each
    // with four frames (normal, pressed, hot, disabled); then the three
    // buttons of a maximized child window, cut from the MDI picture.
    struct Caption {
        const char* name;
        int action, visibility;
    };
    // CaptionButtons must hold exactly these eight entries, in this order.
    const Caption captions[] = {{"BUTTON.SYSMENU", 3, 0},  {"BUTTON.CLOSE", 0, 0},
                                {"BUTTON.MAXIMIZE", 1, 2}, {"BUTTON.RESTORE", 1, 1},
                                {"BUTTON.MINIMIZE", 2, 0}, {"MDI7", 7, 100},
                                {"MDI8", 8, 100},          {"MDI9", 9, 100}};
    ASSERT_EQ(s.CaptionButtons.size(), std::size(captions));
    // Height of one Top frame, since the frames are stacked.
    const int titleHeight = s.Top->Image.Height() / s.Top->Frame;
    for (size_t i = 0; i < std::size(captions); ++i) {
        const TDataSkinSysButton& b = *s.CaptionButtons[i];
        SCOPED_TRACE(b.IDName);
        EXPECT_EQ(b.IDName, captions[i].name);
        EXPECT_EQ(b.Action, captions[i].action);
        EXPECT_EQ(b.Visibility, captions[i].visibility);
        EXPECT_EQ(b.Frame, 4);
        ASSERT_FALSE(b.Image.Empty());
        EXPECT_EQ(b.Image.Width() % 4, 0);
        if (b.Align != 100) // caption buttons fit inside the title bar
            EXPECT_LE(b.Ycoord + b.Image.Height(), titleHeight);
    }
}

// In each of the two stacked Top frames, the top-left and top-right pixels must be the key colour
// and the top middle must not be. From six rows down, no pixel may be the key colour. The ASSERT
// stops at the first hole rather than reporting every pixel.
TEST_P(SkinAsset, CaptionHasRoundedTopCornersAndNoHoles) {
    LoadedSkin l(Packed());
    ASSERT_TRUE(l.ok) << l.error;
    const Bitmap& top = l.skin.Top->Image;
    const int w = top.Width(), h = top.Height() / l.skin.Top->Frame;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const int y0 = frame * h;
        EXPECT_EQ(top.Pixel(0, y0), kKeyColour);
        EXPECT_EQ(top.Pixel(w - 1, y0), kKeyColour);
        EXPECT_NE(top.Pixel(w / 2, y0), kKeyColour);
        // Below the corners the window region must be solid.
        for (int y = y0 + 6; y < y0 + h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_NE(top.Pixel(x, y), kKeyColour) << x << "," << y;
    }
    // The sides and the bottom are opaque, so only the corners are cut away.
    for (const TDataSkinBorder* b : {l.skin.Left.get(), l.skin.Right.get(), l.skin.Bottom.get()}) {
        // Neither Trans set to 1 nor any key-coloured pixel is allowed on these borders.
        EXPECT_NE(b->Trans, 1) << b->IDName;
        const auto& px = b->Image.Pixels();
        EXPECT_EQ(std::count(px.begin(), px.end(), kKeyColour), 0) << b->IDName;
    }
}

// Every sampled background pixel must give at least 4.5 contrast with its text colour, not just
// their average.
TEST_P(SkinAsset, TextColoursStayReadable) {
    LoadedSkin l(Packed());
    ASSERT_TRUE(l.ok) << l.error;
    const TSkinObjects& s = l.skin;
    const Colour* c = s.Colours.data();
    // Caption samples run from row 7 to th - 6 of frames 1 and 2, leaving out the rim at the top
    // and the bottom.
    const int th = s.Top->Image.Height() / s.Top->Frame;
    // Caption text sits in the middle of the title bar, clear of the rim.
    struct Pair {
        const char* what;
        Colour text;
        std::vector<Colour> backgrounds;
    };
    const Pair pairs[] = {
        {"active caption", c[kSkinTitleTextActive], MiddlePixels(*s.Top, 1, true, 7, th - 6)},
        {"inactive caption", c[kSkinTitleTextNoActive], MiddlePixels(*s.Top, 2, true, 7, th - 6)},
        {"window text", c[kSkinWindowText], {c[kSkinButtonFace]}},
        {"selected text", c[kSkinHilightText], {c[kSkinHilight]}},
        {"menu text", c[kSkinMenuText], {c[kSkinMenu]}},
        {"menu bar text", c[kSkinMenuBarText],
         MiddlePixels(*s.MenuBar, 1, true)},
        {"inactive menu bar text", c[kSkinMenuBarText], MiddlePixels(*s.MenuBar, 2, true)},
        {"hot menu bar item", c[kSkinMenuBarText], {c[kSkinButtonHilight]}},
        {"menu item", c[kSkinMenuText], MiddlePixels(*s.MenuItem, 1)},
        {"selected menu item", c[kSkinMenuText], MiddlePixels(*s.MenuItem, 4)},
        {"button", c[kSkinButtonText], MiddlePixels(*s.Buttons, 1)},
        {"pressed button", c[kSkinButtonText], MiddlePixels(*s.Buttons, 2)},
        {"hot button", c[kSkinButtonText], MiddlePixels(*s.Buttons, 4)},
        {"default button", c[kSkinButtonText], MiddlePixels(*s.Buttons, 5)},
        {"tab", s.Tabs->NormalColour2, MiddlePixels(*s.Tabs, 1)},
        {"selected tab", s.Tabs->MouseOverColour2, MiddlePixels(*s.Tabs, 2)},
        {"hot tab", s.Tabs->NormalColour2, MiddlePixels(*s.Tabs, 4)},
        {"status bar", s.StatusBarEdges->NormalColour2, MiddlePixels(*s.StatusBarEdges, 1)},
    };
    for (const Pair& p : pairs) {
        // An empty sample would let the inner loop pass with nothing checked.
        ASSERT_FALSE(p.backgrounds.empty()) << p.what;
        for (Colour bg : p.backgrounds)
            EXPECT_GE(ContrastRatio(p.text, bg), 4.5)
                << p.what << ": text #" << std::hex << p.text << " on #" << bg;
    }
}

// The dark skin is dark where the program's pages, dialogs, menus and
// caption are: light text on it is what the contrast test above checks.
TEST(SkinAssetDark, PagesDialogsMenusAndCaptionAreDark) {
    // Not parameterised; it checks only the dark skin, through index 1.
    LoadedSkin l(kSourceDir / kSkinAssets[1].packed);
    ASSERT_TRUE(l.ok) << l.error;
    const TSkinObjects& s = l.skin;
    const Colour* c = s.Colours.data();
    const std::pair<const char*, std::vector<Colour>> backgrounds[] = {
        {"face (pages, dialogs)", {c[kSkinButtonFace]}},
        {"menu", {c[kSkinMenu]}},
        {"page pane", MiddlePixels(*s.Find("Tab.Pane"), 1)},
        {"menu bar", MiddlePixels(*s.MenuBar, 1, true)},
        {"caption", MiddlePixels(*s.Top, 1, true, 7, s.Top->Image.Height() / s.Top->Frame - 6)},
    };
    for (const auto& [what, pixels] : backgrounds) {
        ASSERT_FALSE(pixels.empty()) << what;
        for (Colour px : pixels)
            EXPECT_LT(Luminance(px), 0.06) << what << ": #" << std::hex << px;
    }
}

INSTANTIATE_TEST_SUITE_P(OwnSkins, SkinAsset, testing::ValuesIn(kSkinAssets),
                         [](const testing::TestParamInfo<SkinAssetCase>& info) {
                             // Names come only from whether the options are empty, so a third skin
                             // with options would reuse "Dark".
                             return std::string(info.param.generator[0] ? "Dark" : "BuiltIn");
                         });
