// TSkinData: the component that carries the whole look of the program: the
// stored skin, the options saying which windows and controls are skinned,
// the foreign-class table, and after loading every skin object and colour.
// It paints nothing itself; it makes the skin manager and registers with it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "skin/data/Bitmap.h"
#include "skin/data/SkinObjectSet.h"
#include "ui/Component.h"
#include "ui/Handles.h"

class THintWindow;
class TControl;
class TWinControl;

namespace skin {

class TSkinManage;

enum TSkinControlType : int {
    xcMainMenu, xcPopupMenu, xcMenuItem, xcToolbar, xcControlbar, xcCombo, xcCheckBox,
    xcRadioButton, xcProgress, xcScrollbar, xcEdit, xcButton, xcBitBtn, xcSpeedButton, xcSpin,
    xcPanel, xcGroupBox, xcStatusBar, xcTab, xcTrackBar, xcSystemMenu, xcFastReport,
};
enum TSkinOption : int {
    xoMDIScrollbar, xoMenuMerge, xoTransparent, xoPreview, xoParentBackGround, xoNoFocusRect,
    xoToolbarBK, xoToolbarButton, xoMDIChildBorder, xoMenuBG, xoCaptionButtonHint,
    xoFormScrollbar,
};
enum TSkinFormType : int { sfMainform, sfOnlyThisForm, sfDialog, sfDLL };

// A small set of enumeration members, bit n for member n.
template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E m : members)
            bits_ |= Bit(m);
    }
    constexpr bool Has(E m) const { return (bits_ & Bit(m)) != 0; }
    constexpr void Include(E m) { bits_ |= Bit(m); }
    constexpr void Exclude(E m) { bits_ &= ~Bit(m); }
    constexpr uint32_t Bits() const { return bits_; }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr uint32_t Bit(E m) { return 1u << static_cast<int>(m); }
    uint32_t bits_ = 0;
};
using TSkinControlTypes = TSet<TSkinControlType>;
using TSkinOptions = TSet<TSkinOption>;

// Why the last skin load failed.
enum class TSkinLoadError { None, Missing, Damaged, TooLarge, UnknownVersion };

using TOnFormSkin = std::function<void(TObject* Sender, const std::wstring& aName, bool& DoSkin)>;
using TOnSkinControl = std::function<void(TComponent* Sender, class TSkinData* SkinData,
                                          TWinControl* Form, TControl* Control,
                                          const std::wstring& ControlClass,
                                          TComponent*& SkinnedControl)>;
using TOnSkinForm = std::function<void(TObject* Sender, HWND ahwnd, const std::wstring& aName)>;

class TSkinData : public TComponent {
public:
    explicit TSkinData(TComponent* AOwner);
    ~TSkinData() override;
    std::wstring ClassName() const override { return L"TSkinData"; }
    void GetProperties(TPropList& props) override;

    // Stored properties, in the order they are stored.
    bool Active() const { return active_; }
    void SetActive(bool active);
    int DisableTag = 99;
    TSkinControlTypes SkinControls;
    TSkinOptions Options;
    std::vector<std::wstring> Skin3rd;
    const std::wstring& SkinFile() const { return skinFile_; }
    void SetSkinFile(const std::wstring& fileName);
    std::wstring SkinStore() const;
    void SetSkinStore(const std::wstring&) {} // display only
    TSkinFormType SkinFormtype = sfMainform;
    std::wstring Version() const { return L"1.0.0.0"; }
    void SetVersion(const std::wstring&) {} // display only
    bool MenuUpdate = true;
    bool MenuMerge = false;

    TOnFormSkin OnFormSkin;
    TNotifyEvent OnSkinChanged;
    TOnSkinControl OnSkinControl;
    TOnSkinForm OnBeforeSkinForm;
    TOnSkinForm OnAfterSkinForm;

    // The SkinStream property: a 4-byte little-endian length, then the
    // stored skin. Reading loads the skin at once (not while designing).
    void ReadSkinStream(std::span<const uint8_t> property);
    std::vector<uint8_t> WriteSkinStream() const;
    // Called once every stored property has been read.
    void Loaded();
    bool LoadSkin();
    void ApplySkin();
    // Goes back from a skin file to the skin read from SkinStream.
    bool UseStoredSkin();
    TSkinLoadError LastLoadError() const { return lastError_; }
    // Off: a refused skin shows no message (the caller tells the user).
    bool ReportLoadErrors = true;

