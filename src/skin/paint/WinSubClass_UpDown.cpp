// Spin buttons: both arrows drawn from the UpDown pictures in the state
// each one is in. The control keeps the mouse, the repeat timer and the
// buddy; the skin only follows which arrow is pressed or under the mouse.
#include <windows.h>

#include <commctrl.h>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSubClassKinds.h"

namespace skin {

namespace {

constexpr int kUpDownFrames = 8;

} // namespace

// The arrows are side by side when UDS_HORZ is set, otherwise stacked.
bool TSkinUpDown::Horizontal() const {
    return (Style() & UDS_HORZ) != 0;
}

// A null result, for a missing picture or an empty image, makes BeforeMessage leave painting to
// the control itself.
const TDataSkinBorder* TSkinUpDown::Picture() const {
    const TDataSkinBorder* p = Horizontal() ? Skin().UpDownHorz.get() : Skin().UpDownVert.get();
    return p && !p->Image.Empty() ? p : nullptr;
}

// The rectangle is split at its middle. Arrow 0 is the top or left half and arrow 1 the other. For
// a vertical rect from 0 to 20, arrow 0 covers 0 to 10 and arrow 1 covers 10 to 20.
RECT TSkinUpDown::ArrowRect(int arrow, const RECT& rect) const {
    RECT r = rect;
    if (Horizontal()) {
        const int mid = rect.left + (rect.right - rect.left) / 2;
        (arrow == 0 ? r.right : r.left) = mid;
    } else {
        const int mid = rect.top + (rect.bottom - rect.top) / 2;
        (arrow == 0 ? r.bottom : r.top) = mid;
    }
    return r;
}

// The result is -1 outside both halves. PtInRect leaves out the bottom and right edges, so a point
// on the middle line belongs to arrow 1.
int TSkinUpDown::ArrowAt(POINT p) const {
    RECT client;
    GetClientRect(window_, &client);
    for (int arrow = 0; arrow < 2; ++arrow) {
        const RECT r = ArrowRect(arrow, client);
        if (PtInRect(&r, p))
            return arrow;
    }
    return -1;
}

bool TSkinUpDown::ArrowEnabled(int arrow) const {
    // A disabled control shows both arrows disabled without asking for its range.
    if (Style() & WS_DISABLED)
        return false;
    int low = 0, high = 0;
    Send(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    BOOL failed = FALSE;
    const int pos = static_cast<int>(Send(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    // Up steps up; across, the right arrow does.
    const bool increments = Horizontal() ? arrow == 1 : arrow == 0;
    // Whether this arrow can still move, given the position, the range and UDS_WRAP, is decided by
    // UpDownArrowEnabled.
    return UpDownArrowEnabled(pos, low, high, (Style() & UDS_WRAP) != 0, increments);
}

int TSkinUpDown::ArrowFrame(int arrow) const {
    return UpDownFrameOf(arrow == 1, ArrowEnabled(arrow), pressed_ == arrow, hot_ == arrow);
}

Route TSkinUpDown::BeforeMessage(TMessage& msg) {
    if (Picture() && TakePaint(msg) == Route::Handled)
        return Route::Handled;
    return TSkinControl::BeforeMessage(msg);
}

// The control has already acted on the message here, so the skin only mirrors the pressed and hot
// state it leaves behind.
void TSkinUpDown::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLeftButtonDown(PointOf(msg.LParam));
        break;
    case WM_LBUTTONUP:
    // Losing capture also releases the arrow, so a press that ends outside the window does not
    // stay drawn pressed.
    case WM_CAPTURECHANGED:
        OnRelease();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(msg.LParam));
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    case WM_TIMER: // a held arrow repeats and may reach the end of the range
    case UDM_SETPOS:
    case UDM_SETPOS32:
    case UDM_SETRANGE:
    case UDM_SETRANGE32:
        Repaint();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinUpDown::OnLeftButtonDown(POINT client) {
    const int arrow = ArrowAt(client);
    // A press outside both arrows or on a disabled one leaves nothing pressed, though the control
    // is still repainted.
    pressed_ = arrow >= 0 && ArrowEnabled(arrow) ? arrow : -1;
    Repaint();
}

void TSkinUpDown::OnRelease() {
    if (pressed_ == -1)
        return;
    pressed_ = -1;
    Repaint();
}

void TSkinUpDown::OnMouseMove(POINT client) {
    const int arrow = ArrowAt(client);
    if (arrow == hot_)
        return;
    hot_ = arrow;
    // Leave tracking is asked for each time the hot arrow changes, so the WM_MOUSELEAVE that
    // clears hot_ arrives.
    data_->SkinTrackMouseLeave(window_);
    Repaint();
}

void TSkinUpDown::OnMouseLeave() {
    if (hot_ == -1)
        return;
    hot_ = -1;
    Repaint();
}

void TSkinUpDown::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinBorder* picture = Picture();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!picture || w <= 0 || h <= 0)
        return;
    // Both halves are drawn onto one face-coloured bitmap and copied to dc in a single opaque
    // draw.
    Bitmap canvas(w, h, data_->SkinColour(kSkinButtonFace));
    const RECT all{0, 0, w, h};
    for (int arrow = 0; arrow < 2; ++arrow) {
        const RECT r = ArrowRect(arrow, all);
        const int frame = ArrowFrame(arrow);
        DrawObject(canvas, r, *picture, frame);
        // A separate arrow glyph, when the skin has one, sits centred on its button.
        const Bitmap& glyphs = picture->Image2;
        if (glyphs.Empty())
            continue;
        // The glyph strip holds kUpDownFrames cells of equal width, and frame n takes cell n - 1.
        // A 64-pixel strip gives 8-pixel cells, so frame 3 copies x 16 to 24.
        const int cell = glyphs.Width() / kUpDownFrames;
        if (cell <= 0)
            continue;
        const Bitmap glyph =
            CopyRect(glyphs, {(frame - 1) * cell, 0, frame * cell, glyphs.Height()});
        Draw(canvas, r.left + (r.right - r.left - glyph.Width()) / 2,
             r.top + (r.bottom - r.top - glyph.Height()) / 2, glyph, true);
    }
    DrawOpaque(dc, rect.left, rect.top, canvas);
}

} // namespace skin
