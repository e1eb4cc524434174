// Progress bars: the Progress picture as the trough, Progress.Chunk over the
// part done. A marquee bar has no position to show and keeps its own look.
#include <windows.h>

#include <commctrl.h>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSubClassKinds.h"

namespace skin {

bool TSkinProgress::Skinned() const {
    return Skin().Progress && !Skin().Progress->Image.Empty() && !(Style() & PBS_MARQUEE);
}

Route TSkinProgress::BeforeMessage(TMessage& msg) {
    if (Skinned() && TakePaint(msg) == Route::Handled)
        return Route::Handled;
    return TSkinControl::BeforeMessage(msg);
}

void TSkinProgress::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE:
    case PBM_SETRANGE32:
        Repaint();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinProgress::DrawControl(HDC dc, const RECT& rect) {
    if (!Skinned())
        return;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0)
        return;
    const TDataSkinBorder& trough = *Skin().Progress;
    const bool vertical = (Style() & PBS_VERTICAL) != 0;
    const COLORREF parent = ParentColour();
    Bitmap canvas(w, h, MakeColour(GetRValue(parent), GetGValue(parent), GetBValue(parent)));
    // The second frame, when there is one, is the upright trough.
    DrawObject(canvas, {0, 0, w, h}, trough, vertical && trough.FrameCount() >= 2 ? 2 : 1);

    const int low = static_cast<int>(Send(PBM_GETRANGE, TRUE, 0));
    const int high = static_cast<int>(Send(PBM_GETRANGE, FALSE, 0));
    const int pos = static_cast<int>(Send(PBM_GETPOS));
    RECT inner{kChunkInset, kChunkInset, w - kChunkInset, h - kChunkInset};
    const int length = vertical ? inner.bottom - inner.top : inner.right - inner.left;
    const int thickness = vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const int filled = ProgressFillLength(pos, low, high, length);
    if (filled > 0 && thickness > 0) {
        const TDataSkinObject* chunk = Skin().ProgressChunk.get();
        Bitmap part;
        if (chunk && !chunk->Image.Empty())
            part = RenderSkinObject(*chunk, filled, thickness, 1);
        else
            part = Bitmap(filled, thickness, data_->SkinColour(kSkinHilight));
        // An upright bar fills from the bottom with the chunk turned to stand.
        if (vertical)
            Draw(canvas, inner.left, inner.bottom - filled, RotateCounterClockwise(part),
                 chunk && chunk->Trans == 1);
        else
            Draw(canvas, inner.left, inner.top, part, chunk && chunk->Trans == 1);
    }
    DrawOpaque(dc, rect.left, rect.top, canvas);
}

} // namespace skin
