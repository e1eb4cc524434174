/*
 * Builds the skin object set from a packed skin image. Load opens the archive, takes the first
 * member whose name contains ".ini" as the description and hands it to Build. Build runs
 * SkinBuilder on a fresh set and moves that set over this one only when the run succeeds, so a
 * refused skin keeps the current objects and colours. loaded_ is the one flag shared across these
 * steps, and AllObjects and Find walk the current objects in a fixed order.
 */
#include "skin/data/SkinObjectSet.h"

#include "skin/data/QuickIni.h"
#include "skin/data/SkinBuilder.h"
#include "skin/data/SkinReader.h"

namespace skin {

// Only the four borders, the button set and the title are created here; every other object pointer
// starts null.
TSkinObjects::TSkinObjects()
    : Left(std::make_unique<TDataSkinBorder>("Left")),
      Right(std::make_unique<TDataSkinBorder>("Right")),
      Top(std::make_unique<TDataSkinBorder>("Top")),
      Bottom(std::make_unique<TDataSkinBorder>("Bottom")),
      Buttons(std::make_unique<TDataSkinButton>("Buttons")),
      Title(std::make_unique<TDataSkinTitle>("Title")) {
    // All ten custom colours start at 0xFFFFFF, unlike the other colour tables, which start at
    // zero.
    CustomColours.fill(0xFFFFFF);
}

TSkinObjects::~TSkinObjects() = default;
TSkinObjects::TSkinObjects(TSkinObjects&&) noexcept = default;
TSkinObjects& TSkinObjects::operator=(TSkinObjects&&) noexcept = default;

bool TSkinObjects::Build(const TQuickIni& ini, const TSkinReader& reader, const TSystemInfo& system,
                         std::string& error) {
    // Built aside, so a refused skin leaves the current look untouched.
    TSkinObjects fresh;
    fresh.Colours = Colours; // entries the build does not fill carry over
    if (!SkinBuilder(fresh, ini, reader, system).Run()) {
        // The old objects stay, but Loaded() now reports false; any false from Run is reported
        // with the picture-budget message.
        loaded_ = false;
        error = kTooLargeMessage;
        return false;
    }
    *this = std::move(fresh);
    error.clear();
    return true;
}

bool TSkinObjects::Load(std::span<const uint8_t> skinImage, const TSystemInfo& system,
                        std::string& error) {
    // Cleared first, so an archive that fails to open also leaves Loaded() false while the last
    // good objects remain.
    loaded_ = false;
    TSkinReader reader;
    if (!reader.Open(skinImage)) {
        error = reader.Error();
        return false;
    }
    std::vector<uint8_t> description;
    // The returned name is not checked: with no matching member the description stays empty and
    // Build still runs.
    reader.ExtractFirstMatch(".ini", description);
    TQuickIni ini;
    ini.LoadFromStream(description);
    return Build(ini, reader, system, error);
}

std::vector<const TDataSkinObject*> TSkinObjects::AllObjects() const {
    const TDataSkinObject* ordered[] = {
        Left.get(), Right.get(), Top.get(), Bottom.get(), Buttons.get(), Title.get(),
        Progress.get(), ProgressChunk.get(), MenuBar.get(), GroupBoxEdge.get(), GroupBox.get(),
        Tabs.get(), StatusBarEdges.get(), TabPane.get(), ToolBars.get(), ComboButton.get(),
        SunkEdge.get(), ExtraImages.get(), Headerbar.get(), MenuItem.get(), MenuBackground.get(),
        Scrollbar.get(), HorzScroll.get(), VertScroll.get(), HorzScrollThumb.get(),
        VertScrollThumb.get(), ThumbHorz.get(), ThumbVert.get(), ThumbLeft.get(), ThumbRight.get(),
        ThumbUp.get(), ThumbDown.get(), UpDownHorz.get(), UpDownVert.get(), Track.get(),
        TrackVert.get(), Toolbar.get(), ComboxArrow.get(),
    };
    std::vector<const TDataSkinObject*> all;
    // Null entries are skipped, so optional objects the description did not name never appear;
    // caption buttons are added without that check.
    for (const TDataSkinObject* o : ordered)
        if (o)
            all.push_back(o);
    for (const auto& b : CaptionButtons)
        all.push_back(b.get());
    return all;
}

const TDataSkinObject* TSkinObjects::Find(const std::string& idName) const {
    // Case-sensitive linear search that rebuilds the list on each call; the first match wins, so a
    // caption button never hides a fixed object of the same name.
    for (const TDataSkinObject* o : AllObjects())
        if (o->IDName == idName)
            return o;
    return nullptr;
}

} // namespace skin
