// Size grips: the grip picture, the last frame of the Scrollbar strip, in
// the grip's corner. Pressing it still starts the platform's sizing.
#include <windows.h>

#include "skin/data/BitmapOps.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSubClassKinds.h"

namespace skin {

namespace {

const TDataSkinObject* GripStrip(const TSkinObjects& s) {
    const TDataSkinObject* strip = s.Scrollbar.get();
    return strip && !strip->Image.Empty() && strip->FrameCount() >= TSkinSizer::kGripFrame
               ? strip
               : nullptr;
}

} // namespace

void TSkinSizer::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    TSkinControl::InitWindow(window, data, formSkin);
    KeepInCorner();
}

void TSkinSizer::KeepInCorner() {
    // A dialog fitted to the skin's frame gets a smaller client area, and
    // a grip its owner placed in the old corner hangs out of the new one,
    // half cut off: it goes back into the corner it is made for.
    HWND parent = GetParent(window_);
    if (moving_ || !parent || !(Style() & SBS_SIZEBOXBOTTOMRIGHTALIGN))
        return;
    RECT client, r;
    GetClientRect(parent, &client);
    GetWindowRect(window_, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    if (r.right <= client.right && r.bottom <= client.bottom)
        return;
    moving_ = true;
    SetWindowPos(window_, nullptr, client.right - (r.right - r.left),
                 client.bottom - (r.bottom - r.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moving_ = false;
}

void TSkinSizer::AfterMessage(TMessage& msg) {
    if (msg.Msg == WM_WINDOWPOSCHANGED)
        KeepInCorner();
    TSkinControl::AfterMessage(msg);
}

Route TSkinSizer::BeforeMessage(TMessage& msg) {
    // The owner is not told when the frame takes client area away; the grip
    // is repainted then.
    if (msg.Msg == WM_PAINT)
        KeepInCorner();
    if (GripStrip(Skin()) && TakePaint(msg) == Route::Handled)
        return Route::Handled;
    return TSkinControl::BeforeMessage(msg);
}

void TSkinSizer::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinObject* strip = GripStrip(Skin());
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!strip || w <= 0 || h <= 0)
        return;
    Bitmap canvas(w, h, data_->SkinColour(kSkinButtonFace));
    const int cell = strip->Image.Width() / strip->FrameCount();
    const Bitmap grip = CopyRect(
        strip->Image, {(kGripFrame - 1) * cell, 0, kGripFrame * cell, strip->Image.Height()});
    // Kept at its own size in the corner the window is dragged by.
    Draw(canvas, w - grip.Width(), h - grip.Height(), grip, true);
    DrawOpaque(dc, rect.left, rect.top, canvas);
}

} // namespace skin
