// Rules of the skinned frame that need no window: metrics, which caption
// buttons show and where, the frame a button is drawn in, title placement.
#pragma once

#include <functional>

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjectSet.h"

namespace skin {

struct WindowFacts {
    int width = 0;
    bool active = true;
    bool maximized = false;
    bool minimized = false;
    bool systemMenu = true;
    bool maximizeBox = true;
    bool minimizeBox = true;
    bool contextHelp = false;
    bool dialogBorder = false; // border kind dialog
    bool dialogClass = false;  // "#32770" or "TMessageForm"
    bool rightToLeft = false;
    bool popup = false;         // WS_POPUP
    bool mdiMaximizedChild = false; // an MDI frame whose active child is maximized
    // Codes 1000..2000: the application's answer to the visibility query.
    std::function<bool(int code, int action)> askVisibility;
};

struct FrameMetrics {
    int title = 0, left = 0, right = 0, bottom = 0;
};
FrameMetrics MetricsOf(const TSkinObjects& skin);

bool CaptionButtonShown(const TDataSkinSysButton& button, const WindowFacts& window);
bool CaptionButtonEnabled(const TDataSkinSysButton& button, const WindowFacts& window);
// Window coordinates of a button of the given size; Align 2, 3, 8 and 9
// count from the title text rectangle.
Rect CaptionButtonRect(const TDataSkinSysButton& button, int buttonWidth, int buttonHeight,
                       int windowWidth, const Rect& titleText);
// The frame a button is drawn in: composed into the caption, or painted
// alone after a change of state.
int CaptionButtonFrame(int frameCount, bool composed, bool active, bool enabled, int state,
                       bool menuBarButton);
// The hint of a button by its action; empty for actions without one.
const char* CaptionButtonHint(int action);

struct TitleLayout {
    Rect back; // behind the text: text width plus both back margins, caption high
    Rect text; // where the text goes, its right end limited
};
TitleLayout LayoutTitle(const TDataSkinTitle& title, const WindowFacts& window,
                        const FrameMetrics& metrics, int textWidth, int textHeight,
                        int rightButtonRoom);

} // namespace skin
