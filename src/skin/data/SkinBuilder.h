// Internal to the skin build (SkinBuild*.cpp).
#pragma once

#include "skin/data/SkinObjectSet.h"

#include <map>

namespace skin {

class SkinBuilder {
public:
    SkinBuilder(TSkinObjects& skin, const TQuickIni& ini, const TSkinReader& reader,
                const TSystemInfo& system);
    // False when the skin's pictures exceed the budget; the objects are then
    // incomplete and must not be used.
    bool Run();

private:
    int32_t Int(const std::string& section, const char* key, int32_t def) const;
    std::string Str(const std::string& section, const char* key) const;
    Colour Colour2(const std::string& section, const char* key) const;
    void LoadImage(Bitmap& target, const std::string& section, const std::string& file);
    bool LoadPicture(Bitmap& target, const std::string& file);
    void ReadImageFields(TDataSkinObject& o, const std::string& section, bool readFrame);
    template <class T>
    std::unique_ptr<T> ImageSection(const std::string& section, bool readFrame = true);
    std::unique_ptr<TDataSkinBorder> BorderSection(const std::string& section, const char* secondKey);

    void WindowBorders();
    void ReadColours();
    void CaptionButtons();
    void ButtonsObject();
    void TitleObject();
    void FrameCounts();

    TSkinObjects& skin_;
    const TQuickIni& ini_;
    const TSkinReader& reader_;
    const TSystemInfo& system_;
    std::vector<std::string> sections_;
    // Decoded archive members by lower-cased name, empty when unreadable:
    // objects naming the same member share its pixels.
    std::map<std::string, Bitmap> pictures_;
    bool overBudget_ = false;
};

} // namespace skin
