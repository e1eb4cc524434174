// Skin objects: the parts of a skin as the painters read them, made from the
// skin description by TSkinObjects::Build.
#pragma once

#include "skin/data/Bitmap.h"

#include <cstdint>
#include <string>

namespace skin {

// The base of every skin part. Objects are held by unique_ptr and cannot be copied, so scaling
// copies their fields one by one.
class TDataSkinObject {
public:
    explicit TDataSkinObject(std::string name) : IDName(std::move(name)) {}
    virtual ~TDataSkinObject() = default;
    TDataSkinObject(const TDataSkinObject&) = delete;
    TDataSkinObject& operator=(const TDataSkinObject&) = delete;

    // Pixel margins around each frame of Image; scaling keeps these pieces apart when they fit
    // inside a frame.
    int32_t LeftWidth = 0;
    int32_t TopHeight = 0;
    int32_t RightWidth = 0;
    int32_t BottomHeight = 0;
    Bitmap Image; // all frames side by side, equal widths
    int32_t Trans = 0;
    int32_t Tile = 0;
    std::string IDName;
    int32_t Frame = 0;
    int32_t Style = 0;
    // The three integer colours start at -1, unlike the Colour fields below, which start at 0.
    int32_t NormalColour = -1;
    int32_t MouseOverColour = -1;
    int32_t PressedColour = -1;
    Colour NormalColour2 = 0;
    Colour MouseOverColour2 = 0;
    Colour PressedColour2 = 0;

    // Frame as a divisor: a skin may give 0, which we draw as one frame.
    int FrameCount() const { return Frame > 0 ? Frame : 1; }
};

class TDataSkinBorder : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    // Scaled with Image's frame layout when it is exactly Image's size, otherwise as a plain strip
    // of FrameCount frames.
    Bitmap Image2;
};

class TDataSkinTitle : public TDataSkinObject {
public:
    // ActiveText and InActiveText hold this value until a build sets them.
    static constexpr Colour kNotGiven = 0x1FFFFFFF;
    using TDataSkinObject::TDataSkinObject;
    int32_t TextAlignment = 0;
    int32_t Textbackground = 0;
    // Scaled with the DPI, like TXTBackleft and TXTBackRight, which also act as the side margins
    // of the text background when it is scaled.
    int32_t FontHeight = 14;
    int32_t TXTBackleft = 0;
    int32_t TXTBackRight = 0;
    Colour ActiveText = kNotGiven;
    Colour InActiveText = kNotGiven;
};

class TDataSkinButton : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    Bitmap CheckImage;
    Bitmap RadioImage;
    int32_t RadioButtonFrame = 0;
    int32_t CheckButtonFrame = 0;
    bool NormalColour2Given = false;
    bool MouseOverColour2Given = false;
    bool PressedColour2Given = false;
};

class TDataSkinSysButton : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    int32_t Action = 0;
    int32_t Align = 0;
    // Position offsets, scaled with the DPI; the other fields keep their values.
    int32_t Xcoord = 0;
    int32_t Ycoord = 0;
    int32_t CombineOp = -1;
    int32_t Visibility = 0;
    int32_t Visibility1 = 0;
};

class TDataSkinBoxLabel : public TDataSkinObject {
public:
    using TDataSkinObject::TDataSkinObject;
    // Both shifts are scaled with the DPI; the alignment is kept.
    int32_t BackgroundLeftShift = 0;
    int32_t BackgroundRightShift = 0;
    int32_t BackgroundAlignment = 0;
};

} // namespace skin
