/*
 * Wraps the system tab control and status bar. A TTabSheet joins a TPageControl through
 * SetPageControl, which parents it and appends it to pages_. The page control mirrors pages_ as
 * tabs whenever its window exists, and CreateWindowHandle replays them when the window is made
 * later. activeIndex_ is the one record of the selected page: PlacePages sizes every sheet to the
 * display area and shows only that one, and it reruns after changes of bounds, tab height, text,
 * scale or selection. TStatusBar keeps its panels in panels_ and resends all of them through
 * UpdatePanels.
 */
#include "ui/ComCtrls.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/Properties.h"

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    // A new sheet starts hidden, so it waits for its window (WindowOnDemand) until the page
    // control shows it; parentBackground_ makes it paint in the colour found up its parent chain.
    visible_ = false;
    parentBackground_ = true;
}

void TTabSheet::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    props.Boolean(L"ParentBackground", [this] { return ParentBackground(); },
                  [this](bool v) { SetParentBackground(v); });
}

TTabSheet::~TTabSheet() {
    // Leaves the page control's list and tab row; the page control's destructor nulls pageControl_
    // when it goes first, so this call is then skipped.
    if (pageControl_)
        pageControl_->RemovePage(this);
}

void TTabSheet::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.Style |= WS_CLIPCHILDREN;
}

void TTabSheet::SetPageControl(TPageControl* pageControl) {
    // Leaves the old control before joining the new one, so a sheet is in one list at a time;
    // passing null only detaches it.
    if (pageControl_)
        pageControl_->RemovePage(this);
    pageControl_ = pageControl;
    // Parenting comes before InsertPage: it puts the sheet among the control's children (flagged
    // to wait for its window), so the PlacePages run by InsertPage can size it and, for the active
    // page, make its window by showing it.
    SetParent(pageControl);
    if (pageControl_)
        pageControl_->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_)
        return -1;
    auto& pages = pageControl_->pages_;
    // The position in pages_, which is also the tab's index in the window.
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetText(const std::wstring& text) {
    // An unchanged caption returns early and skips the tab update and the re-layout.
    if (text == Text())
        return;
    TWinControl::SetText(text);
    if (pageControl_)
        pageControl_->UpdateTab(this);
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

TPageControl::~TPageControl() {
    // Clearing each sheet's back pointer stops a sheet destroyed after this point from calling
    // RemovePage on a control that is gone.
    for (auto p : pages_)
        p->pageControl_ = nullptr;
}

void TPageControl::GetProperties(TPropList& props) {
    TWinControl::GetProperties(props);
    props.Ordinal(L"ActivePageIndex", [this] { return static_cast<long>(activeIndex_); },
                  [this](long v) { SetActivePageIndex(static_cast<int>(v)); });
    props.Ordinal(L"TabHeight", [this] { return static_cast<long>(tabHeight_); },
                  [this](long v) { SetTabHeight(static_cast<int>(v)); });
    // Side tabs stand in rows (TCS_MULTILINE), other tabs in one.
    props.Boolean(L"MultiLine", [this] {
        // Read-only and derived: true only for Left and Right, the cases that get TCS_MULTILINE in
        // CreateParams.
        return TabPosition == TTabPosition::Left || TabPosition == TTabPosition::Right;
    });
    props.Object(L"ActivePage", [this]() -> TObject* { return ActivePage(); });
}

void TPageControl::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.SystemClass = WC_TABCONTROLW;
    p.Style |= WS_CLIPCHILDREN;
    // TabPosition is read only here, so a change reaches the window only when it is next made,
    // e.g. through RecreateWnd.
    switch (TabPosition) {
    case TTabPosition::Bottom:
        p.Style |= TCS_BOTTOM;
        break;
    case TTabPosition::Left: // side tabs come in rows
        p.Style |= TCS_VERTICAL | TCS_MULTILINE;
        break;
    case TTabPosition::Right:
        p.Style |= TCS_VERTICAL | TCS_BOTTOM | TCS_MULTILINE;
        break;
    case TTabPosition::Top:
        break;
    }
}

