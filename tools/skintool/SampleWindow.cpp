#include "SampleWindow.h"

#include "PixelFont.h"
#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"

#include <algorithm>

namespace skintool {

using namespace skin;

namespace {

// The first visibility test. A sample window is no MDI frame, and no
// application is there to answer the visibility query.
bool FirstTest(int code, const SampleWindow& w) {
    switch (code) {
    case 0: return true;
    case 1: return w.maximized;
    case 2: return !w.maximized;
    case 3: return w.active;
    case 4: return !w.active;
    case 6:
    case 8: return w.systemMenu && (w.maximizeBox || w.minimizeBox);
    case 7: return !w.maximizeBox;
    case 9: return !w.minimizeBox;
    case 10: return w.contextHelp && !w.minimizeBox && !w.maximizeBox;
    case 200: return w.dialogBorder;
    default: return code >= 201 && code <= 999;
    }
}

bool SecondTest(int code, bool first, const SampleWindow& w) {
    switch (code) {
    case 6:
    case 8: return w.maximizeBox || w.minimizeBox;
    case 10: return w.contextHelp;
    case 100: return first;
    default:
        if (code >= 201 && code <= 2000)
            return true; // no query for the second test
        return FirstTest(code, w);
    }
}

bool IsSystemMenuButton(int action) { return action == 3 || action == 11 || action == 12; }

void DrawBorderPart(Bitmap& target, Rect dst, const TDataSkinBorder& part, bool stacked, int frame) {
    if (dst.Empty())
        return;
    // A stretch value of 1 stretches the middle; any other value tiles it.
    const Bitmap piece =
        RenderNineSlice(dst.Width(), dst.Height(), part.Image,
                        {part.LeftWidth, part.TopHeight, part.RightWidth, part.BottomHeight},
                        stacked, part.Tile != 1, part.FrameCount(), frame);
    Draw(target, dst.left, dst.top, piece, part.Trans == 1);
}

} // namespace

FrameMetrics MetricsOf(const TSkinObjects& s) {
    return {s.Top->Image.Height() / s.Top->FrameCount(), s.Left->Image.Width() / s.Left->FrameCount(),
            s.Right->Image.Width() / s.Right->FrameCount(),
            s.Bottom->Image.Height() / s.Bottom->FrameCount()};
}

bool CaptionButtonShown(const TDataSkinSysButton& b, const SampleWindow& w) {
    const bool first = FirstTest(b.Visibility, w);
    if (!first || !SecondTest(b.Visibility1, first, w))
        return false;
    if (b.Action == 0 && !w.systemMenu)
        return false;
    if (IsSystemMenuButton(b.Action) && w.dialogBorder)
        return false;
    return true;
}

bool CaptionButtonEnabled(const TDataSkinSysButton& b, const SampleWindow& w) {
    if (b.Action == 1)
        return w.maximizeBox && w.systemMenu;
    if (b.Action == 2)
        return w.minimizeBox && w.systemMenu;
    return true;
}

Rect CaptionButtonRect(const TDataSkinSysButton& b, int windowWidth, const Rect& titleText) {
    // Align 100 buttons belong to the menu bar band, not to the caption.
    if (b.Image.Empty() || b.Align == 100)
        return {};
    const int width = b.Image.Width() / b.FrameCount();
    int left = b.Xcoord; // Align 0, and codes the painters do not know
    switch (b.Align) {
    case 1: left = windowWidth - b.Xcoord; break;
    case 2:
    case 8: left = titleText.left - width - b.Xcoord; break;
    case 3:
    case 9: left = titleText.right + b.Xcoord; break;
    default: break;
    }
    return {left, b.Ycoord, left + width, b.Ycoord + b.Image.Height()};
}

TitleLayout LayoutTitle(const TDataSkinTitle& t, const SampleWindow& w, const FrameMetrics& m,
                        int textWidth, int textHeight) {
    // The caption text object keeps TextShift in LeftWidth, TextShiftVert in
    // TopHeight and TextRightClip in RightWidth. Sample windows are
    // left-to-right and not popups.
    const int width = textWidth + t.TXTBackleft + t.TXTBackRight;
    const int captionLeft = m.left, captionRight = w.width - m.right;
    int left = t.LeftWidth;
    if (t.TextAlignment == 1)
        left = captionLeft + (captionRight - captionLeft - width) / 2;
    else if (t.TextAlignment == 2)
        left = w.width - t.RightWidth - width;
    else if (t.TextAlignment == 0 && w.dialogBorder)
        left -= 16; // a dialog frame has no icon before the title
    const int right = std::max(left, std::min(left + width, w.width - t.RightWidth));
    const int top = (m.title - textHeight) / 2 + t.TopHeight / 2;

    TitleLayout out;
    out.back = {left, 0, right, m.title};
    out.text = {std::min(left + t.TXTBackleft, right), top, std::max(left, right - t.TXTBackRight),
                top + textHeight};
    return out;
}

void DrawSampleWindow(Bitmap& target, int x, int y, const TSkinObjects& s, const SampleWindow& w,
                      const std::string& title) {
    const FrameMetrics m = MetricsOf(s);
    const int W = w.width, H = w.height;
    const int frame = w.active ? 1 : 2;

    target.FillRect({x + m.left, y + m.title, x + W - m.right, y + H - m.bottom},
                    s.Colours[kSkinButtonFace]);
    // The sides start below the caption: on screen the caption covers them,
    // and the window region cuts the caption's transparent corners away.
    DrawBorderPart(target, {x, y + m.title, x + m.left, y + H}, *s.Left, false, frame);
    DrawBorderPart(target, {x + W - m.right, y + m.title, x + W, y + H}, *s.Right, false, frame);
    DrawBorderPart(target, {x + m.left, y + H - m.bottom, x + W - m.right, y + H}, *s.Bottom, true,
                   frame);

    // The caption: top part, title text, then the caption buttons.
    DrawBorderPart(target, {x, y, x + W, y + m.title}, *s.Top, true, frame);
    const TDataSkinTitle& t = *s.Title;
    const TitleLayout layout = LayoutTitle(t, w, m, TextWidth(title), kTextHeight);
    if (!t.Image.Empty() && !layout.back.Empty()) {
        const Bitmap back = RenderNineSlice(layout.back.Width(), layout.back.Height(), t.Image,
                                            {t.TXTBackleft, 0, t.TXTBackRight, 0}, true, true, 2,
                                            frame);
        Draw(target, x + layout.back.left, y + layout.back.top, back, true);
    }
    DrawText(target, x + layout.text.left, y + layout.text.top, title,
             s.Colours[w.active ? kSkinTitleTextActive : kSkinTitleTextNoActive],
             x + layout.text.right);

    for (const auto& b : s.CaptionButtons) {
        if (b->Visibility == 100 || !CaptionButtonShown(*b, w))
            continue;
        const Rect r = CaptionButtonRect(*b, W, layout.text);
        if (r.Empty())
            continue;
        // Frame 1 active, 4 inactive or disabled; fewer than 4 frames: 1.
        const int frames = b->FrameCount();
        const int f = frames < 4 || (w.active && CaptionButtonEnabled(*b, w)) ? 1 : 4;
        const Bitmap piece = CopyRect(b->Image, {(f - 1) * r.Width(), 0, f * r.Width(), r.Height()});
        Draw(target, x + r.left, y + r.top, piece, true);
    }
}

} // namespace skintool
