#include "skin/rules/TitleLayout.h"

#include "skin/data/SkinScale.h"

#include <algorithm>

namespace skin {

TitleLayout LayoutTitle(const TDataSkinTitle& t, const FrameWindow& w, const FrameMetrics& m,
                        int room, int textWidth, int textHeight) {
    // The title object keeps TextShift in LeftWidth, TextShiftVert in
    // TopHeight and TextRightClip in RightWidth.
    const int textShift = t.LeftWidth, shiftVert = t.TopHeight, rightClip = t.RightWidth;
    const int width = textWidth + t.TXTBackleft + t.TXTBackRight;
    const int captionLeft = m.left, captionRight = w.width - m.right;
    const auto px = [&w](int v) { return ScaleLength(v, w.dpi); };

    int left = textShift;
    if (!w.rightToLeft) {
        if (t.TextAlignment == 1)
            left = captionLeft + (captionRight - captionLeft - width) / 2;
        else if (t.TextAlignment == 2)
            left = w.width - rightClip - width;
        else if (t.TextAlignment == 0 && w.border == BorderKind::Dialog)
            left -= px(16); // a dialog frame has no icon before the title
    } else {
        // Mirrored: 0 against the right buttons, 1 centred left of them.
        if (t.TextAlignment == 0)
            left = w.width - room - width;
        else if (t.TextAlignment == 1)
            left = captionLeft + (w.width - room - captionLeft - width) / 2;
        if (left <= 0)
            left = textShift;
    }

    int right = left + width;
    if (w.rightToLeft) {
        left += px(10);
        right += px(10);
        right = std::min(right, captionRight); // not over the right border
    } else if (!w.popup) {
        right = std::min(right, w.width - rightClip);
    } else {
        right = std::min(right, room >= px(6) ? w.width - room - px(5) : w.width);
    }
    right = std::max(left, right);

    const int top = (m.title - textHeight) / 2 + shiftVert / 2;
    TitleLayout out;
    out.back = {left, 0, right, m.title};
    out.text = {std::min(left + t.TXTBackleft, right), top, std::max(left, right - t.TXTBackRight),
                top + textHeight};
    return out;
}

} // namespace skin
