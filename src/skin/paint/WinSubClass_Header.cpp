// Column headers: every item in its Headerbar frame, the text in the skin's
// colours, the sort arrow where the control shows one. Dividers, dragging
// and clicks stay the control's: it keeps every mouse message.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skin/data/NineSlice.h"
#include "skin/data/SkinObjects.h"
#include "skin/paint/WinSubClassKinds.h"
#include "ui/Handles.h"

namespace skin {

namespace {

// Lengths at 96 DPI, scaled with the skin's DPI where they are used.
constexpr int kTextMargin = 6;
// Room kept at an item's right edge for the sort arrow; the text rectangle is shortened by this
// much.
constexpr int kSortArrowRoom = 14;

// Builds a COLORREF from the skin colour's red, green and blue channels.
COLORREF Ref(Colour c) {
    return RGB(RedOf(c), GreenOf(c), BlueOf(c));
}

// Fills a small triangle just left of the item's text margin, centred vertically, pointing up or
// down. With unscaled lengths, an item whose right edge is 200 and whose centre is at 10 gives
// cx=190. An up arrow then has its base at y=12 from x=186 to 194 and its tip at (190,8).
void DrawSortArrow(HDC dc, const RECT& item, bool up, COLORREF colour, int dpi) {
    const auto px = [dpi](int v) { return ScaleLength(v, dpi); };
    const int cx = item.right - px(kTextMargin) - px(4), cy = (item.top + item.bottom) / 2;
    const int half = px(4), rise = px(2);
    const POINT tip{cx, up ? cy - rise : cy + rise};
    const POINT pts[3] = {{cx - half, up ? cy + rise : cy - rise},
                          {cx + half, up ? cy + rise : cy - rise},
                          tip};
    const ui::BrushHandle brush(CreateSolidBrush(colour));
    const ui::PenHandle pen(CreatePen(PS_SOLID, 1, colour));
    const ui::SelectObjectScope useBrush(dc, brush.get()), usePen(dc, pen.get());
    Polygon(dc, pts, 3);
}

} // namespace

// Returns the item under a client point only when the hit flags include HHT_ONHEADER, else -1; the
// raw flags go to `flags` when it is given.
int TSkinHeader::ItemAt(POINT client, UINT* flags) const {
    HDHITTESTINFO hit{};
    hit.pt = client;
    const int item = static_cast<int>(Send(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (flags)
        *flags = hit.flags;
    return hit.flags & HHT_ONHEADER ? item : -1;
}

int TSkinHeader::ItemFrame(int item) const {
    return HeaderFrameOf(!(Style() & WS_DISABLED), pressed_ == item, hot_ == item);
}

Route TSkinHeader::BeforeMessage(TMessage& msg) {
    // The paint is taken over only when the skin has a Headerbar picture; otherwise the control
    // paints itself as usual.
    const bool skinned = Skin().Headerbar && !Skin().Headerbar->Image.Empty();
    if (skinned && TakePaint(msg) == Route::Handled)
        return Route::Handled;
    return TSkinControl::BeforeMessage(msg);
}

void TSkinHeader::AfterMessage(TMessage& msg) {
    switch (msg.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLeftButtonDown(PointOf(msg.LParam));
        break;
    case WM_LBUTTONUP:
    // Losing capture ends a press the same way a release does, so an item cannot stay drawn as
    // pressed.
    case WM_CAPTURECHANGED:
        OnRelease();
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(PointOf(msg.LParam));
        break;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        break;
    default:
        TSkinControl::AfterMessage(msg);
        break;
    }
}

// Only a button-style header presses its items; a divider press sizes.
void TSkinHeader::OnLeftButtonDown(POINT client) {
    UINT flags = 0;
    const int item = ItemAt(client, &flags);
    // The flags must equal HHT_ONHEADER exactly, so any hit that also carries another flag leaves
    // nothing pressed.
    pressed_ = (Style() & HDS_BUTTONS) && flags == HHT_ONHEADER ? item : -1;
    if (pressed_ != -1)
        Repaint();
}

void TSkinHeader::OnRelease() {
    if (pressed_ == -1)
        return;
    pressed_ = -1;
    Repaint();
}

void TSkinHeader::OnMouseMove(POINT client) {
    const int item = ItemAt(client);
    if (item == hot_)
        return;
    hot_ = item;
    // Leave tracking is requested whenever the hot item changes, so the WM_MOUSELEAVE that clears
    // it will arrive.
    data_->SkinTrackMouseLeave(window_);
    Repaint();
}

void TSkinHeader::OnMouseLeave() {
    if (hot_ == -1)
        return;
    hot_ = -1;
    Repaint();
}

// Works in two passes over the items. First, every item frame is drawn into a picture that starts
// as button face, and the text, format, frame and image of each item are collected. That picture
// is copied onto the canvas. Then the text, icons and sort arrows are drawn on the canvas, or an
// owner-drawn item is handed to the parent. The finished canvas is copied to `dc`.
void TSkinHeader::DrawControl(HDC dc, const RECT& rect) {
    const TDataSkinObject* bar = Skin().Headerbar.get();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (!bar || bar->Image.Empty() || w <= 0 || h <= 0)
        return;
    DibSection& canvas = Canvas(w, h);
    if (canvas.Empty())
        return;
    Bitmap picture(w, h, data_->SkinColour(kSkinButtonFace));
    struct Item {
        RECT r;
        std::wstring text;
        int format;
        int frame;
        int image;
    };
    std::vector<Item> items;
    const int count = static_cast<int>(Send(HDM_GETITEMCOUNT));
    int end = 0;
    for (int i = 0; i < count; ++i) {
        RECT r{};
        // An item whose rectangle cannot be read is left out of both passes.
        if (!Send(HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
            continue;
        wchar_t text[260] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
        item.pszText = text;
        // One fewer than the buffer, leaving room for the terminator.
        item.cchTextMax = 259;
        Send(HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        const int frame = ItemFrame(i);
        DrawObject(picture, r, *bar, frame);
        // An image index of -1 marks an item without HDF_IMAGE.
        items.push_back({r, text, item.fmt, frame, item.fmt & HDF_IMAGE ? item.iImage : -1});
        end = std::max(end, static_cast<int>(r.right));
    }
    // The platform draws the strip beyond the last column as an empty item.
    if (end < w)
        DrawObject(picture, {end, 0, w, h}, *bar, 1);
    DrawOpaque(canvas.DC(), 0, 0, picture);

    const ui::SavedDC saved(canvas.DC());
    SelectObject(canvas.DC(), ControlFont());
    SetBkMode(canvas.DC(), TRANSPARENT);
    HWND parent = GetParent(window_);
    auto images = reinterpret_cast<HIMAGELIST>(Send(HDM_GETIMAGELIST));
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.format & HDF_OWNERDRAW) {
            DRAWITEMSTRUCT di{};
            di.CtlType = ODT_HEADER;
            di.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
            di.itemID = static_cast<UINT>(i);
            di.itemAction = ODA_DRAWENTIRE;
            // Frame 2, the pressed frame, is reported to the owner as selected.
            di.itemState = it.frame == 2 ? ODS_SELECTED : 0;
            di.hwndItem = window_;
            di.hDC = canvas.DC();
            di.rcItem = it.r;
            SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
            continue;
        }
        // The text colour follows the item's frame: pressed, mouse-over, or otherwise normal.
        // Frame 3 uses the skin's button shadow in place of any picture colour.
        const Colour c = it.frame == 2   ? bar->PressedColour2
                         : it.frame == 4 ? bar->MouseOverColour2
                                         : bar->NormalColour2;
        const COLORREF colour = it.frame == 3 ? SkinColourRef(kSkinButtonShadow) : Ref(c);
        SetTextColor(canvas.DC(), colour);
        RECT t = it.r;
        InflateRect(&t, -Px(kTextMargin), 0);
        if (images && it.image >= 0) {
            int iw = 0, ih = 0;
            ImageList_GetIconSize(images, &iw, &ih);
            // The icon is centred on the full header height `h`, and the text then starts half a
            // margin after it.
            ImageList_Draw(images, it.image, canvas.DC(), t.left, t.top + (h - ih) / 2,
                           ILD_TRANSPARENT);
            t.left += iw + Px(kTextMargin) / 2;
        }
        const bool sorted = (it.format & (HDF_SORTUP | HDF_SORTDOWN)) != 0;
        if (sorted)
            t.right -= Px(kSortArrowRoom);
        UINT align = DT_LEFT;
        if ((it.format & HDF_JUSTIFYMASK) == HDF_RIGHT)
            align = DT_RIGHT;
        else if ((it.format & HDF_JUSTIFYMASK) == HDF_CENTER)
            align = DT_CENTER;
        // The text is skipped when the icon and arrow room leave it no width.
        if (t.right > t.left)
            DrawSkinnedText(canvas.DC(), it.text, t,
                            align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The arrow appears only when the item is wider than the arrow room plus one margin.
        if (sorted && it.r.right - it.r.left > Px(kSortArrowRoom) + Px(kTextMargin))
            DrawSortArrow(canvas.DC(), it.r, (it.format & HDF_SORTUP) != 0, colour, Dpi());
    }
    GdiFlush();
    BitBlt(dc, rect.left, rect.top, w, h, canvas.DC(), 0, 0, SRCCOPY);
}

} // namespace skin
