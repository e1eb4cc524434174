// Panels, nested dialogs, the status bar and group boxes.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSubClassKinds.h"
#include "skin/rules/TextContrast.h"
#include "ui/Handles.h"
#include "ui/Properties.h"

namespace skin {

// ---------------------------------------------------------------------------
// TSkinBox: the panel keeps its own painting; only its colour follows.

void TSkinBox::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                           bool useSkinColour) {
    if (attached_)
        return;
    control_ = control;
    window_ = control->Handle();
    data_ = data;
    formSkin_ = formSkin;
    useSkinColour_ = useSkinColour;
    if (useSkinColour) {
        // With ParentBackground on, the parent's picture shows through and the colour set below
        // would not be seen. It is turned off first, and parentBackgroundWasOn_ records that it
        // had been on.
        if (PropIs(control, L"ParentBackground", L"true")) {
            parentBackgroundWasOn_ = true;
            SetPropValue(control, L"ParentBackground", L"False");
        }
        // The control's own colour is kept in savedColour_ before the skin's button-face colour
        // replaces it.
        savedColour_ = control->Color();
        control->SetColor(data->SkinColour(kSkinButtonFace));
    }
    attached_ = true;
    life_ = csAttached;
}

// ---------------------------------------------------------------------------
// TSkinBoxH: a nested dialog or tool bar takes the skin's face colour.

Route TSkinBoxH::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window_, &r);
        // The whole client area is filled with the face brush. Result 1 tells the system the
        // background is erased, so no default erase paints over it.
        FillRect(reinterpret_cast<HDC>(msg.WParam), &r, data_->FaceBrush());
        msg.Result = 1;
        return Route::Handled;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
        // The control answers first, so whatever it sets on the DC is in place. The background
        // mode and text colour are then overridden, and the text colour is chosen from the
        // control's current colour, the face colour and the skin's window-text colour.
        PassToControl(msg);
        SetBkMode(reinterpret_cast<HDC>(msg.WParam), TRANSPARENT);
        SetTextColor(reinterpret_cast<HDC>(msg.WParam),
                     TextColourOnFace(GetTextColor(reinterpret_cast<HDC>(msg.WParam)),
                                      data_->SkinColour(kSkinButtonFace),
                                      data_->SkinColour(kSkinWindowText)));
        // Returning the face brush makes the child paint its background in the skin's face colour.
        msg.Result = reinterpret_cast<LRESULT>(data_->FaceBrush());
        return Route::Handled;
    default:
        return TSkinControl::BeforeMessage(msg);
    }
}

// ---------------------------------------------------------------------------
// TSkinStatusBar

Route TSkinStatusBar::BeforeMessage(TMessage& msg) {
    if (TakePaint(msg) == Route::Handled)
        return Route::Handled;
    return TSkinControl::BeforeMessage(msg);
}

