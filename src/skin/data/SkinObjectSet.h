// Everything a skin build produces: the skin objects, the colour table and
// the skin's extra and custom colours. The program's TSkinData owns one.
#pragma once

#include "skin/data/Colour.h"
#include "skin/data/SkinObjects.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace skin {

class TQuickIni;
class TSkinReader;

// Colour table entries; 9 and 10 stay unused.
enum SkinColour : int {
    kSkinWindowText = 0,
    kSkinTitleTextActive = 1,
    kSkinTitleTextNoActive = 2,
    kSkinButtonFace = 3,
    kSkinButtonText = 4,
    kSkinButtonHilight = 5,
    kSkinButtonlight = 6,
    kSkinButtonShadow = 7,
    kSkinButtonDkShadow = 8,
    kSkinHilightText = 11,
    kSkinHilight = 12,
    kSkinMenubar = 13,
    kSkinMenuBarText = 14,
    kSkinMenuText = 15,
    kSkinMenu = 16,
    kSkinBorderSample = 17,
    kSkinScrollbar = 18,
    kSkinColourCount = 19,
};

// Loads a picture from the archive: the name must end in ".bmp" (lower case)
// and have a name part; anything else, or a missing file, gives an empty
// picture. Returns false when a named picture could not be had.
bool LoadSkinBitmap(Bitmap& target, const std::string& fileName, const TSkinReader& reader);

class TSkinObjects {
public:
    // The decoded pictures of one skin may hold at most this many pixels,
    // 32 MiB at four bytes each; a picture named by several objects counts
    // once. A 32-bit program cannot afford more for its look.
    static constexpr int64_t kPictureBudgetPixels = 8 * 1024 * 1024;
    static constexpr const char* kTooLargeMessage =
        "The skin's pictures need more than 32 MB of memory. The skin was not loaded.";

    TSkinObjects();
    ~TSkinObjects();
    TSkinObjects(TSkinObjects&&) noexcept;
    TSkinObjects& operator=(TSkinObjects&&) noexcept;

    // Rebuilds every object from a parsed description; pictures come from
    // the open archive, each decoded once. Objects are made anew, so holders
    // of pointers must re-read them afterwards. A skin whose pictures exceed
    // the budget is refused: the previous objects stay, Loaded() is false
    // and `error` says why.
    bool Build(const TQuickIni& ini, const TSkinReader& reader, const TSystemInfo& system,
               std::string& error);

    // Unpacks a skin image, finds its description and builds. On refusal the
    // previous objects stay, Loaded() is false and `error` says why.
    bool Load(std::span<const uint8_t> skinImage, const TSystemInfo& system, std::string& error);

    bool Loaded() const { return loaded_; }

    // Every object that exists, in build order (caption buttons last).
    std::vector<const TDataSkinObject*> AllObjects() const;
    const TDataSkinObject* Find(const std::string& idName) const;

    std::string SkinName;
    std::array<Colour, kSkinColourCount> Colours{};
    std::array<bool, kSkinColourCount> ColourGiven{};
    std::vector<Colour> ExtraColours;
    std::array<Colour, 10> CustomColours{};

    // Always present.
    std::unique_ptr<TDataSkinBorder> Left, Right, Top, Bottom;
    std::unique_ptr<TDataSkinButton> Buttons;
    std::unique_ptr<TDataSkinTitle> Title;
    std::unique_ptr<TDataSkinObject> Toolbar, ComboxArrow, Track, TrackVert;

    // Present when the description names them.
    std::unique_ptr<TDataSkinBorder> Progress, Tabs, ComboButton, UpDownHorz, UpDownVert;
    std::unique_ptr<TDataSkinBoxLabel> GroupBox;
    std::unique_ptr<TDataSkinObject> ProgressChunk, MenuBar, GroupBoxEdge, StatusBarEdges, TabPane,
        ToolBars, SunkEdge, ExtraImages, Headerbar, MenuItem, MenuBackground, Scrollbar, HorzScroll,
        VertScroll, HorzScrollThumb, VertScrollThumb, ThumbHorz, ThumbVert, ThumbLeft, ThumbRight,
        ThumbUp, ThumbDown;

    std::vector<std::unique_ptr<TDataSkinSysButton>> CaptionButtons;

    // What went wrong during the last build (missing or unreadable pictures),
    // for the tools; the program ignores it.
    std::vector<std::string> Problems;
    // Pixels of the archive pictures the last build decoded, each once.
    int64_t DecodedPixels = 0;

private:
    friend class SkinBuilder;
    friend TSkinObjects ScaledSkinObjects(const TSkinObjects& skin, int dpi);
    bool loaded_ = false;
};

// Derived pictures, made at the end of a build.
void MakeComboPicture(TSkinObjects& skin, const TSystemInfo& system);
void MakeComboArrow(TSkinObjects& skin);
void MakeToolbarGradient(TSkinObjects& skin, const TSystemInfo& system);
Colour BorderSampleColour(const TSkinObjects& skin);

} // namespace skin
