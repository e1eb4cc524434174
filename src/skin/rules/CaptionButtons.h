// Caption buttons of a skinned frame: which show, which are enabled, where
// they go, which picture frame to draw, and their hover hints.
#pragma once

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjectSet.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/FrameWindow.h"

#include <string_view>

namespace skin {

// Visibility and Visibility1 together, then the rules of the Action.
// Codes 1000..2000 of Visibility ask window.visibilityQuery.
bool CaptionButtonShown(const TDataSkinSysButton& button, const FrameWindow& window);
bool CaptionButtonEnabled(const TDataSkinSysButton& button, const FrameWindow& window);

// The space kept free at the caption's right: the largest Xcoord among the
// shown right-aligned (Align 1) buttons, 0 when there is none.
int RightButtonRoom(const TSkinObjects& skin, const FrameWindow& window);

// Window coordinates by Align; empty for a button without a picture.
// `titleText` is the title text rectangle that Align 2, 3, 8 and 9 count
// from; Align 100 sits in the menu bar band, further left by the LeftWidth
// of the skin's menu bar object when there is one.
Rect CaptionButtonRect(const TDataSkinSysButton& button, const TSkinObjects& skin,
                       const FrameWindow& window, const FrameMetrics& metrics,
                       const Rect& titleText);
// The same for a picture of its own (the system menu button shows the
// window's icon when the skin gives it none): one frame's size.
Rect CaptionButtonRect(const TDataSkinSysButton& button, int width, int height,
                       const TSkinObjects& skin, const FrameWindow& window,
                       const FrameMetrics& metrics, const Rect& titleText);

// Buttons with Visibility 100 belong to the menu bar, not to the caption.
bool DrawnInCaption(const TDataSkinSysButton& button);

enum ButtonState { kButtonNormal = 1, kButtonPressed = 2, kButtonHot = 3 };

// The 1-based picture frame of a button drawn with the whole caption: 1
// while active, 4 when inactive or disabled, 1 for fewer than 4 frames.
int ComposedButtonFrame(const TDataSkinSysButton& button, bool active, bool enabled);
int ComposedButtonFrame(int frameCount, bool active, bool enabled);
// The frame of a button repainted alone after a state change: the state's
// frame, 4 when disabled (1 for fewer than 4 frames), 4 for the hot state
// of a menu-bar button (Visibility 100). A frame the picture lacks gives 1.
int AloneButtonFrame(const TDataSkinSysButton& button, ButtonState state, bool enabled);
int AloneButtonFrame(int frameCount, bool menuBarButton, ButtonState state, bool enabled);

// One frame of the button's picture (frames side by side).
Bitmap CaptionButtonPicture(const TDataSkinSysButton& button, int frame);

// The hover hint by Action; empty for actions without one.
std::wstring_view CaptionButtonHint(int action);

} // namespace skin
