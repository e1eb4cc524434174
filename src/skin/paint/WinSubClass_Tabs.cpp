// The page control's tabs and its pages.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/data/SkinScale.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSubClassKinds.h"
#include "skin/rules/TabTurn.h"
#include "ui/ComCtrls.h"
#include "ui/Handles.h"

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
    // The common set-up runs first; the padding, font and Prepare steps below all message or read
    // the control's window.
    TSkinControl::InitControl(control, formSkin, data, useSkinColour);
    // Rows of tabs move when one is chosen, so a press could land on the
    // cross of another tab: only a single row gets close buttons.
    closable_ = control->Tag == 7777 && !PropIs(control, L"MultiLine", L"true");
    if (closable_) { // room for the cross beside the text; the new font lays the tabs out again
        // The padding is scaled to the skin's DPI: 13 across, to leave room for the cross, and 3
        // down. It only takes effect once the tabs are laid out again, which the font message on
        // the next line brings about.
        Send(TCM_SETPADDING, 0,
             MAKELPARAM(ScaleLength(13, data->Dpi()), ScaleLength(3, data->Dpi())));
        Send(WM_SETFONT, static_cast<WPARAM>(Send(WM_GETFONT)), TRUE);
    }
    // Prepare looks for the scroller, reads the tab position from the style and builds the turned
    // pictures. It must run after the padding so that the pictures match the final layout.
    Prepare();
}

// This is the set-up for a bare window that has no framework control behind it. closable_ is never
// set on this path, so close buttons come only through InitControl.
void TSkinTab::InitWindow(HWND window, TSkinData* data, TWinSkinForm* formSkin) {
    TSkinControl::InitWindow(window, data, formSkin);
    Prepare();
}

// The up-down child is wrapped in its own TSkinUpDown only once. The search is repeated on each
// paint because the child may appear after set-up.
void TSkinTab::FindScroller() {
    if (scroller_ || !active_)
        return;
    // The scroller comes and goes with the room the tabs have.
    HWND child = FindWindowExW(window_, nullptr, UPDOWN_CLASSW, nullptr);
    // A child that answers 1 to the query already has a skin, so it is not wrapped a second time.
    if (!child || SendMessageW(child, WM_SKIN_CTLQUERY, 0, 0) == 1)
        return;
    scroller_ = std::make_unique<TSkinUpDown>();
    scroller_->InitWindow(child, data_, formSkin_);
}

// The base skin is removed first, then the scroller's. The scroller is invalidated so that it
// repaints in its own look before its skin object is dropped.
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
    // position_ must be set before RebuildImages, because the pictures are turned to match it.
    position_ = TabPositionOf(static_cast<uint32_t>(Style()));
    RebuildImages();
}

// image_ is the tab picture and image2_ is the second picture, both turned to position_. The
// second picture is Image2 of the tab skin when its Style is 0, otherwise the pane picture. Either
// one becomes an empty Bitmap when the skin has no such object.
void TSkinTab::RebuildImages() {
    const TSkinObjects& s = Skin();
    image_ = TurnTabPicture(s.Tabs ? s.Tabs->Image : Bitmap(), position_);
    const Bitmap& second =
        s.Tabs && s.Tabs->Style == 0 ? s.Tabs->Image2 : (s.TabPane ? s.TabPane->Image : Bitmap());
    image2_ = TurnTabPicture(second, position_);
}

void TSkinTab::Refresh() {
    // The pictures are rebuilt before the base refresh, so the refresh works with the current
    // skin's pictures.
    RebuildImages();
    TSkinControl::Refresh();
    if (scroller_)
        scroller_->Refresh();
}

Route TSkinTab::BeforeMessage(TMessage& msg) {
    // Paint messages go to TakePaint first. Only a left press can take the close-button path
    // below.
    if (TakePaint(msg) == Route::Handled)
        return Route::Handled;
    switch (msg.Msg) {
    case WM_LBUTTONDOWN: {
        // Each coordinate is cast through short, so a point left of or above the client area stays
        // negative.
        const POINT p{static_cast<short>(LOWORD(msg.LParam)),
                      static_cast<short>(HIWORD(msg.LParam))};
        // closeRects_ holds the crosses as they were at the last paint. A press is tested against
        // what the user saw, and the press is eaten, so the control never selects that tab.
        for (size_t i = 0; i < closeRects_.size(); ++i) {
            if (!PtInRect(&closeRects_[i].r, p))
                continue;
            CloseTab(closeRects_[i].index);
            return Route::Handled;
        }
        // A press outside every cross is passed on as it stands, without going through the base
        // handler.
        return Route::PassOn;
    }
    default:
        return TSkinControl::BeforeMessage(msg);
    }
}