void TPageControl::CreateWindowHandle() {
    HWND h = Handle();
    // Zero keeps the control's own tab height; only a positive height is sent, with the width part
    // left 0.
    if (tabHeight_ > 0)
        SendMessageW(h, TCM_SETITEMSIZE, 0, MAKELPARAM(0, tabHeight_));
    // Replays pages_ as tabs, since pages inserted before the window existed only went into the
    // vector.
    for (size_t i = 0; i < pages_.size(); ++i) {
        std::wstring text = pages_[i]->Text();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageW(h, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    // With no pages activeIndex_ is -1, and that is what is sent.
    SendMessageW(h, TCM_SETCURSEL, static_cast<WPARAM>(activeIndex_), 0);
    PlacePages();
}

void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    // With no window yet the tab is added later by CreateWindowHandle.
    if (HandleAllocated()) {
        std::wstring text = page->Text();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size() - 1,
                     reinterpret_cast<LPARAM>(&item));
    }
    // The first page becomes active; later ones are only laid out and kept hidden.
    if (activeIndex_ < 0)
        SetActivePageIndex(0);
    else
        PlacePages();
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    int index = static_cast<int>(it - pages_.begin());
    pages_.erase(it);
    if (HandleAllocated())
        SendMessageW(Handle(), TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    // Only the end is clamped: with 3 pages and index 2 active, removing any page leaves 2 pages
    // and index 1; removing the only page leaves -1.
    if (activeIndex_ >= static_cast<int>(pages_.size()))
        activeIndex_ = static_cast<int>(pages_.size()) - 1;
}

void TPageControl::UpdateTab(TTabSheet* page) {
    int index = page->PageIndex();
    // With no window or no listed sheet there is no tab to update; CreateWindowHandle picks up the
    // text later.
    if (!HandleAllocated() || index < 0)
        return;
    std::wstring text = page->Text();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
    PlacePages(); // the tab row height may have changed
}

TTabSheet* TPageControl::ActivePage() const {
    return activeIndex_ >= 0 && activeIndex_ < PageCount() ? pages_[static_cast<size_t>(activeIndex_)]
                                                           : nullptr;
}

void TPageControl::SetActivePageIndex(int index) {
    // Indexes outside 0..PageCount()-1, -1 included, are ignored, so the selection can't be
    // cleared here.
    if (index < 0 || index >= PageCount())
        return;
    activeIndex_ = index;
    // When the change came from a click the window already holds this selection, so it is not sent
    // back.
    if (HandleAllocated() && SendMessageW(Handle(), TCM_GETCURSEL, 0, 0) != index)
        SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    PlacePages();
}

void TPageControl::SetTabHeight(int height) {
    tabHeight_ = height;
    if (HandleAllocated()) {
        SendMessageW(Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(0, height));
        PlacePages();
    }
}

void TPageControl::ChangeScale(int m, int d) {
    // The stored height scales even without a window; e.g. 20 at m = 144, d = 96 becomes 30.
    tabHeight_ = MulDiv(tabHeight_, m, d);
    if (HandleAllocated())
        SendMessageW(Handle(), TCM_SETITEMSIZE, 0, MAKELPARAM(0, tabHeight_));
    TWinControl::ChangeScale(m, d);
    PlacePages();
}

void TTabSheet::ChangeScale(int m, int d) {
    // A sheet scales only its font and children, not its own bounds: PlacePages sets those from
    // the page control.
    Font().SetHeight(MulDiv(Font().Height(), m, d));
    const std::vector<TControl*> children = Controls();
    for (TControl* c : children)
        c->ChangeScale(m, d);
}

void TStatusBar::ChangeScale(int m, int d) {
    // Widths scale before the base call, so the closing UpdatePanels sends the new edges; e.g. 100
    // at 144/96 becomes 150.
    for (auto& p : panels_)
        p.Width = MulDiv(p.Width, m, d);
    TWinControl::ChangeScale(m, d);
    UpdatePanels();
}

void TPageControl::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    PlacePages();
}

// Sheets fill the display area; only the active one is visible, shown
// before the others hide so the area never flashes empty.
void TPageControl::PlacePages() {
    // TCM_ADJUSTRECT with FALSE shrinks the control's rectangle to its display area, which every
    // sheet gets, hidden or not.
    if (HandleAllocated()) {
        RECT r{0, 0, width_, height_};
        SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
        for (auto p : pages_)
            p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (auto active = ActivePage())
        active->SetVisible(true);
    for (int i = 0; i < PageCount(); ++i)
        if (i != activeIndex_)
            pages_[static_cast<size_t>(i)]->SetVisible(false);
}

void TPageControl::WndProc(TMessage& msg) {
    // The after-skin message shares CN_NOTIFY's number; its lParam is the
    // skin signature, not an NMHDR.
    if (msg.Msg == CN_NOTIFY && !skin::IsAfterSkin(msg.Msg, msg.LParam)) {
        auto hdr = reinterpret_cast<NMHDR*>(msg.LParam);
        // TCN_SELCHANGE comes after the window changed its selection; SetActivePageIndex reads it
        // back, sends nothing and shows that page.
        if (hdr->code == TCN_SELCHANGE) {
            SetActivePageIndex(static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)));
            if (OnChange)
                OnChange(this);
        }
        // Every reflected notification ends here with result 0 and never reaches the base handler.
        msg.Result = 0;
        return;
    }
    TWinControl::WndProc(msg);
}

// ---- TStatusBar ----

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner) {}

void TStatusBar::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    p.SystemClass = STATUSCLASSNAMEW;
    // Placed by the form like every other control, no size grip on a fixed window.
    p.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
}

// Sends the panels added before the window existed.
void TStatusBar::CreateWindowHandle() { UpdatePanels(); }

void TStatusBar::AddPanel(int width, const std::wstring& text) {
    panels_.push_back(TStatusPanel{text, width});
    UpdatePanels();
}

void TStatusBar::SetPanelText(int index, const std::wstring& text) {
    // at() throws std::out_of_range for a bad index.
    panels_.at(static_cast<size_t>(index)).Text = text;
    UpdatePanels();
}

// The last panel reaches to the right edge.
void TStatusBar::UpdatePanels() {
    if (!HandleAllocated() || panels_.empty())
        return;
    // Parts take right edges, not widths: widths 100, 80, 120 give edges 100, 180, 300, and the
    // last becomes -1, which the status bar takes as its right edge.
    std::vector<int> edges;
    int edge = 0;
    for (auto& p : panels_) {
        edge += p.Width;
        edges.push_back(edge);
    }
    edges.back() = -1;
    SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // Every panel's text is resent on each call, not only the changed one.
    for (size_t i = 0; i < panels_.size(); ++i)
        SendMessageW(Handle(), SB_SETTEXTW, i, reinterpret_cast<LPARAM>(panels_[i].Text.c_str()));
}