    // True from construction until a load completes (and during each load).
    bool SkinNotLoaded() const { return notLoaded_; }
    bool SkinLoaded() const { return !notLoaded_; }
    // The skin objects at the display scale the windows are drawn at.
    const TSkinObjects& Skin() const { return *current_; }
    TSkinObjects& Skin() { return *current_; }
    // The skin as stored, at 96 DPI.
    const TSkinObjects& UnscaledSkin() const { return *objects_; }
    int Dpi() const { return dpi_; }
    // Draws at `dpi` from now on: the skin is scaled once per DPI and kept,
    // and the form skins re-read it.
    void SetDpi(int dpi);
    void ScaleChanged(int dpi) override { SetDpi(dpi); }
    // The colour table entry, resolved; the button-face brush.
    Colour SkinColour(int index) const;
    HBRUSH FaceBrush();

    // The window most recently offered to OnFormSkin, and the decision.
    HWND LastFormSkinWindow = nullptr;
    void FormSkinDecision(HWND wnd, const std::wstring& className, bool& doSkin);
    // The kind word the Skin3rd table gives a class ("" when not listed).
    std::wstring Skin3rdKind(const std::wstring& className) const;

    HFONT CaptionFont() const { return captionFont_.get(); }
    // The menu font for a scale other than the screen's; nothing at the
    // screen's own, where the platform's menu font is the one.
    HFONT ScaledMenuFont() const { return menuFont_.get(); }
    const Bitmap& AppIconBitmap() const { return appIcon_; }
    // The four glyphs restore, maximize, minimize, close; empty without the resource.
    HIMAGELIST MenuGlyphs() const { return glyphs_.get(); }
    SIZE MaximizedSize() const { return maxSize_; }

    // Caption-button hints (only with xoCaptionButtonHint).
    void ShowCaptionHint(const RECT& at, const std::wstring& text);
    void HideCaptionHint();
    bool HintShowing() const { return hintShowing_; }
    int HintElapsed = 0; // ms the hot caption button has been hovered

    // System functions that older systems lack, resolved at run time.
    BOOL SkinGetScrollBarInfo(HWND wnd, LONG idObject, SCROLLBARINFO* info) const;
    void SkinTrackMouseLeave(HWND wnd) const;
    BOOL SkinGetComboBoxInfo(HWND wnd, COMBOBOXINFO* info) const;

    // True while the stored properties are being read (before Loaded).
    bool Loading() const { return loading_; }
    // Set by the test harness and the tools: never shows message boxes.
    static bool QuietLoad;

private:
    void CreateCaptionFont();
    void BuildAppIconBitmap();
    bool LoadFrom(std::span<const uint8_t> image);

    bool active_ = false;
    bool loading_ = true;
    bool notLoaded_ = true;
    bool olderShown_ = false;
    std::wstring skinFile_;
    std::vector<uint8_t> stored_;
    std::vector<uint8_t> fromStream_; // the skin SkinStream held
    TSkinLoadError lastError_ = TSkinLoadError::None;
    std::unique_ptr<TSkinObjects> objects_;
    std::unique_ptr<TSkinObjects> previous_; // kept until the form skins have re-read
    // The skin scaled for each DPI used so far (96 is objects_ itself).
    std::vector<std::pair<int, std::unique_ptr<TSkinObjects>>> scaled_;
    std::vector<std::pair<int, std::unique_ptr<TSkinObjects>>> previousScaled_;
    TSkinObjects* current_ = nullptr;
    int dpi_ = 96;
    void SelectScaled();
    ui::BrushHandle faceBrush_;
    Colour faceBrushColour_ = 0;
    ui::FontHandle captionFont_;
    ui::FontHandle menuFont_;
    Bitmap appIcon_;
    ui::ImageListHandle glyphs_;
    SIZE maxSize_{};
    THintWindow* hint_ = nullptr; // owned as a component
    bool hintShowing_ = false;
    FARPROC getScrollBarInfo_ = nullptr;
    FARPROC trackMouseEvent_ = nullptr;
    FARPROC getComboBoxInfo_ = nullptr;
    FARPROC disableGhosting_ = nullptr;
};

// The stored values of the main window's component.
TSkinControlTypes StoredSkinControls();
TSkinOptions StoredOptions();
const std::vector<std::wstring>& StoredSkin3rd();

} // namespace skin
