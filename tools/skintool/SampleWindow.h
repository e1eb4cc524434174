// A sample window frame drawn from a skin by the rules the window painters
// follow: frame metrics, border parts, title text placement, and which
// caption buttons show where. The preview draws with it; the rules are kept
// apart from the drawing so they can be checked on their own.
#pragma once

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjectSet.h"

#include <string>

namespace skintool {

// The window the frame is drawn for: its state and capabilities.
struct SampleWindow {
    int width = 0, height = 0;
    bool active = true;
    bool maximized = false;
    bool systemMenu = true;
    bool maximizeBox = true;
    bool minimizeBox = true;
    bool contextHelp = false;
    bool dialogBorder = false; // border kind dialog (not a dialog-class window)
};

struct FrameMetrics {
    int title = 0, left = 0, right = 0, bottom = 0;
};
FrameMetrics MetricsOf(const skin::TSkinObjects& skin);

bool CaptionButtonShown(const skin::TDataSkinSysButton& button, const SampleWindow& window);
bool CaptionButtonEnabled(const skin::TDataSkinSysButton& button, const SampleWindow& window);
// Window coordinates; empty for a button without a picture. `titleText` is
// the title text rectangle, which Align 2, 3, 8 and 9 count from.
skin::Rect CaptionButtonRect(const skin::TDataSkinSysButton& button, int windowWidth,
                             const skin::Rect& titleText);

struct TitleLayout {
    skin::Rect back; // behind the text: text width plus both back margins, caption high
    skin::Rect text; // where the text goes, its right end limited
};
TitleLayout LayoutTitle(const skin::TDataSkinTitle& title, const SampleWindow& window,
                        const FrameMetrics& metrics, int textWidth, int textHeight);

// Draws the whole frame with (x, y) as the window's top-left corner; the
// client area is filled with the button face colour. What the window region
// would cut away (magenta of transparent parts) is left as it was.
void DrawSampleWindow(skin::Bitmap& target, int x, int y, const skin::TSkinObjects& skin,
                      const SampleWindow& window, const std::string& title);

} // namespace skintool
