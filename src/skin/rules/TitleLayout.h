// Where the title text of a skinned caption goes.
#pragma once

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjects.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/FrameWindow.h"

namespace skin {

struct TitleLayout {
    // Behind the text: its width plus both back margins, the caption's
    // height; the title object's back picture is nine-sliced over it.
    Rect back;
    // The text itself, inset by the back margins, its right end limited.
    // Draw it single-line with an end ellipsis (right-aligned and
    // right-to-left reading for a right-to-left window); the caption
    // buttons of Align 2, 3, 8 and 9 count from it.
    Rect text;
};

// `textWidth` and `textHeight`: the title measured in the caption font.
// `rightButtonRoom` from RightButtonRoom(). Window coordinates.
TitleLayout LayoutTitle(const TDataSkinTitle& title, const FrameWindow& window,
                        const FrameMetrics& metrics, int rightButtonRoom, int textWidth,
                        int textHeight);

} // namespace skin
