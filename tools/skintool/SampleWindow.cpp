/*
 * Draws a whole sample window frame from a skin using the shared frame rules. It fills the client
 * area with the button face colour and draws the left, right and bottom borders, then the top
 * caption part. Next it draws the title back, the title text placed by LayoutTitle, and finally
 * each caption button the rules show. Later steps paint over earlier ones, so the text lands on
 * its back and the buttons on the caption.
 */
#include "SampleWindow.h"

#include "PixelFont.h"
#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/rules/CaptionButtons.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/TitleLayout.h"

namespace skintool {

using namespace skin;

namespace {

void DrawBorderPart(Bitmap& target, Rect dst, const TSkinObjects& s, BorderSide side, bool active) {
    // An empty rectangle, such as a side of zero width, draws nothing.
    if (dst.Empty())
        return;
    const TDataSkinBorder& part = BorderPart(s, side);
    // The part is rendered at the exact size of dst. Its Trans value of 1 decides whether Draw
    // treats it as transparent.
    Draw(target, dst.left, dst.top, RenderBorderPart(part, side, dst.Width(), dst.Height(), active),
         part.Trans == 1);
}

} // namespace

void DrawSampleWindow(Bitmap& target, int x, int y, const TSkinObjects& s, const FrameWindow& w,
                      const std::string& title) {
    const FrameMetrics m = FrameMetricsOf(s, w);
    const int W = w.width, H = w.height;

    target.FillRect({x + m.left, y + m.title, x + W - m.right, y + H - m.bottom},
                    s.Colours[kSkinButtonFace]);
    // The sides start below the caption: on screen the caption covers them,
    // and the window region cuts the caption's transparent corners away.
    DrawBorderPart(target, {x, y + m.title, x + m.left, y + H}, s, BorderSide::Left, w.active);
    DrawBorderPart(target, {x + W - m.right, y + m.title, x + W, y + H}, s, BorderSide::Right,
                   w.active);
    // BorderPartRect works in window coordinates, so its rectangle is shifted by (x, y).
    Rect bottom = BorderPartRect(BorderSide::Bottom, m, W, H);
    DrawBorderPart(target, {x + bottom.left, y + bottom.top, x + bottom.right, y + bottom.bottom},
                   s, BorderSide::Bottom, w.active);

    // The caption: top part, title text, then the caption buttons.
    DrawBorderPart(target, {x, y, x + W, y + m.title}, s, BorderSide::Top, w.active);
    const TDataSkinTitle& t = *s.Title;
    // The layout is given the room the right-hand buttons take and the measured text width, so the
    // title back and text avoid the buttons.
    const TitleLayout layout =
        LayoutTitle(t, w, m, RightButtonRoom(s, w), TextWidth(title), kTextHeight);
    // No back is drawn when the title has no image or the layout leaves no room for one.
    if (!t.Image.Empty() && !layout.back.Empty()) {
        const Bitmap back =
            RenderNineSlice(layout.back.Width(), layout.back.Height(), t.Image,
                            {t.TXTBackleft, 0, t.TXTBackRight, 0}, true, true, 2, w.active ? 1 : 2);
        Draw(target, x + layout.back.left, y + layout.back.top, back, true);
    }
    DrawText(target, x + layout.text.left, y + layout.text.top, title,
             s.Colours[w.active ? kSkinTitleTextActive : kSkinTitleTextNoActive],
             x + layout.text.right);

    for (const auto& b : s.CaptionButtons) {
        // Skips buttons drawn outside the caption and those the window's state hides.
        if (!DrawnInCaption(*b) || !CaptionButtonShown(*b, w))
            continue;
        const Rect r = CaptionButtonRect(*b, s, w, m, layout.text);
        if (r.Empty())
            continue;
        // The picture frame depends on both whether the window is active and whether the button is
        // enabled in this window state.
        const int frame = ComposedButtonFrame(*b, w.active, CaptionButtonEnabled(*b, w));
        Draw(target, x + r.left, y + r.top, CaptionButtonPicture(*b, frame), true);
    }
}

} // namespace skintool
