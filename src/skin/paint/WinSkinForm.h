// TWinSkinForm: takes over the non-client area of one top-level window and
// paints it from the skin: borders, caption with title and caption buttons,
// menu bar band, and a window region shaped by the border pictures.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/rules/CaptionButtons.h"
#include "skin/rules/FrameMetrics.h"
#include "skin/rules/FrameWindow.h"
#include "skin/rules/TitleLayout.h"
#include "skin/win32/DibBridge.h"
#include "skin/win32/FormSkin.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Types.h"
#include "ui/WindowSubclass.h"

class TForm;
class TTimer;
class TPopupMenu;

namespace skin {

class TWinSkinForm;
class TWinSkinMenu;
class TSkinControl;

// The system's themed caption redraw: answered with 0, so it paints nothing
// over the skinned caption.
inline constexpr UINT WM_THEMED_CAPTION_REDRAW = 0x00AE;
// How often a form skin looks after the hot caption button and its hint.
inline constexpr unsigned kHoverTickMs = 250;

// The window facts of the frame rules (skin/rules/FrameWindow.h).
using TBorderKind = BorderKind;
using TShowState = ShowState;
using TMdiRole = MdiRole;

// Window capability bits.
enum : int {
    wcMaximizeBox = kCapMaximizeBox,
    wcMinimizeBox = kCapMinimizeBox,
    wcContextHelp = kCapContextHelp,
    wcSystemMenu = kCapSystemMenu,
    wcKeepSysMenu = kCapKeepSystemMenuStyle,
};

// A clickable part of the frame: a caption button or a menu-bar item.
class TNCObject {
public:
    explicit TNCObject(TWinSkinForm& owner) : Owner(owner) {}
    virtual ~TNCObject() = default;
    TNCObject(const TNCObject&) = delete;
    TNCObject& operator=(const TNCObject&) = delete;

    virtual void Press();
    virtual void Release();
    virtual void Hover();
    virtual void Leave();
    virtual void Paint() {}

    TWinSkinForm& Owner;
    RECT Rect{}; // window coordinates
    bool Visible = false;
    ButtonState State = kButtonNormal;
    bool Enabled = true;
};

class TWinSysButton : public TNCObject {
public:
    TWinSysButton(TWinSkinForm& owner, int index) : TNCObject(owner), Index(index) {}
    const TDataSkinSysButton& Object() const;
    void Paint() override;
    // The picture of this button: its own, or the window icon for the system-menu button.
    const Bitmap& Picture() const;
    int FrameCount() const;
    int Index; // into the skin's caption buttons
    // The system-menu button of a window with an icon: the icon at the
    // small icon size (IconPicture only gives the button its size).
    Bitmap IconPicture;
    HICON Icon = nullptr; // borrowed from the form skin
    // Draws the button's frame `frame` (ignored for an icon) at its place.
    void DrawAt(HDC dc, int frame) const;
};

class TWinSkinForm : public TFormSkinBase, private ui::SubclassTarget {
public:
    TWinSkinForm();
    ~TWinSkinForm() override;

    // TFormSkinBase
    void InitSkin(TSkinData* data, TWinControl* form) override;
    void InitSkin(TSkinData* data) override;
    TFormLife Life() const override { return life_; }
    void SetLife(TFormLife life) override { life_ = life; }
    TSkinData* SkinData() const override { return data_; }
    bool MdiChild() const override { return mdi_ == TMdiRole::Child; }
    void ReloadSkin() override;
    void Reapply() override;
    void Repaint() override;
    void Unskin() override;
    void SizeGripCreated(HWND grip) override { sizeGrip_ = grip; }
    void MenuLoopChanged() override { PaintFrame(); }

    // Frame state, for the painters and the tests.
    bool FrameSkinned() const { return frameSkinned_; }
    bool Attached() const { return attached_; }
    bool Active() const { return active_; }
    TBorderKind BorderKind() const { return border_; }
    TShowState ShowState() const { return show_; }
    int Capabilities() const { return caps_; }
    bool RightToLeft() const { return rtl_; }
    int TitleHeight() const { return title_; }
    int LeftWidth() const { return left_; }
    int RightWidth() const { return right_; }
    int BottomHeight() const { return bottom_; }
    int MenuBarHeight() const { return menuHeight_; }
    const RECT& TitleTextRect() const { return titleRect_; }
    const std::vector<std::unique_ptr<TWinSysButton>>& Buttons() const { return buttons_; }
    TWinSkinMenu* MenuBar() const { return menuBar_.get(); }
    const std::vector<std::unique_ptr<TSkinControl>>& ControlSkins() const { return controlSkins_; }
    TNCObject* Hot() const { return hot_; }
    void SetHot(TNCObject* object) { hot_ = object; }
    bool PopupOpen = false; // a menu-bar popup is being tracked
    HRGN Region() const { return region_.get(); }

    // Painting (frame painting and the window region).
    void ComputeMetrics();
    void PaintFrame(HDC given = nullptr);
    void BuildRegion();
    // Paints one caption button alone, straight to the window.
    void PaintButton(TWinSysButton& button);
    int ButtonFrame(const TWinSysButton& button, bool composed) const;

    // Window text with the caption's prefix and suffix.
    std::wstring TitleText() const;
    // Frame coordinates of a screen point.
    POINT FramePoint(POINT screen) const;
    TNCObject* ObjectAt(POINT frame);

    // Shows the skinned system menu at a screen point.
    void ShowSystemMenu(POINT screen);
    void DoButtonAction(TWinSysButton& button);

