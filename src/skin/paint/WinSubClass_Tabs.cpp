// The page control's tabs and its pages.
#include <windows.h>

#include <commctrl.h>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/ComCtrls.h"

namespace skin {

namespace {

COLORREF Ref(Colour c) {
    return RGB(RedOf(c), GreenOf(c), BlueOf(c));
}

} // namespace

// ---------------------------------------------------------------------------
// TSkinTab

void TSkinTab::InitControl(TWinControl* control, TWinSkinForm* formSkin, TSkinData* data,
                           bool useSkinColour) {
    TSkinControl::InitControl(control, formSkin, data, useSkinColour);
    closable_ = control->Tag == 7777;
    Prepare();
}

void TSkinTab::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    TSkinControl::InitWindow(window, data, formSkin);
    Prepare();
}

void TSkinTab::FindScroller() {
    if (scroller_ || !active_)
        return;
    // The scroller comes and goes with the room the tabs have.
    HWND child = FindWindowExW(window_, nullptr, UPDOWN_CLASSW, nullptr);
    if (!child || SendMessageW(child, WM_SKIN_CTLQUERY, 0, 0) == 1)
        return;
    scroller_ = std::make_unique<TSkinUpDown>();
    scroller_->InitWindow(child, data_, formSkin_);
}

void TSkinTab::Unskin() {
    TSkinControl::Unskin();
    if (scroller_) {
        scroller_->Unskin();
        InvalidateRect(scroller_->Window(), nullptr, TRUE);
        scroller_.reset();
    }
}

void TSkinTab::Prepare() {
    FindScroller();
    const auto style = Style();
    if ((style & TCS_BOTTOM) && !(style & TCS_VERTICAL))
        position_ = 1;
    else if ((style & TCS_BOTTOM) && (style & TCS_VERTICAL))
        position_ = 3;
    else if (style & TCS_VERTICAL)
        position_ = 2;
    else
        position_ = 0;
    RebuildImages();
}

void TSkinTab::RebuildImages() {
    const TSkinObjects& s = Skin();
    image_ = s.Tabs ? s.Tabs->Image : Bitmap();
    if (s.Tabs && s.Tabs->Style == 0)
        image2_ = s.Tabs->Image2;
    else
        image2_ = s.TabPane ? s.TabPane->Image : Bitmap();
    // Bottom tabs hang from the page: the picture upside down.
    if (position_ == 1) {
        Flip(image_);
        Flip(image2_);
    }
}

void TSkinTab::Refresh() {
    RebuildImages();
    TSkinControl::Refresh();
    if (scroller_)
        scroller_->Refresh();
}

bool TSkinTab::BeforeMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_PAINT:
        PaintMessage(msg);
        return false;
    case WM_ERASEBKGND:
        msg.Result = 1;
        return false;
    case WM_LBUTTONDOWN: {
        const POINT p{static_cast<short>(LOWORD(msg.LParam)),
                      static_cast<short>(HIWORD(msg.LParam))};
        for (size_t i = 0; i < closeRects_.size(); ++i) {
            if (!PtInRect(&closeRects_[i], p))
                continue;
            // The form may keep the page by answering other than 0.
            const LRESULT keep =
                SendMessageW(GetAncestor(window_, GA_ROOT), WM_SKIN_TABCLOSE,
                             reinterpret_cast<WPARAM>(window_), static_cast<LPARAM>(i));
            auto* pages = dynamic_cast<TPageControl*>(control_);
            if (keep == 0 && pages && static_cast<int>(i) < pages->PageCount())
                delete pages->Pages(static_cast<int>(i));
            return false;
        }
        return true;
    }
    default:
        return TSkinControl::BeforeMessage(msg);
    }
}

void TSkinTab::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
        Repaint();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

