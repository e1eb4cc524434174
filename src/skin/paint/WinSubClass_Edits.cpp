// Edit boxes: a flat skinned border in place of the platform's 3-D one.
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClassKinds.h"

namespace skin {

void DrawFlatBorder(HDC dc, const RECT& window, COLORREF shadow) {
    RECT r = window;
    HBRUSH frame = CreateSolidBrush(shadow);
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    auto* white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (int i = 0; i < 2; ++i) {
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, white);
    }
}

bool TSkinEdit::BeforeMessage(TMessage& msg) {
    if (msg.Msg == WM_SKIN_PRINTSELF && msg.LParam == kSkinSignature) {
        TMessage paint{WM_PAINT, msg.WParam, 0, 0};
        PassToControl(paint);
        msg.Result = kSkinSignature;
        return false;
    }
    return TSkinControl::BeforeMessage(msg);
}

void TSkinEdit::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_PAINT:
        PaintControl(nullptr);
        break;
    case WM_NCPAINT: // the platform's border came back
        PaintControl(nullptr);
        break;
    case WM_PRINT: {
        HDC dc = msg.WParam ? reinterpret_cast<HDC>(msg.WParam) : GetWindowDC(window_);
        RECT wr, cr;
        GetWindowRect(window_, &wr);
        GetClientRect(window_, &cr);
        const int w = wr.right - wr.left, h = wr.bottom - wr.top;
        if (w - cr.right > 2 && h - cr.bottom > 2) {
            RECT r{0, 0, w, h};
            RECT inner = r;
            InflateRect(&inner, -1, -1);
            FrameRect(dc, &inner, static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
            HBRUSH shadow = CreateSolidBrush(SkinColourRef(kSkinButtonShadow));
            FrameRect(dc, &r, shadow);
            DeleteObject(shadow);
        }
        if (!msg.WParam)
            ReleaseDC(window_, dc);
        break;
    }
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinEdit::DrawControl(HDC dc, const RECT& rect) {
    RECT client;
    GetClientRect(window_, &client);
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (client.right >= w || client.bottom >= h)
        return; // no border to replace
    DrawFlatBorder(dc, rect, SkinColourRef(kSkinButtonShadow));
}

} // namespace skin