// The tab index and cross rectangle pairs are copied from the last paint. The list is empty until
// a paint with close buttons has run, and it is cleared again by CloseTab.
std::vector<std::pair<int, RECT>> TSkinTab::CloseButtons() const {
    std::vector<std::pair<int, RECT>> out;
    for (const CloseButton& b : closeRects_)
        out.emplace_back(b.index, b.r);
    return out;
}

void TSkinTab::CloseTab(int index) {
    // The message goes to the skin form's window when there is one, otherwise to the top-level
    // ancestor of the tab control.
    HWND form = formSkin_ && formSkin_->hwnd ? formSkin_->hwnd : GetAncestor(window_, GA_ROOT);
    // The form may keep the page by answering other than 0.
    const LRESULT keep = SendMessageW(form, WM_SKIN_TABCLOSE, reinterpret_cast<WPARAM>(window_),
                                      static_cast<LPARAM>(index));
    auto* pages = dynamic_cast<TPageControl*>(control_);
    // Closing only works on a page control, and only for an index inside its page count. In every
    // other case the form's answer is the end of it.
    if (keep != 0 || !pages || index >= pages->PageCount())
        return;
    // This must be read before the page is deleted, because deleting it shifts the indexes after
    // it.
    const bool wasActive = index == pages->ActivePageIndex();
    delete pages->Pages(index);
    // The recorded crosses now point at shifted indexes, so they are dropped until the next paint.
    closeRects_.clear();
    // The page that follows (or the new last one) is shown in its place.
    if (wasActive && pages->PageCount() > 0)
        pages->SetActivePageIndex(std::min(index, pages->PageCount() - 1));
    else if (pages->PageCount() > 0)
        pages->SetActivePageIndex(static_cast<int>(Send(TCM_GETCURSEL)));
    // OnChange fires only when the page shown actually changed.
    if (pages->OnChange && wasActive)
        pages->OnChange(pages);
    Repaint();
}

void TSkinTab::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    // These messages can change the selection or the set of tabs, so the whole control is redrawn
    // after the control has handled them.
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS:
    case TCM_DELETEITEM:
    case TCM_INSERTITEMW:
        Repaint();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

