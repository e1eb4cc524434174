/*
 * A topmost popup shows one hint text and never becomes active. It picks the status font once,
 * sizes itself to the wrapped text through CalcHintRect, and is then shown at a screen rectangle
 * by ActivateHint and hidden by ReleaseHint. Its own WM_PAINT fills the tooltip background and
 * draws the text inside a small padding.
 */
#include "ui/HintWindow.h"

#include <algorithm>

namespace {
constexpr int kPadding = 2;
}

THintWindow::THintWindow(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisible(false);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // If the metrics cannot be read, font_ stays empty and DEFAULT_GUI_FONT is used wherever the
    // font is selected.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        font_.reset(CreateFontIndirectW(&metrics.lfStatusFont));
}

void THintWindow::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style = WS_POPUP | WS_BORDER;
    params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    params.ClassStyle |= CS_SAVEBITS;
    // With no parent window, the popup is placed in screen coordinates.
    params.WndParent = nullptr;
}

// The text is measured on the screen DC. If a word is wider than maxWidth, DT_CALCRECT widens the
// rectangle, and the min cuts it back. For text of 150×16 at maxWidth 300, the result is 156×22: 4
// for padding and 2 for the border on each axis.
RECT THintWindow::CalcHintRect(int maxWidth, const std::wstring& hint) {
    RECT r{0, 0, maxWidth, 0};
    {
        const ui::WindowDC screen(nullptr);
        const ui::SelectObjectScope font(screen.get(), font_ ? static_cast<HGDIOBJ>(font_.get())
                                                             : GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(screen.get(), hint.c_str(), static_cast<int>(hint.size()), &r,
                  DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    r.right = std::min<LONG>(r.right, maxWidth) + 2 * kPadding + 2;
    r.bottom += 2 * kPadding + 2;
    return r;
}

void THintWindow::ActivateHint(const RECT& rect, const std::wstring& hint) {
    SetText(hint);
    HWND wnd = Handle();
    SetWindowPos(wnd, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The whole client area is redrawn, since a new text may be shown at an unchanged size.
    InvalidateRect(wnd, nullptr, TRUE);
}

void THintWindow::ReleaseHint() {
    if (HandleAllocated())
        ShowWindow(Handle(), SW_HIDE);
}

bool THintWindow::Showing() const {
    return HandleAllocated() && IsWindowVisible(const_cast<THintWindow*>(this)->Handle());
}

void THintWindow::Paint(HDC dc) {
    RECT r;
    GetClientRect(Handle(), &r);
    HBRUSH back = GetSysColorBrush(COLOR_INFOBK);
    FillRect(dc, &r, back);
    InflateRect(&r, -kPadding, -kPadding);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    const ui::SelectObjectScope font(dc, font_ ? static_cast<HGDIOBJ>(font_.get())
                                               : GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring text = Text();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
              DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void THintWindow::WndProc(TMessage& msg) {
    switch (msg.Msg) {
    case WM_PAINT: {
        ui::PaintDC dc(Handle());
        Paint(dc.get());
        msg.Result = 0;
        return;
    }
    // Paint fills the whole background itself, so erasing is skipped.
    case WM_ERASEBKGND:
        msg.Result = 1;
        return;
    case WM_NCHITTEST:
        // HTTRANSPARENT sends mouse messages to the window underneath, so the hint never takes a
        // click.
        msg.Result = HTTRANSPARENT;
        return;
    case WM_MOUSEACTIVATE:
        msg.Result = MA_NOACTIVATE;
        return;
    default:
        TWinControl::WndProc(msg);
    }
}