void TSkinTab::DrawControl(HDC dc, const RECT& rect) {
    FindScroller();
    if (scroller_ && scroller_->Life() == csDestroyed)
        scroller_.reset();
    const TSkinObjects& s = Skin();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!s.Tabs || image_.Empty() || w <= 0 || h <= 0)
        return;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const COLORREF parent = ParentColour();
    Bitmap picture(w, h, MakeColour(GetRValue(parent), GetGValue(parent), GetBValue(parent)));

    RECT area{0, 0, w, h};
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    InflateRect(&area, 4, 4);
    if (s.Tabs->Style != 0 && s.TabPane && !image2_.Empty()) {
        DrawSkinObject(picture, {area.left, area.top, area.right, area.bottom}, *s.TabPane, 1);
    } else {
        picture.FillRect({area.left, area.top, area.right, area.bottom},
                         data_->SkinColour(kSkinButtonFace));
    }

    // The working image stands in for the Tabs picture (it may be flipped).
    TDataSkinObject tab("Tabs");
    tab.Image = image_;
    tab.LeftWidth = s.Tabs->LeftWidth;
    tab.RightWidth = s.Tabs->RightWidth;
    tab.TopHeight = position_ == 1 ? s.Tabs->BottomHeight : s.Tabs->TopHeight;
    tab.BottomHeight = position_ == 1 ? s.Tabs->TopHeight : s.Tabs->BottomHeight;
    tab.Tile = s.Tabs->Tile;
    tab.Trans = s.Tabs->Trans;
    tab.Frame = s.Tabs->Frame;

    const int count = static_cast<int>(Send(TCM_GETITEMCOUNT));
    // The page shown, which is what the user chose (the focus item may lag).
    const int selected = static_cast<int>(Send(TCM_GETCURSEL));
    struct Label {
        RECT r;
        std::wstring text;
        bool selected;
    };
    std::vector<Label> labels;
    closeRects_.clear();
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!Send(TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
            continue;
        wchar_t text[81] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 80;
        Send(TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const bool sel = i == selected;
        if (position_ == 0)
            OffsetRect(&r, 0, 1);
        else if (position_ == 1)
            OffsetRect(&r, 0, -1);
        DrawSkinObject(picture, {r.left, r.top, r.right, r.bottom}, tab, sel ? 2 : 1);
        if (closable_) {
            RECT c{r.right - 14, r.top + (r.bottom - r.top - 9) / 2, r.right - 5, 0};
            c.bottom = c.top + 9;
            closeRects_.push_back(c);
            r.right = c.left;
        }
        labels.push_back({r, text, sel});
    }
    DrawOpaque(canvas.DC(), 0, 0, picture);
    const int saved = SaveDC(canvas.DC());
    SelectObject(canvas.DC(), ControlFont());
    SetBkMode(canvas.DC(), TRANSPARENT);
    for (Label& l : labels) {
        SetTextColor(canvas.DC(),
                     Ref(l.selected ? s.Tabs->MouseOverColour2 : s.Tabs->NormalColour2));
        DrawSkinnedText(canvas.DC(), l.text, l.r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        if (l.selected && GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect))
            DrawFocusAroundText(canvas.DC(), l.text, l.r, DT_SINGLELINE | DT_CENTER);
    }
    if (closable_) {
        HPEN pen = CreatePen(PS_SOLID, 1, Ref(s.Tabs->NormalColour2));
        HGDIOBJ old = SelectObject(canvas.DC(), pen);
        for (const RECT& c : closeRects_) {
            MoveToEx(canvas.DC(), c.left, c.top, nullptr);
            LineTo(canvas.DC(), c.right, c.bottom);
            MoveToEx(canvas.DC(), c.right - 1, c.top, nullptr);
            LineTo(canvas.DC(), c.left - 1, c.bottom);
        }
        SelectObject(canvas.DC(), old);
        DeleteObject(pen);
    }
    RestoreDC(canvas.DC(), saved);
    GdiFlush();
    // The tab scroller paints itself: leave its rectangle out.
    const int clip = SaveDC(dc);
    if (HWND scroller = FindWindowExW(window_, nullptr, UPDOWN_CLASSW, nullptr)) {
        if (IsWindowVisible(scroller)) {
            RECT sr;
            GetWindowRect(scroller, &sr);
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&sr), 2);
            ExcludeClipRect(dc, sr.left, sr.top, sr.right, sr.bottom);
        }
    }
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
    RestoreDC(dc, clip);
}

// ---------------------------------------------------------------------------
// TSkinTabSheet

bool TSkinTabSheet::BeforeMessage(TMessage& msg) {
    if (parentBackgroundWasOn_)
        return TSkinControl::BeforeMessage(msg); // the page paints itself in the face colour
    switch (msg.Msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window_, &r);
        FillRect(reinterpret_cast<HDC>(msg.WParam), &r, data_->FaceBrush());
        msg.Result = 1;
        return false;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        PAINTSTRUCT ps;
        HDC dc = msg.WParam ? reinterpret_cast<HDC>(msg.WParam) : BeginPaint(window_, &ps);
        RECT r;
        GetClientRect(window_, &r);
        FillRect(dc, &r, data_->FaceBrush());
        if (!msg.WParam)
            EndPaint(window_, &ps);
        return false;
    }
    default:
        return TSkinControl::BeforeMessage(msg);
    }
}

} // namespace skin
