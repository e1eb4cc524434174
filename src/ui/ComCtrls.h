// Page control with tab sheets, and the status bar.
#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

class TPageControl;

// One page; its controls are placed in its own coordinates.
class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    std::wstring ClassName() const override { return L"TTabSheet"; }
    void GetProperties(TPropList& props) override;
    TPageControl* PageControl() const { return pageControl_; }
    void SetPageControl(TPageControl* pageControl);
    int PageIndex() const;
    void SetText(const std::wstring& text) override;
    // Its place follows the page control's display area.
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    // A page out of sight gets its windows when it is first shown or asked
    // for them: most of a form's controls sit on pages that start hidden.
    bool WindowOnDemand() const override { return !visible_; }

private:
    friend class TPageControl;
    TPageControl* pageControl_ = nullptr;
};

enum class TTabPosition { Top, Bottom, Left, Right };

// Tabs over SysTabControl32; the active page is shown in the display area.
class TPageControl : public TWinControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    std::wstring ClassName() const override { return L"TPageControl"; }
    void GetProperties(TPropList& props) override;

    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet* Pages(int index) const { return pages_.at(index); }
    int ActivePageIndex() const { return activeIndex_; }
    void SetActivePageIndex(int index);
    TTabSheet* ActivePage() const;
    int TabHeight() const { return tabHeight_; }
    void SetTabHeight(int height);
    // Which side of the pages the tabs stand on; read when the window is made.
    TTabPosition TabPosition = TTabPosition::Top;
    TNotifyEvent OnChange;
    void SetBounds(int left, int top, int width, int height) override;
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;
    void WndProc(TMessage& msg) override;

private:
    friend class TTabSheet;
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    void UpdateTab(TTabSheet* page);
    void PlacePages();
    std::vector<TTabSheet*> pages_;
    int activeIndex_ = -1;
    int tabHeight_ = 0;
};

struct TStatusPanel {
    std::wstring Text;
    int Width = 50;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    std::wstring ClassName() const override { return L"TStatusBar"; }
    void AddPanel(int width, const std::wstring& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    std::wstring PanelText(int index) const { return panels_.at(index).Text; }
    void SetPanelText(int index, const std::wstring& text);
    int PanelWidth(int index) const { return panels_.at(index).Width; }
    void ChangeScale(int m, int d) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWindowHandle() override;

private:
    void UpdatePanels();
    std::vector<TStatusPanel> panels_;
};