    static TWinSkinForm* FromWindow(HWND wnd);
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void AttachWindow(TSkinData* data);
    void Detach(bool destroying);
    void ReadStyles();
    void RefreshShowState();
    void PerformSkinning();
    void FitToFrame(bool keepClient);
    void ShowAgainIfHidden();
    void RebuildButtons();
    void BuildIconBitmap();
    FrameWindow Facts(int width) const;
    void LayoutButtons(int width);
    bool ButtonShown(const TDataSkinSysButton& b) const;
    void DrawTitle(HDC dc, const RECT& caption, int width);
    void DrawButtons(HDC dc);
    void TimerTick();
    void HookForm();
    void UnhookForm();
    LRESULT CallPrev(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT SubclassMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool PaintingAllowed() const;

    // The window procedure's stages (WinSkinForm_Messages.cpp) and their
    // handlers: Handled leaves the answer in `result`.
    Route StageAlways(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route StageFrame(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route StageNonClient(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnNcPaintBeforeSkinning(LRESULT& result);
    Route OnCtlColor(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnNcActivateBeforeSkinning(LRESULT& result);
    Route OnEraseBackground(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnNcDestroy(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnInitMenuPopup(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnPostSkin(LPARAM signature, LRESULT& result);
    Route OnSkinQuery(LRESULT& result);
    Route OnScrollReskin(HWND old, LRESULT& result);
    Route OnCommand(WORD id, LRESULT& result);
    Route OnPlacementChanged(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnSize(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnActivate(bool active);
    Route OnSetIcon(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnSysCommand(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnMenuOpen(POINT screen, LRESULT& result);
    Route OnNcActivate(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnNcCalcSize(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnNcHitTest(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnNcPaint(WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnFrameRepaint(LRESULT& result);
    Route OnOwnerDraw(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    Route OnMenuSelect(WPARAM wParam, LPARAM lParam);
    // The mouse on the frame (WinSkinForm_Buttons.cpp); lParam the screen point.
    TNCObject* ObjectAtScreen(LPARAM lParam);
    Route OnNcMouseMove(LPARAM lParam, LRESULT& result);
    Route OnNcLButtonDown(WPARAM hitTest, LPARAM lParam, LRESULT& result);
    Route OnNcLButtonUp(LPARAM lParam, LRESULT& result);
    Route OnNcLButtonDblClk(LPARAM lParam, LRESULT& result);
    Route OnNcRButtonDown(WPARAM hitTest, LPARAM lParam, LRESULT& result);

    // A program form's replaced WindowProc: before and after the form's own.
    void FormMessage(TMessage& msg);
    Route FormMessageBefore(TMessage& msg);
    void FormMessageAfter(TMessage& msg);
    Route OnFramePaintRequest(HDC dc, LPARAM signature, LRESULT& result);
    void FormCaptionChanged();
    void FormWindowsCreated();
    void FormMenuChanged();
    void FormDialogChar(WPARAM ch, LPARAM keyData, LRESULT& result);
    LONG_PTR GetLong(int index) const;
    void SetLong(int index, LONG_PTR value) const;

    TSkinData* data_ = nullptr;
    TForm* form_ = nullptr;
    TControl* hookedControl_ = nullptr; // whose WindowProc is ours
    TFormLife life_ = flNotSkinned;
    bool attached_ = false;
    ui::WindowSubclass subclass_;
    TWndMethod prevFormProc_;
    bool formHooked_ = false;
    bool unicode_ = true;
    bool frameSkinned_ = false;
    std::unique_ptr<TTimer> timer_;
    int left_ = 0, title_ = 0, right_ = 0, bottom_ = 0, menuHeight_ = 0;
    int initialW_ = 0, initialH_ = 0;
    SIZE clientAtAttach_{};
    RECT titleRect_{};
    int rightRoom_ = 0;
    std::vector<std::unique_ptr<TWinSysButton>> buttons_;
    TNCObject* hot_ = nullptr;
    std::unique_ptr<TWinSkinMenu> menuBar_;
    HMENU menuBefore_ = nullptr; // borrowed: the window's own menu, given back at the end
    HMENU sysMenu_ = nullptr;    // borrowed: the window's system menu
    std::unique_ptr<TPopupMenu> sysPopup_;
    DWORD lastSysMenuTime_ = 0;
    Bitmap iconBitmap_;
    HICON iconHandle_ = nullptr; // borrowed: the window's or the class's icon
    ui::IconHandle smallIcon_;   // that icon scaled to the small icon size
    DibSection caption_;
    ui::RegionHandle region_; // a copy of the window's region, to compare
    int regionW_ = -1, regionH_ = -1;
    LONG style_ = 0;
    bool rtl_ = false, child_ = false, sizeable_ = false;
    HWND owner_ = nullptr;
    TColor colourBefore_ = 0;
    bool colourRecorded_ = false;
    bool active_ = true;
    bool dialogClass_ = false;
    bool hiddenUntilSkinned_ = false; // WS_VISIBLE taken away during the manager's walk
    UINT doubleClickTime_ = 500;
    TBorderKind border_ = TBorderKind::None;
    TShowState show_ = TShowState::Normal;
    TMdiRole mdi_ = TMdiRole::None;
    int caps_ = 0;
    HWND sizeGrip_ = nullptr;
    // Expires with this object: a modal loop run from here (the system
    // menu) may outlive it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<TSkinControl>> controlSkins_;
    void SkinControls();
    void FreeControlSkins(bool destroying);
    void ReskinScrollbar(HWND old);
};

} // namespace skin