namespace {

// The control's font turned to run along a left or right tab.
HFONT TurnedFont(HFONT font, int position) {
    // The font is copied from the control's font, or from the default GUI font when it has none.
    // The caller owns the new font.
    LOGFONTW lf{};
    GetObjectW(font ? font : GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // Escapement is in tenths of a degree. 900 turns the text 90° anticlockwise for left tabs, so
    // it reads bottom to top; 2700 turns it 270° for the other side.
    lf.lfEscapement = lf.lfOrientation = position == tpLeft ? 900 : 2700;
    return CreateFontIndirectW(&lf);
}

} // namespace

// The pane and tabs are composed in one Bitmap filled with the parent's colour, then copied opaque
// to the canvas. Labels, focus marks and crosses are drawn on the canvas DC, and the canvas is
// blitted to dc with the scroller left out.
void TSkinTab::DrawControl(HDC dc, const RECT& rect) {
    FindScroller();
    // A scroller whose window is destroyed is dropped here, and the next paint's FindScroller can
    // wrap a new one.
    if (scroller_ && scroller_->Life() == csDestroyed)
        scroller_.reset();
    const TSkinObjects& s = Skin();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Without the tab picture or a positive size nothing is drawn, and dc is left as it was.
    if (!s.Tabs || image_.Empty() || w <= 0 || h <= 0)
        return;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    const COLORREF parent = ParentColour();
    Bitmap picture(w, h, MakeColour(GetRValue(parent), GetGValue(parent), GetBValue(parent)));
    const bool sideways = position_ == tpLeft || position_ == tpRight;

    RECT area{0, 0, w, h};
    // FALSE turns the whole-control rectangle into the page's display rectangle, and the inflation
    // puts the pane frame 4 pixels outside it. For example, a display area of {4, 26, 196, 146}
    // gives a pane over {0, 22, 200, 150}.
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    InflateRect(&area, 4, 4);
    // image2_ holds the pane picture only when the tab Style is not 0. Otherwise the pane is a
    // plain button-face fill.
    if (s.Tabs->Style != 0 && s.TabPane && !image2_.Empty()) {
        // The pane is turned with the tabs, so its edges match theirs.
        const Margins pane{s.TabPane->LeftWidth, s.TabPane->TopHeight, s.TabPane->RightWidth,
                           s.TabPane->BottomHeight};
        const Bitmap drawn = RenderTurnedTab(image2_, pane, s.TabPane->Tile == 1, 1, 1, position_,
                                             area.right - area.left, area.bottom - area.top);
        Draw(picture, area.left, area.top, drawn, s.TabPane->Trans == 1);
    } else {
        picture.FillRect({area.left, area.top, area.right, area.bottom},
                         data_->SkinColour(kSkinButtonFace));
    }
    const Margins margins{s.Tabs->LeftWidth, s.Tabs->TopHeight, s.Tabs->RightWidth,
                          s.Tabs->BottomHeight};

    // Labels are gathered here and drawn later, once the composed picture is on the canvas,
    // because drawing the picture would paint over them.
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
        // A tab whose rectangle cannot be read gets no picture, no label and no cross.
        if (!Send(TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
            continue;
        // The text is read into an 80-character buffer that includes the terminator, so longer
        // captions come back cut short.
        wchar_t text[81] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 80;
        Send(TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const bool sel = i == selected;
        // One pixel toward the page, over the pane's edge.
        const POINT toPage[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        // position_ indexes this table, so it must be 0 to 3. For position 0, for example, each
        // tab moves down one pixel.
        OffsetRect(&r, toPage[position_].x, toPage[position_].y);
        // Frame 2 of the tab picture is used for the selected tab and frame 1 for the others.
        const Bitmap tab =
            RenderTurnedTab(image_, margins, s.Tabs->Tile == 1, s.Tabs->Frame, sel ? 2 : 1,
                            position_, r.right - r.left, r.bottom - r.top);
        Draw(picture, r.left, r.top, tab, s.Tabs->Trans == 1);
        if (closable_) { // one row of top or bottom tabs: at the tab's right end
            // The cross is a 9 by 9 box, 5 pixels in from the tab's right edge and centred on it.
            // For a tab at {10, 2, 90, 22}, mid is 12, the cross is {76, 8, 85, 17}, and the label
            // ends at 76.
            const int mid = (r.top + r.bottom) / 2;
            const RECT c{r.right - 14, mid - 4, r.right - 5, mid + 5};
            closeRects_.push_back({c, i});
            r.right = c.left;
        }
        labels.push_back({r, text, sel});
    }
    DrawOpaque(canvas.DC(), 0, 0, picture);
    // Made before the state is saved: restoring it deselects the font
    // before the font goes.
    const ui::FontHandle turned(sideways ? TurnedFont(ControlFont(), position_) : nullptr);
    // The font and background mode set below are undone when saved goes out of scope, before
    // turned is deleted.
    const ui::SavedDC saved(canvas.DC());
    SelectObject(canvas.DC(), ControlFont());
    SetBkMode(canvas.DC(), TRANSPARENT);
    for (Label& l : labels) {
        // The selected tab's text uses MouseOverColour2 and the other tabs use NormalColour2.
        SetTextColor(canvas.DC(),
                     Ref(l.selected ? s.Tabs->MouseOverColour2 : s.Tabs->NormalColour2));
        if (!sideways) {
            DrawSkinnedText(canvas.DC(), l.text, l.r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            if (l.selected && GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect))
                DrawFocusAroundText(canvas.DC(), l.text, l.r, DT_SINGLELINE | DT_CENTER);
            continue;
        }
        // Measured upright, drawn turned: it runs along the tab, centred.
        SelectObject(canvas.DC(), ControlFont());
        SIZE size{};
        GetTextExtentPoint32W(canvas.DC(), l.text.c_str(), static_cast<int>(l.text.size()), &size);
        SelectObject(canvas.DC(), turned.get());
        const int cx = (l.r.left + l.r.right) / 2, cy = (l.r.top + l.r.bottom) / 2;
        // Left-tab text runs upward, so it starts at the bottom. With cx 12, cy 50 and a size of
        // {40, 14}, it starts at (5, 70) and ends near y 30. Right-tab text starts at the top and
        // runs down.
        if (position_ == tpLeft)
            TextOutW(canvas.DC(), cx - size.cy / 2, cy + size.cx / 2, l.text.c_str(),
                     static_cast<int>(l.text.size()));
        else
            TextOutW(canvas.DC(), cx + size.cy / 2, cy - size.cx / 2, l.text.c_str(),
                     static_cast<int>(l.text.size()));
        if (l.selected && GetFocus() == window_ && !data_->Options.Has(xoNoFocusRect)) {
            // The focus box uses the swapped extents, widened by 1 and 2 pixels, and is cut back
            // to the label's rectangle.
            RECT f{cx - size.cy / 2 - 1, cy - size.cx / 2 - 2, cx + size.cy / 2 + 1,
                   cy + size.cx / 2 + 2};
            IntersectRect(&f, &f, &l.r);
            DrawFocusRect(canvas.DC(), &f);
        }
    }
    if (closable_) {
        const ui::PenHandle pen(CreatePen(PS_SOLID, 1, Ref(s.Tabs->NormalColour2)));
        const ui::SelectObjectScope usePen(canvas.DC(), pen.get());
        for (const CloseButton& b : closeRects_) {
            const RECT& c = b.r;
            // Each cross is two diagonals across the box. LineTo leaves out its end point, so the
            // second stroke is shifted left one pixel to mirror the first.
            MoveToEx(canvas.DC(), c.left, c.top, nullptr);
            LineTo(canvas.DC(), c.right, c.bottom);
            MoveToEx(canvas.DC(), c.right - 1, c.top, nullptr);
            LineTo(canvas.DC(), c.left - 1, c.bottom);
        }
    }
    GdiFlush();
    // The tab scroller paints itself: leave its rectangle out.
    const ui::SavedDC clip(dc);
    // The window is looked up again rather than taken from scroller_, so a visible scroller is
    // left out even when it has no skin.
    if (HWND scroller = FindWindowExW(window_, nullptr, UPDOWN_CLASSW, nullptr)) {
        if (IsWindowVisible(scroller)) {
            RECT sr;
            GetWindowRect(scroller, &sr);
            // The window rectangle is mapped from screen coordinates into the tab control's client
            // coordinates, the same space that rect and the clip use.
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&sr), 2);
            ExcludeClipRect(dc, sr.left, sr.top, sr.right, sr.bottom);
        }
    }
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// TSkinTabSheet

Route TSkinTabSheet::BeforeMessage(TMessage& msg) {
    // When parentBackgroundWasOn_ is set, the sheet falls back to the base handling.
    if (parentBackgroundWasOn_)
        return TSkinControl::BeforeMessage(msg); // the page paints itself in the face colour
    switch (msg.Msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(window_, &r);
        // Returning 1 tells the system the background is erased, so it does not erase it again.
        FillRect(reinterpret_cast<HDC>(msg.WParam), &r, data_->FaceBrush());
        msg.Result = 1;
        return Route::Handled;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: {
        // The context the message brings, else the window's own.
        std::optional<ui::PaintDC> own;
        HDC dc = reinterpret_cast<HDC>(msg.WParam);
        // Without a context in WParam, a PaintDC for the window is made and held in own until the
        // handler returns.
        if (!dc)
            dc = own.emplace(window_).get();
        RECT r;
        GetClientRect(window_, &r);
        FillRect(dc, &r, data_->FaceBrush());
        return Route::Handled;
    }
    default:
        return TSkinControl::BeforeMessage(msg);
    }
}

} // namespace skin
