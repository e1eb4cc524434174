// The skin build: turns the parsed description into skin objects. The order
// of the steps matters, later steps read what earlier ones made.
#include "skin/data/SkinBuilder.h"

#include "skin/data/BitmapOps.h"
#include "skin/data/BmpFile.h"
#include "skin/data/BuiltinBitmaps.h"
#include "skin/data/QuickIni.h"
#include "skin/data/SkinReader.h"

#include <algorithm>

namespace skin {

namespace {

// The combo pictures (and the scroll bars) always hold four frames.
constexpr int kComboFrames = 4;

// A picture name ends in ".bmp" (lower case) and has a name part.
bool IsPictureName(const std::string& fileName) {
    // Only the part after the last backslash or colon is checked, and the extension must be
    // exactly ".bmp": "skins\\Top.bmp" passes, "Top.BMP" does not.
    const size_t slash = fileName.find_last_of("\\:");
    const std::string namePart = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = namePart.rfind('.');
    return !namePart.empty() && dot != std::string::npos && namePart.substr(dot) == ".bmp";
}

} // namespace

bool LoadSkinBitmap(Bitmap& target, const std::string& fileName, const TSkinReader& reader) {
    // Cleared first so every failed load leaves an empty bitmap.
    target.Clear();
    if (!IsPictureName(fileName))
        return false;
    std::vector<uint8_t> bytes;
    reader.ExtractFile(fileName, bytes);
    // An empty result covers both a missing member and an empty one.
    if (bytes.empty())
        return false;
    target = ReadBmp(bytes);
    return !target.Empty();
}

SkinBuilder::SkinBuilder(TSkinObjects& skin, const TQuickIni& ini, const TSkinReader& reader,
                         const TSystemInfo& system)
    : skin_(skin), ini_(ini), reader_(reader), system_(system) {}

int32_t SkinBuilder::Int(const std::string& section, const char* key, int32_t def) const {
    return ini_.ReadInteger(section, key, def);
}

std::string SkinBuilder::Str(const std::string& section, const char* key) const {
    return ini_.ReadString(section, key, "");
}

void SkinBuilder::LoadImage(Bitmap& target, const std::string& section, const std::string& file) {
    target.Clear();
    // An empty name means the key was absent, which is not a problem; once over budget nothing
    // more is loaded or reported, since Run returns false anyway.
    if (file.empty() || overBudget_)
        return;
    if (!LoadPicture(target, file) && !overBudget_)
        skin_.Problems.push_back("[" + section + "]: picture \"" + file + "\" missing or unreadable");
}

bool SkinBuilder::LoadPicture(Bitmap& target, const std::string& file) {
    if (!IsPictureName(file))
        return false;
    // The archive finds names regardless of case, so the member is the
    // lower-cased name.
    const std::string member = LowerAscii(file);
    // Each distinct member is decoded once; later objects naming it, in any letter case, copy the
    // cached bitmap.
    auto found = pictures_.find(member);
    if (found == pictures_.end()) {
        Bitmap decoded;
        LoadSkinBitmap(decoded, file, reader_);
        // The count is cumulative over distinct members only: a 200x100 picture adds 20000 and a
        // second use of it adds nothing; a failed decode adds nothing and is cached as empty.
        skin_.DecodedPixels += int64_t{decoded.Width()} * decoded.Height();
        if (skin_.DecodedPixels > TSkinObjects::kPictureBudgetPixels) {
            overBudget_ = true;
            // From here every LoadImage returns at once and Run returns false.
            pictures_.clear();
            return false;
        }
        found = pictures_.emplace(member, std::move(decoded)).first;
    }
    target = found->second;
    return !target.Empty();
}

Colour SkinBuilder::Colour2(const std::string& section, const char* key) const {
    const std::string text = Str(section, key);
    // Falls back to the skin's button text colour, so ReadColours must have run before any caller.
    return text.empty() ? skin_.Colours[kSkinButtonText] : ParseColour(text);
}

void SkinBuilder::ReadImageFields(TDataSkinObject& o, const std::string& section, bool readFrame) {
    o.Style = Int(section, "Style", 0);
    o.LeftWidth = Int(section, "LeftWidth", 0);
    o.RightWidth = Int(section, "RightWidth", 0);
    o.TopHeight = Int(section, "TopHeight", 0);
    o.BottomHeight = Int(section, "BottomHeight", 0);
    if (readFrame)
        o.Frame = Int(section, "Frame", 0);
    o.Trans = Int(section, "Trans", 0);
    o.Tile = Int(section, "Tile", 0);
    // Tile values above 1 fall back to 0; 0, 1 and negative values are kept.
    if (o.Tile > 1)
        o.Tile = 0;
    o.NormalColour = Int(section, "NormalColour", -1);
    o.MouseOverColour = Int(section, "MouseOverColour", -1);
    o.PressedColour = Int(section, "PressedColour", -1);
    o.NormalColour2 = Colour2(section, "NormalColour2");
    o.MouseOverColour2 = Colour2(section, "MouseOverColour2");
    o.PressedColour2 = Colour2(section, "PressedColour2");
}

template <class T>
std::unique_ptr<T> SkinBuilder::ImageSection(const std::string& section, bool readFrame) {
    const std::string image = Str(section, "Image");
    // Without an Image key the object is not created at all; if the key is there but the picture
    // fails, the object exists with an empty Image and a problem is recorded.
    if (image.empty())
        return nullptr;
    auto o = std::make_unique<T>(section);
    LoadImage(o->Image, section, image);
    ReadImageFields(*o, section, readFrame);
    return o;
}

std::unique_ptr<TDataSkinBorder> SkinBuilder::BorderSection(const std::string& section,
                                                            const char* secondKey) {
    // Frame is not read here; FrameCounts sets it for each object built through this helper.
    auto o = ImageSection<TDataSkinBorder>(section, false);
    if (o) {
        const std::string second = Str(section, secondKey);
        if (!second.empty())
            LoadImage(o->Image2, section, second);
    }
    return o;
}

bool SkinBuilder::Run() {
    TSkinObjects& s = skin_;
    // Reset first so a failed or partial build is never seen as loaded; the picture cache and the
    // budget start over on every run.
    s.loaded_ = false;
    s.Problems.clear();
    s.DecodedPixels = 0;
    pictures_.clear();
    overBudget_ = false;

    // 1
    ini_.ReadSections(sections_);
    // The section list is read once here; ReadColours and CaptionButtons walk it.
    s.SkinName = ini_.ReadString("TitlebarSkin", "SkinName", "");
    // 2
    WindowBorders();
    // 3
    ReadColours();
    // 4
    CaptionButtons();
    // 5
    ButtonsObject();
    // 6
    TitleObject();
    // 7
    s.Progress.reset();
    // Progress takes its picture from "Bitmap" rather than "Image" and reads no colours. It clamps
    // Tile with min, so a value above 1 becomes 1 instead of 0.
    if (const std::string bitmap = Str("Progress", "Bitmap"); !bitmap.empty()) {
        auto p = std::make_unique<TDataSkinBorder>("Progress");
        LoadImage(p->Image, "Progress", bitmap);
        p->Style = Int("Progress", "Style", 0);
        p->LeftWidth = Int("Progress", "LeftWidth", 0);
        p->RightWidth = Int("Progress", "RightWidth", 0);
        p->TopHeight = Int("Progress", "TopHeight", 0);
        p->BottomHeight = Int("Progress", "BottomHeight", 0);
        p->Trans = Int("Progress", "Trans", 0);
        p->Tile = std::min(Int("Progress", "Tile", 0), 1);
        s.Progress = std::move(p);
    }
    // 8
    s.ProgressChunk = ImageSection<TDataSkinObject>("Progress.Chunk");
    // 9
    s.MenuBar.reset();
    // The menu bar is built from Personality keys; its Tile and both side margins default to 1.
    if (const std::string bar = Str("Personality", "menuBar"); !bar.empty()) {
        auto m = std::make_unique<TDataSkinObject>("MenuBar");
        LoadImage(m->Image, "Personality", bar);
        m->Tile = std::min(Int("Personality", "TileMenu", 1), 1);
        m->LeftWidth = Int("Personality", "TileLeftMenu", 1);
        m->RightWidth = Int("Personality", "TileRightMenu", 1);
        s.MenuBar = std::move(m);
    }
    // 10
    s.GroupBoxEdge = ImageSection<TDataSkinObject>("GroupBoxEdge");
    // 11
    s.GroupBox = ImageSection<TDataSkinBoxLabel>("GroupBox", false);
    if (s.GroupBox) {
        s.GroupBox->BackgroundAlignment = Int("GroupBox", "BackgroundAlignment", 0);
        s.GroupBox->BackgroundLeftShift = Int("GroupBox", "BackgroundLeftShift", 0);
        s.GroupBox->BackgroundRightShift = Int("GroupBox", "BackgroundRightShift", 0);
    }
    // 12
    s.Tabs = BorderSection("Tabs", "Border");
    // 13
    s.StatusBarEdges = ImageSection<TDataSkinObject>("StatusBarEdges");
    s.TabPane = ImageSection<TDataSkinObject>("Tab.Pane");
    if (s.TabPane) {
        // Each tab pane margin is capped at 4 pixels.
        for (int32_t* m : {&s.TabPane->LeftWidth, &s.TabPane->TopHeight, &s.TabPane->RightWidth,
                           &s.TabPane->BottomHeight})
            *m = std::min(*m, 4);
    }
    // 14
    s.ToolBars = ImageSection<TDataSkinObject>("ToolBars");
    // 15
    s.ComboButton = BorderSection("ComboButton", "****");
    s.SunkEdge = ImageSection<TDataSkinObject>("SunkEdge");
    // Image2 is replaced by a copy of Image run through MirrorFrames with four frames, whatever
    // the second key loaded.
    if (s.ComboButton && !s.ComboButton->Image.Empty()) {
        s.ComboButton->Image2 = s.ComboButton->Image;
        MirrorFrames(s.ComboButton->Image2, kComboFrames);
    }
    // 16
    s.ExtraImages = ImageSection<TDataSkinObject>("ExtraImages");
    s.Headerbar = ImageSection<TDataSkinObject>("Headerbar");
    s.MenuItem = ImageSection<TDataSkinObject>("MenuItem");
    s.MenuBackground = ImageSection<TDataSkinObject>("MenuBackground");
    s.Scrollbar = ImageSection<TDataSkinObject>("Scrollbar");
    s.HorzScroll = ImageSection<TDataSkinObject>("HorzScroll");
    s.VertScroll = ImageSection<TDataSkinObject>("VertScroll");
    s.HorzScrollThumb = ImageSection<TDataSkinObject>("HorzScrollThumb");
    s.VertScrollThumb = ImageSection<TDataSkinObject>("VertScrollThumb");
    s.ThumbHorz = ImageSection<TDataSkinObject>("Trackbar.ThumbHorz");
    s.ThumbVert = ImageSection<TDataSkinObject>("Trackbar.ThumbVert");
    s.ThumbLeft = ImageSection<TDataSkinObject>("Trackbar.ThumbLeft");
    s.ThumbRight = ImageSection<TDataSkinObject>("Trackbar.ThumbRight");
    s.ThumbUp = ImageSection<TDataSkinObject>("Trackbar.ThumbUp");
    s.ThumbDown = ImageSection<TDataSkinObject>("Trackbar.ThumbDown");
    // 17
    s.UpDownHorz = BorderSection("UpDown.Horz", "GlyphImage");
    s.UpDownVert = BorderSection("UpDown.Vert", "GlyphImage");
    // 18
    s.Track = ImageSection<TDataSkinObject>("Track");
    s.TrackVert = ImageSection<TDataSkinObject>("TRACKVERT");
    // A missing Track or TRACKVERT section gets a built-in picture with 3-pixel margins, a
    // stretched middle and one frame; the slot pointer chooses the object's name.
    for (auto [slot, name] : {std::pair{&s.Track, "TRACK"}, std::pair{&s.TrackVert, "TRACKVERT"}}) {
        if (*slot)
            continue;
        auto t = std::make_unique<TDataSkinObject>(slot == &s.Track ? "Track" : "TRACKVERT");
        t->Image = ReadBmp(BuiltinBitmap(name));
        t->LeftWidth = t->TopHeight = t->RightWidth = t->BottomHeight = 3;
        t->Tile = 0;
        t->Frame = 1;
        *slot = std::move(t);
    }
    // 19
    FrameCounts();
    // 20
    MakeComboPicture(s, system_);
    MakeComboArrow(s);
    MakeToolbarGradient(s, system_);
    // 21: the program makes its ButtonFace brush from entry 3 after this.
    s.Colours[kSkinBorderSample] = BorderSampleColour(s);
    // 22
    sections_.clear();
    // The section list and picture cache are only needed while building.
    pictures_.clear();
    // Over budget, loaded_ stays false as it was set at the start of the run.
    if (overBudget_)
        return false;
    s.loaded_ = true;
    return true;
}

void SkinBuilder::WindowBorders() {
    TSkinObjects& s = skin_;
    const char* names[] = {"Left", "Right", "Top", "Bottom"};
    std::unique_ptr<TDataSkinBorder>* slots[] = {&s.Left, &s.Right, &s.Top, &s.Bottom};
    for (int i = 0; i < 4; ++i) {
        const std::string part = names[i];
        auto b = std::make_unique<TDataSkinBorder>(part);
        // Left and Right take the two values as TopHeight and BottomHeight, Top and Bottom as
        // LeftWidth and RightWidth. So "LeftTopHeight=20" sets Left's TopHeight, and
        // "TopTopHeight=8" sets Top's LeftWidth.
        const int32_t first = Int("Personality", (part + "TopHeight").c_str(), 0);
        const int32_t second = Int("Personality", (part + "BotHeight").c_str(), 0);
        if (i < 2) {
            b->TopHeight = first;
            b->BottomHeight = second;
        } else {
            b->LeftWidth = first;
            b->RightWidth = second;
        }
        b->Frame = Int("Personality", (part + "Frame").c_str(), 1);
        // The Stretch key fills Tile, clamped so values above 1 become 1; Frame, Stretch and Trans
        // each default to 1.
        b->Tile = std::min(Int("Personality", (part + "Stretch").c_str(), 1), 1);
        b->Trans = Int("Personality", (part + "Trans").c_str(), 1);
        // All four borders are created even when no picture is named.
        LoadImage(b->Image, "Personality", Str("Personality", part.c_str()));
        *slots[i] = std::move(b);
    }
}

void SkinBuilder::ButtonsObject() {
    const std::string sec = "Buttons";
    auto b = std::make_unique<TDataSkinButton>(sec);
    b->LeftWidth = Int(sec, "LeftWidth", 0);
    b->RightWidth = Int(sec, "RightWidth", 0);
    b->TopHeight = Int(sec, "TopHeight", 0);
    b->BottomHeight = Int(sec, "BottomHeight", 0);
    b->Trans = Int(sec, "Trans", 0);
    LoadImage(b->Image, sec, Str(sec, "Bitmap"));
    b->Tile = Int(sec, "Tile", 0);
    if (b->Tile > 1)
        b->Tile = 0;
    LoadImage(b->CheckImage, sec, Str(sec, "CheckButton"));
    LoadImage(b->RadioImage, sec, Str(sec, "RadioButton"));
    b->NormalColour = Int(sec, "NormalColour", -1);
    b->MouseOverColour = Int(sec, "MouseOverColour", -1);
    b->PressedColour = Int(sec, "PressedColour", -1);
    // A 0 here lets FrameCounts derive the count from the picture's width.
    b->RadioButtonFrame = Int(sec, "RadioButtonFrame", 0);
    b->CheckButtonFrame = Int(sec, "CheckButtonFrame", 0);
    // Colour2 substitutes the button text colour for an absent key, so these flags keep whether
    // each colour was actually given.
    b->NormalColour2Given = !Str(sec, "NormalColour2").empty();
    b->MouseOverColour2Given = !Str(sec, "MouseOverColour2").empty();
    b->PressedColour2Given = !Str(sec, "PressedColour2").empty();
    b->NormalColour2 = Colour2(sec, "NormalColour2");
    b->MouseOverColour2 = Colour2(sec, "MouseOverColour2");
    b->PressedColour2 = Colour2(sec, "PressedColour2");
    skin_.Buttons = std::move(b);
}

void SkinBuilder::TitleObject() {
    const std::string sec = "Personality";
    auto t = std::make_unique<TDataSkinTitle>("Title");
    LoadImage(t->Image, sec, Str(sec, "TextBack"));
    // The margin fields carry the caption text offsets and clip; BottomHeight is always 0.
    t->LeftWidth = Int(sec, "TextShift", 0);
    t->TopHeight = Int(sec, "TextShiftVert", 0);
    t->RightWidth = Int(sec, "TextRightClip", 0);
    t->BottomHeight = 0;
    t->TextAlignment = Int(sec, "TextAlignment", 0);
    t->Textbackground = Int(sec, "Textbackground", 0);
    t->TXTBackleft = Int(sec, "TXTBackleft", 0);
    t->TXTBackRight = Int(sec, "TXTBackRight", 0);
    t->FontHeight = Int("Fonts", "FontHeight", 14);
    auto rgb = [&](const std::string& base, Colour& target) {
        const int32_t r = Int(sec, (base + "R").c_str(), -1);
        const int32_t g = Int(sec, (base + "G").c_str(), -1);
        const int32_t b = Int(sec, (base + "B").c_str(), -1);
        // Set only when all three components are given: R=255, G=128, B=0 gives 255 + 32768 =
        // 33023 (0x0080FF). Otherwise the target keeps its earlier value.
        if (r >= 0 && g >= 0 && b >= 0)
            target = static_cast<Colour>(r) + 256u * static_cast<Colour>(g) +
                     65536u * static_cast<Colour>(b);
    };
    rgb("ActiveText", t->ActiveText);
    rgb("InActiveText", t->InActiveText);
    skin_.Title = std::move(t);
}

void SkinBuilder::FrameCounts() {
    TSkinObjects& s = skin_;
    // Buttons and Title are dereferenced unchecked; steps 5 and 6 always create them.
    TDataSkinButton& b = *s.Buttons;
    // Counts set here override any Frame read from the description, except the check, radio and
    // Headerbar cases below.
    b.Frame = 5;
    for (auto [frame, image] : {std::pair{&b.RadioButtonFrame, &b.RadioImage},
                                std::pair{&b.CheckButtonFrame, &b.CheckImage}}) {
        if (*frame == 0)
            *frame = std::max(image->Width() / (image->Height() < 16 ? 13 : 16), 4);
    }
    s.Title->Frame = 2;
    if (s.Progress)
        s.Progress->Frame = s.Progress->Style != 0 ? 1 : 2;
    auto set = [](TDataSkinObject* o, int32_t frame) {
        if (o)
            o->Frame = frame;
    };
    set(s.MenuBar.get(), 2);
    set(s.GroupBoxEdge.get(), 2);
    set(s.TabPane.get(), 1);
    set(s.GroupBox.get(), 1);
    set(s.MenuBackground.get(), 1);
    for (TDataSkinObject* o : {static_cast<TDataSkinObject*>(s.ToolBars.get()),
                               static_cast<TDataSkinObject*>(s.Tabs.get()), s.ExtraImages.get(),
                               s.MenuItem.get(), s.ThumbHorz.get(), s.ThumbVert.get(),
                               s.ThumbLeft.get(), s.ThumbRight.get(), s.ThumbUp.get(),
                               s.ThumbDown.get()})
        set(o, 5);
    // Headerbar keeps a Frame read from its section and gets 5 only when that Frame was 0.
    if (s.Headerbar && s.Headerbar->Frame == 0)
        s.Headerbar->Frame = 5;
    set(s.StatusBarEdges.get(), 3);
    for (TDataSkinObject* o : {static_cast<TDataSkinObject*>(s.ComboButton.get()), s.SunkEdge.get(),
                               s.HorzScroll.get(), s.VertScroll.get()})
        set(o, kComboFrames);
    set(s.Scrollbar.get(), 23);
    set(s.UpDownHorz.get(), 8);
    set(s.UpDownVert.get(), 8);
    set(s.HorzScrollThumb.get(), Int("HorzScrollThumb", "FrameCount", 3));
    set(s.VertScrollThumb.get(), Int("VertScrollThumb", "FrameCount", 3));
}

} // namespace skin
