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

bool TSkinSizer::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_PAINT:
        if (!GripStrip(Skin()))
            break;
        PaintMessage(msg);
        return false;
    case WM_ERASEBKGND:
        if (!GripStrip(Skin()))
            break;
        msg.Result = 1;
        return false;
    default:
        break;
    }
    return TSkinControl::BeforeMessage(msg);
}

void TSkinSizer::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinObject* strip = GripStrip(Skin());
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!strip || w <= 0 || h <= 0)
        return;
    Bitmap canvas(w, h, data_->SkinColour(kSkinButtonFace));
    const int cell = strip->Image.Width() / strip->FrameCount();
    const Bitmap grip =
        CopyRect(strip->Image, {(kGripFrame - 1) * cell, 0, kGripFrame * cell, strip->Image.Height()});
    // Kept at its own size in the corner the window is dragged by.
    Draw(canvas, w - grip.Width(), h - grip.Height(), grip, true);
    DrawOpaque(dc, rect.left, rect.top, canvas);
}

} // namespace skin
