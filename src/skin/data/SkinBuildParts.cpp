// The skin build's colour table and caption buttons.
#include "skin/data/SkinBuilder.h"

#include "skin/data/BitmapOps.h"
#include "skin/data/QuickIni.h"
#include "skin/data/SkinReader.h"

namespace skin {

namespace {

// rfind from position 0 can only match at the start, so this tests for a prefix.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string UpperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

void SkinBuilder::ReadColours() {
    TSkinObjects& s = skin_;
    struct Entry {
        int index;
        const char* key;
        int sysColour; // -1: entry 3 as just read
    };
    // ButtonFace comes before Menubar in this table, so Menubar's fallback reads the value set
    // earlier in this same loop.
    const Entry entries[] = {
        {kSkinWindowText, "WindowText", kWindowTextColour},
        {kSkinTitleTextActive, "TitleTextActive", kCaptionTextColour},
        {kSkinTitleTextNoActive, "TitleTextNoActive", kInactiveCaptionTextColour},
        {kSkinButtonFace, "ButtonFace", kButtonFaceColour},
        {kSkinButtonText, "ButtonText", kButtonTextColour},
        {kSkinButtonHilight, "ButtonHilight", kButtonHighlightColour},
        {kSkinButtonlight, "Buttonlight", kButtonHighlightColour},
        {kSkinButtonShadow, "ButtonShadow", kButtonShadowColour},
        {kSkinButtonDkShadow, "ButtonDkShadow", kDarkShadow3DColour},
        {kSkinHilightText, "HilightText", kHighlightTextColour},
        {kSkinHilight, "Hilight", kHighlightColour},
        {kSkinMenubar, "Menubar", -1},
        {kSkinMenuBarText, "MenuBarText", kMenuTextColour},
        {kSkinMenuText, "MenuText", kMenuTextColour},
        {kSkinMenu, "Menu", kMenuColour},
        {kSkinScrollbar, "Scrollbar", kScrollbarColour},
    };
    for (const Entry& e : entries) {
        const std::string text = Str("Colours", e.key);
        // ColourGiven records whether the description named the colour, which the resolved value
        // alone cannot show.
        s.ColourGiven[e.index] = !text.empty();
        if (!text.empty())
            s.Colours[e.index] = ParseColour(text);
        else if (e.sysColour < 0)
            s.Colours[e.index] = s.Colours[kSkinButtonFace];
        else
            s.Colours[e.index] = ResolveColour(0xFF000000u | static_cast<uint32_t>(e.sysColour), system_);
    }

    s.ExtraColours.clear();
    // Each section whose upper-cased name starts with COLOUR adds one entry, in file order, except
    // "Colours" itself: "Colour1" counts, "colours" does not. An absent "color" key gives the
    // window text system colour.
    for (const std::string& section : sections_) {
        const std::string upper = UpperAscii(section);
        if (!StartsWith(upper, "COLOUR") || upper == "COLOURS")
            continue;
        const std::string text = Str(section, "color");
        s.ExtraColours.push_back(text.empty() ? ResolveColour(0xFF000000u | kWindowTextColour, system_)
                                              : ParseColour(text));
    }
    for (int i = 0; i < 10; ++i) {
        const std::string text = Str("Customcolors", ("Color" + std::to_string(i)).c_str());
        // Reads Color0 to Color9; absent entries are white.
        s.CustomColours[i] = text.empty() ? 0xFFFFFF : ParseColour(text);
    }
}

void SkinBuilder::CaptionButtons() {
    TSkinObjects& s = skin_;
    s.CaptionButtons.clear();

    std::vector<std::string> kept;
    for (const std::string& section : sections_) {
        const std::string upper = UpperAscii(section);
        if (!StartsWith(upper, "BUTTON") || upper == "BUTTONS" || upper == "BUTTON.RADIO" ||
            upper == "BUTTON.CHECKBOX" || upper == "BUTTON")
            continue;
        // A button with Action -1 is kept only when its Visibility is given as 0; an absent
        // Visibility reads as -1 and drops it.
        if (Int(section, "Action", 0) == -1 && Int(section, "Visibility", -1) != 0)
            continue;
        kept.push_back(section);
    }

    bool remembered = false;
    int32_t rememberedX = 0, rememberedY = 0;
    for (const std::string& section : kept) {
        auto b = std::make_unique<TDataSkinSysButton>(UpperAscii(section));
        b->Action = Int(section, "Action", 0);
        b->Align = Int(section, "Align", 0);
        b->Xcoord = Int(section, "Xcoord", 0);
        b->Ycoord = Int(section, "Ycoord", 0);
        b->Visibility = Int(section, "Visibility", 0);
        b->Visibility1 = Int(section, "Visibility1", b->Action == -1 ? -1 : 0);
        b->CombineOp = Int(section, "CombineOp", -1);
        b->Frame = Int(section, "frame", 0);
        LoadImage(b->Image, section, Str(section, "ButtonImage"));
        // The latest Action 1 button with Visibility 2 lends its position to every later Action 4
        // button.
        if (b->Action == 1 && b->Visibility == 2) {
            remembered = true;
            rememberedX = b->Xcoord;
            rememberedY = b->Ycoord;
        } else if (b->Action == 4 && remembered) {
            // Without an earlier such button, an Action 4 keeps its own place.
            b->Xcoord = rememberedX;
            b->Ycoord = rememberedY;
        }
        if (b->Frame == 0) {
            // Guess the frame count from the picture's proportions.
            b->Frame = 6;
            if (!b->Image.Empty())
                b->Frame = static_cast<double>(b->Image.Width()) / b->Image.Height() <= 3.8 ? 3 : 6;
            if (b->Action < 0)
                b->Frame = 6;
            // Action 3 and 11 lose their picture only when no frame count was given.
            if (b->Action == 3 || b->Action == 11)
                b->Image.Clear();
        }
        s.CaptionButtons.push_back(std::move(b));
    }

    // The buttons of a maximised child form.
    for (int i = 0; i < 3; ++i) {
        // Three buttons with Actions 7, 8 and 9 are always appended last, which the indexing below
        // relies on.
        auto b = std::make_unique<TDataSkinSysButton>("MDI" + std::to_string(7 + i));
        b->Action = 7 + i;
        b->Align = 100;
        b->Visibility = 100;
        b->Visibility1 = 100;
        b->Frame = 4;
        s.CaptionButtons.push_back(std::move(b));
    }
    const std::string mdi = Str("MDICONTROLS", "Image");
    if (!mdi.empty()) {
        Bitmap cells;
        LoadImage(cells, "MDICONTROLS", mdi);
        // The picture is split into 12 equal cells and button i takes cells 4i to 4i+3. For a
        // 192-wide picture w is 16: button 0 takes x 0 to 64 with Xcoord 60, and button 2 takes x
        // 128 to 192 with Xcoord 20.
        const int w = cells.Width() / 12, h = cells.Height();
        for (int i = 0; i < 3; ++i) {
            TDataSkinSysButton& b = *s.CaptionButtons[s.CaptionButtons.size() - 3 + i];
            b.Image = CopyRect(cells, {4 * i * w, 0, (4 * i + 4) * w, h});
            b.Xcoord = (3 - i) * (w + 4);
        }
    }
}

} // namespace skin