void TSkinStatusBar::DrawControl(HDC dc, const RECT& rect) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // If no canvas can be had, nothing is drawn and the DC is left as it was.
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const TDataSkinObject* edges = Skin().StatusBarEdges.get();
    Bitmap picture(w, h, data_->SkinColour(kSkinButtonFace));

    // frame is the skin frame for a part: 1 normal, 2 pop-out, 3 no borders.
    struct Part {
        RECT r;
        std::wstring text;
        int frame;
    };
    std::vector<Part> parts;
    auto textOf = [&](int index, int& frame) {
        const auto info = static_cast<DWORD>(Send(SB_GETTEXTLENGTHW, static_cast<WPARAM>(index)));
        // The low word of SB_GETTEXTLENGTHW is the text length; one more character leaves room for
        // the terminator. The high word of SB_GETTEXTW's result is the drawing type, and the
        // resize trims at the first null.
        std::wstring text(LOWORD(info) + 1u, L'\0');
        const auto kind = HIWORD(
            Send(SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())));
        text.resize(wcslen(text.c_str()));
        // SBT_NOBORDERS is tested first, so a part with both flags gets 3. A part with only
        // SBT_POPOUT gets 2, and any other part gets 1.
        frame = (kind & HIWORD(SBT_NOBORDERS)) ? 3 : (kind & HIWORD(SBT_POPOUT)) ? 2 : 1;
        return text;
    };
    // In simple mode there is one part, the whole rectangle, with the SB_SIMPLEID text.
    if (Send(SB_ISSIMPLE)) {
        int frame = 1;
        std::wstring text = textOf(SB_SIMPLEID, frame);
        parts.push_back({rect, text, frame});
    } else {
        const int count = static_cast<int>(Send(SB_GETPARTS, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT r{};
            // A part whose rectangle cannot be read is skipped.
            if (!Send(SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
                continue;
            // Each part grows 2 pixels to the right, and the last one is stretched to the canvas
            // width.
            r.right += 2;
            if (i == count - 1)
                r.right = w;
            int frame = 1;
            std::wstring text = textOf(i, frame);
            parts.push_back({r, text, frame});
        }
    }
    for (const Part& p : parts) {
        if (edges && !edges->Image.Empty())
            DrawObject(picture, p.r, *edges, p.frame);
    }
    DrawOpaque(canvas.DC(), 0, 0, picture);
    // If the edges object exists but has no image, platform edges are drawn: raised for pop-out
    // parts and sunken for the rest, no-border parts included. With no edges object, no edges are
    // drawn at all.
    if (edges && edges->Image.Empty()) {
        for (Part p : parts)
            DrawEdge(canvas.DC(), &p.r, p.frame == 2 ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
    }
    const ui::SavedDC saved(canvas.DC());
    SelectObject(canvas.DC(), ControlFont());
    SetBkMode(canvas.DC(), TRANSPARENT);
    // The text colour is the edges' NormalColour2 when the object exists, else window text,
    // converted channel by channel to a COLORREF.
    const Colour textColour = edges ? edges->NormalColour2 : data_->SkinColour(kSkinWindowText);
    SetTextColor(canvas.DC(), RGB(RedOf(textColour), GreenOf(textColour), BlueOf(textColour)));
    for (Part p : parts) {
        // The text is kept 2 pixels in from each side of its part.
        InflateRect(&p.r, -2, 0);
        DrawSkinnedText(canvas.DC(), p.text, p.r,
                        DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    }
    // Pending GDI drawing on the DIB is finished before it is copied to the target DC.
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// TSkinGroupBox

Route TSkinGroupBox::BeforeMessage(TMessage& msg) {
    // Only a wrapped framework control gets the skinned paint; a raw window goes to the base
    // handling.
    if (control_ && msg.Msg == WM_PAINT) {
        PaintMessage(msg);
        return Route::Handled;
    }
    return TSkinControl::BeforeMessage(msg);
}

void TSkinGroupBox::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinObject* edge = Skin().GroupBoxEdge.get();
    const TDataSkinBoxLabel* label = Skin().GroupBox.get();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    DibSection& canvas = Canvas(w, h);
    // Without a group-box edge picture nothing is drawn at all.
    if (canvas.Empty() || !edge || edge->Image.Empty())
        return;
    const std::wstring text = Caption();
    const ui::SavedDC saved(canvas.DC());
    SelectObject(canvas.DC(), ControlFont());
    SIZE size{};
    // The caption is measured with the same font it is drawn in, so the gap cut for it matches the
    // text.
    GetTextExtentPoint32W(canvas.DC(), text.c_str(), static_cast<int>(text.size()), &size);
    Bitmap picture(w, h, data_->SkinColour(kSkinButtonFace));
    // The frame starts at half the caption height, so its top line runs through the middle of the
    // text. For example, a caption 16 pixels high starts the frame at y=8.
    const int top = size.cy / 2;
    DrawObject(picture, {0, top, w, h}, *edge, 1, true);
    RECT caption{8, 0, 8 + size.cx, size.cy};
    if (label && !label->Image.Empty() && !text.empty()) {
        // The label picture spans from the caption's left minus BackgroundLeftShift to either the
        // caption's right plus BackgroundRightShift (alignment 0) or the box's right less that
        // shift. For example, a caption at 8..68 with both shifts 4 and alignment 0 gives 4..72.
        const int left = caption.left - label->BackgroundLeftShift;
        const int right = label->BackgroundAlignment == 0
                              ? caption.right + label->BackgroundRightShift
                              : w - label->BackgroundRightShift;
        DrawObject(picture, {left, 0, right, size.cy}, *label, 1);
    } else if (!text.empty()) {
        // Without a label picture, a face-coloured strip 2 pixels wider than the caption on each
        // side blanks the frame line behind the text. An empty caption leaves the line whole.
        picture.FillRect({caption.left - 2, 0, caption.right + 2, size.cy},
                         data_->SkinColour(kSkinButtonFace));
    }
    DrawOpaque(canvas.DC(), 0, 0, picture);
    SetBkMode(canvas.DC(), TRANSPARENT);
    SetTextColor(canvas.DC(), FontColour());
    DrawSkinnedText(canvas.DC(), text, caption, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

} // namespace skin
