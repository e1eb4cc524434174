// Frame painting and the window region of a form skin: metrics, border
// parts, the caption composed off-screen and copied once, the title text,
// the menu-bar band, and the region cut by the border pictures' key colour.
#include <algorithm>

#include "skin/data/BitmapOps.h"
#include "skin/data/NineSlice.h"
#include "skin/paint/WinSkinForm.h"
#include "skin/paint/WinSkinMenu.h"
#include "skin/win32/SkinManage.h"
#include "ui/Forms.h"
#include "ui/Handles.h"

namespace skin {

namespace {

void Blit(HDC dc, int x, int y, const Bitmap& picture) {
    if (picture.Empty())
        return;
    DibSection section(picture);
    BitBlt(dc, x, y, picture.Width(), picture.Height(), section.DC(), 0, 0, SRCCOPY);
}

} // namespace

// Painting needs a loaded skin, a skinned or reapplying form and a border. A maximized MDI child
// is never painted.
bool TWinSkinForm::PaintingAllowed() const {
    return data_ && data_->SkinLoaded() && (life_ == flSkinned || life_ == flReapplying) &&
           border_ != TBorderKind::None &&
           !(mdi_ == TMdiRole::Child && show_ == TShowState::Maximized);
}

// With no border, every thickness and the menu height become zero, so layout and region code work
// with an empty frame. The metrics are read through Facts, which carries the current menuHeight_.
// menuHeight_ is only updated while a menu bar exists; otherwise it keeps its previous value.
void TWinSkinForm::ComputeMetrics() {
    if (!data_ || data_->SkinNotLoaded())
        return;
    if (border_ == TBorderKind::None) {
        left_ = title_ = right_ = bottom_ = 0;
        menuHeight_ = 0;
        return;
    }
    const FrameMetrics m = FrameMetricsOf(data_->Skin(), Facts(0));
    title_ = m.title;
    left_ = m.left;
    right_ = m.right;
    bottom_ = m.bottom;
    // The menu bar follows the skin's scale, also on a monitor whose scale
    // is not the system's.
    if (menuBar_)
        menuHeight_ = ui::MetricForDpi(SM_CYMENU, data_->Dpi());
}

// Snapshots the window state that the layout functions read, so they never query the window
// directly.
FrameWindow TWinSkinForm::Facts(int width) const {
    FrameWindow f;
    f.width = width;
    f.active = active_;
    f.show = show_;
    f.capabilities = static_cast<unsigned>(caps_);
    f.border = border_;
    f.dialogClass = dialogClass_;
    f.mdi = mdi_;
    f.rightToLeft = rtl_;
    f.popup = (style_ & WS_POPUP) != 0;
    f.menuBarHeight = menuHeight_;
    // Without skin data the scale falls back to 96 dpi.
    f.dpi = data_ ? data_->Dpi() : 96;
    // WM_MDIGETACTIVE writes the maximized flag through lParam. The flag counts only when an
    // active child was actually returned.
    if (mdi_ == TMdiRole::Frame)
        if (HWND client = FindWindowExW(hwnd, nullptr, L"MDIClient", nullptr)) {
            BOOL maximized = FALSE;
            const LRESULT child =
                SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
            f.mdiChildMaximized = child && maximized;
        }
    HWND wnd = hwnd;
    // The handle is captured by value, so each query sends WM_SKIN_BUTTONVISIBLE to the window at
    // the moment the layout asks.
    f.visibilityQuery = [wnd](int code, int action) {
        return static_cast<int>(SendMessageW(wnd, WM_SKIN_BUTTONVISIBLE, static_cast<WPARAM>(code),
                                             static_cast<LPARAM>(action)));
    };
    return f;
}

// Dereferences data_, so it needs skin data. It reads titleRect_ as left by the last DrawTitle,
// and it stores rightRoom_ for the next DrawTitle, so title and buttons each use the other's
// previous layout.
void TWinSkinForm::LayoutButtons(int width) {
    const FrameWindow facts = Facts(width);
    const TSkinObjects& s = data_->Skin();
    const FrameMetrics m{title_, left_, right_, bottom_, menuHeight_};
    rightRoom_ = RightButtonRoom(s, facts);
    const Rect title{titleRect_.left, titleRect_.top, titleRect_.right, titleRect_.bottom};
    for (auto& b : buttons_) {
        // A button whose index lies outside the skin's caption-button list is hidden rather than
        // laid out.
        if (b->Index < 0 || b->Index >= static_cast<int>(s.CaptionButtons.size())) {
            b->Visible = false;
            continue;
        }
        const TDataSkinSysButton& o = b->Object();
        b->Visible = CaptionButtonShown(o, facts);
        b->Enabled = CaptionButtonEnabled(o, facts);
        const Bitmap& pic = b->Picture();
        // The picture is a horizontal strip of frames. For example, an 84-pixel strip with 4
        // frames gives 21-pixel-wide buttons. An empty picture gives an empty rectangle.
        const Rect r = pic.Empty() ? Rect{}
                                   : CaptionButtonRect(o, pic.Width() / b->FrameCount(),
                                                       pic.Height(), s, facts, m, title);
        b->Rect = RECT{r.left, r.top, r.right, r.bottom};
    }
}

// A composed frame depends on window activity and the enabled flag. A lone frame depends on the
// button's own State and on whether Visibility is 100.
int TWinSkinForm::ButtonFrame(const TWinSysButton& b, bool composed) const {
    if (composed)
        return ComposedButtonFrame(b.FrameCount(), active_, b.Enabled);
    return AloneButtonFrame(b.FrameCount(), b.Object().Visibility == 100, b.State, b.Enabled);
}

// Measures the text in the caption font with DT_CALCRECT before LayoutTitle places it. The
// resulting text rectangle is kept in titleRect_ for LayoutButtons.
void TWinSkinForm::DrawTitle(HDC dc, const RECT& caption, int width) {
    const TDataSkinTitle& t = *data_->Skin().Title;
    const std::wstring text = TitleText();
    const ui::SelectObjectScope font(dc, data_->CaptionFont());
    RECT measure{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measure,
              DT_CALCRECT | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
    const TitleLayout layout =
        LayoutTitle(t, Facts(width), {title_, left_, right_, bottom_, menuHeight_}, rightRoom_,
                    measure.right - measure.left, measure.bottom - measure.top);
    (void)caption;
    if (!t.Image.Empty() && !layout.back.Empty()) {
        // The title back is a two-frame picture: frame 1 when active, frame 2 when inactive.
        const Bitmap back = RenderNineSlice(layout.back.Width(), layout.back.Height(), t.Image,
                                            {t.TXTBackleft, 0, t.TXTBackRight, 0}, true, true, 2,
                                            active_ ? 1 : 2);
        DrawKeyed(dc, layout.back.left, layout.back.top, back);
    }
    RECT r{layout.text.left, layout.text.top, layout.text.right, layout.text.bottom};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, data_->SkinColour(active_ ? kSkinTitleTextActive : kSkinTitleTextNoActive));
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (rtl_)
        format |= DT_RIGHT | DT_RTLREADING;
    DrawSkinnedText(dc, text, r, format);
    titleRect_ = r;
}

void TWinSkinForm::DrawButtons(HDC dc) {
    for (auto& b : buttons_) {
        // Buttons with Visibility 100 are left out of the composed caption.
        if (!b->Visible || b->Object().Visibility == 100)
            continue;
        b->DrawAt(dc, ButtonFrame(*b, true));
    }
}

// Uses the given DC, or opens its own non-client DC when none is given. The side borders go
// straight to that DC, while the caption is built in caption_ and copied in a single blit.
void TWinSkinForm::PaintFrame(HDC given) {
    if (!PaintingAllowed())
        return;
    try {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        const int w = wr.right - wr.left, h = wr.bottom - wr.top;
        if (w <= 0 || h <= 0)
            return;
        std::unique_ptr<ui::NonClientDC> own;
        HDC dc = given;
        if (!dc) {
            own = std::make_unique<ui::NonClientDC>(hwnd);
            dc = own->get();
        }
        if (!dc)
            return;
        const TSkinObjects& s = data_->Skin();
        const bool minimized = show_ == TShowState::Minimized;
        // A minimized window has no sides or menu band; its whole height is caption.
        if (!minimized) {
            const FrameMetrics m{title_, left_, right_, bottom_, menuHeight_};
            for (const BorderSide side : {BorderSide::Left, BorderSide::Right, BorderSide::Bottom}) {
                const Rect at = BorderPartRect(side, m, w, h);
                if (!at.Empty())
                    Blit(dc, at.left, at.top,
                         RenderBorderPart(BorderPart(s, side), side, at.Width(), at.Height(),
                                          active_));
            }
        }
        // The caption, composed off-screen and copied in one piece.
        const int ch = minimized ? h : title_;
        if (ch > 0) {
            caption_.Resize(w, ch);
            if (!caption_.Empty()) {
                if (minimized) {
                    RECT all{0, 0, w, h};
                    FillRect(caption_.DC(), &all, data_->FaceBrush());
                } else {
                    // Starting from the pixels already on screen means parts of the top picture
                    // cut away by its key colour keep what lies underneath.
                    BitBlt(caption_.DC(), 0, 0, w, ch, dc, 0, 0, SRCCOPY);
                }
                const Bitmap top = RenderBorderPart(*s.Top, BorderSide::Top, w, title_, active_);
                if (s.Top->Trans == 1)
                    DrawKeyed(caption_.DC(), 0, 0, top);
                else
                    Blit(caption_.DC(), 0, 0, top);
                const RECT captionRect{left_, 0, w - right_, title_};
                DrawTitle(caption_.DC(), captionRect, w);
                // Buttons are laid out after the title so that they use the titleRect_ just
                // computed.
                LayoutButtons(w);
                DrawButtons(caption_.DC());
                BitBlt(dc, 0, 0, w, ch, caption_.DC(), 0, 0, SRCCOPY);
            }
        }
        if (!minimized && menuHeight_ > 0) {
            const RECT band{left_, title_, w - right_, title_ + menuHeight_};
            if (menuBar_)
                menuBar_->Draw(dc, band);
            else
                FillRect(dc, &band, data_->FaceBrush());
        }
    } catch (...) {
        // A frame that cannot be painted this time is painted the next time.
    }
    // Cleared only when painting runs to this point; the early returns inside the try leave hot_
    // as it was.
    hot_ = nullptr;
}

void TWinSkinForm::BuildRegion() {
    // Builds nothing for destroyed or unskinned forms, and for MDI children that are not in the
    // normal show state.
    if (life_ == flDestroyed || !frameSkinned_ || !data_ || data_->SkinNotLoaded())
        return;
    if (mdi_ == TMdiRole::Child && show_ != TShowState::Normal)
        return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    if (w <= 0 || h <= 0)
        return;
    // An unchanged size reuses the current region, except for MDI children and while the skin is
    // being reapplied.
    if (w == regionW_ && h == regionH_ && mdi_ != TMdiRole::Child && life_ != flReapplying)
        return;
    const TSkinObjects& s = data_->Skin();
    ui::RegionHandle region;
    // When no border part uses a key colour, the window keeps a plain rectangle.
    const bool anyTrans = s.Left->Trans == 1 || s.Right->Trans == 1 || s.Top->Trans == 1 ||
                          s.Bottom->Trans == 1;
    if (!anyTrans) {
        region.reset(CreateRectRgn(0, 0, w, h));
    } else {
        region.reset(CreateRectRgn(left_, title_, w - right_, h - bottom_));
        // A keyed part thicker than one pixel adds only its non-key pixels; any other part adds
        // its whole rectangle. Parts are rendered in their active look.
        auto add = [&](const TDataSkinBorder& part, RECT at, BorderSide side, int thickness) {
            ui::RegionHandle piece;
            if (border_ != TBorderKind::None && part.Trans == 1 && thickness >= 2) {
                const Bitmap pic =
                    RenderBorderPart(part, side, at.right - at.left, at.bottom - at.top, true);
                piece.reset(RegionWithoutKey(pic, at.left, at.top));
            } else {
                piece.reset(CreateRectRgn(at.left, at.top, at.right, at.bottom));
            }
            if (piece)
                CombineRgn(region.get(), region.get(), piece.get(), RGN_OR);
        };
        // The sides start below the caption: painted under its corners, they
        // must not fill what the caption's own key colour cuts away.
        add(*s.Left, RECT{0, title_, left_, h}, BorderSide::Left, left_);
        add(*s.Right, RECT{w - right_, title_, w, h}, BorderSide::Right, right_);
        add(*s.Bottom, RECT{left_, h - bottom_, w - right_, h}, BorderSide::Bottom, bottom_);
        add(*s.Top, RECT{0, 0, w, title_}, BorderSide::Top, title_);
        regionW_ = w;
        regionH_ = h;
    }
    region_.reset();
    if (region) {
        // region_ keeps a copy because SetWindowRgn takes ownership of the handle it is given.
        region_.reset(CreateRectRgn(0, 0, 0, 0));
        CombineRgn(region_.get(), region.get(), nullptr, RGN_COPY);
        // The window owns the region once it took it.
        if (SetWindowRgn(hwnd, region.get(), TRUE))
            region.release();
    }
}

std::wstring TWinSkinForm::TitleText() const {
    const int n = unicode_ ? GetWindowTextLengthW(hwnd) : GetWindowTextLengthA(hwnd);
    // One extra character leaves room for the terminator. The string is then cut to the count
    // actually copied, and a negative result gives an empty title.
    std::wstring text(static_cast<size_t>(std::max(n, 0)) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

} // namespace skin
