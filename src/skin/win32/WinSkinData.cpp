/*
 * Holds one skin component's settings and its loaded skin objects, and links them to the
 * process-wide skin manager. Skin bytes come either from the stored stream property or from a
 * file. They are parsed into fresh objects that replace the ones in use only when the parse
 * succeeds, and the old set is kept until ApplySkin has had every form skin re-read. Copies scaled
 * for other DPIs are made on demand and cached beside the unscaled set. Loaded registers the
 * component with the manager (creating it if need be) and starts skinning; SetActive later asks
 * the manager to activate or deactivate. The rest supplies fonts, a face brush, the application
 * icon, caption hints and user32 functions looked up at run time.
 */
#include "skin/win32/WinSkinData.h"

#include <commctrl.h>

#include <algorithm>

#include "skin/data/SkinReader.h"
#include "skin/data/SkinScale.h"
#include "skin/data/TextCase.h"
#include "skin/win32/DibBridge.h"
#include "skin/win32/SkinManage.h"
#include "ui/Application.h"
#include "ui/Forms.h"
#include "ui/HintWindow.h"
#include "ui/Properties.h"

namespace skin {

bool TSkinData::QuietLoad = false;

namespace {

// Gives null when user32 is not loaded in the process or lacks the export, so each caller must
// check its pointer before use.
FARPROC UserFunction(const char* name) {
    HMODULE user = GetModuleHandleW(L"user32.dll");
    return user ? GetProcAddress(user, name) : nullptr;
}

} // namespace

TSkinData::TSkinData(TComponent* AOwner)
    : TComponent(AOwner), objects_(std::make_unique<TSkinObjects>()), current_(objects_.get()) {
    SkinControls = {xcMainMenu,    xcPopupMenu, xcToolbar,   xcControlbar, xcCombo,
                    xcCheckBox,    xcRadioButton, xcProgress, xcScrollbar, xcEdit,
                    xcButton,      xcBitBtn,    xcSpeedButton, xcSpin,     xcPanel,
                    xcGroupBox,    xcStatusBar, xcTab,       xcTrackBar,   xcSystemMenu};
    Options = {xoPreview, xoToolbarBK, xoCaptionButtonHint};
    // Until its form says otherwise, windows open at the screen's scale.
    dpi_ = ui::WindowDpi(nullptr);
    getScrollBarInfo_ = UserFunction("GetScrollBarInfo");
    trackMouseEvent_ = UserFunction("TrackMouseEvent");
    getComboBoxInfo_ = UserFunction("GetComboBoxInfo");
    disableGhosting_ = UserFunction("DisableProcessWindowsGhosting");
    maxSize_ = SIZE{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    // The menu glyphs come from a bitmap resource of the program, are cut into 16x16 cells, and
    // use white as the transparent colour; without the resource glyphs_ stays empty.
    ui::BitmapHandle glyphs(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), L"ORBELLEMENU", IMAGE_BITMAP, 0, 0, 0)));
    if (glyphs) {
        glyphs_.reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 0));
        if (glyphs_)
            ImageList_AddMasked(glyphs_.get(), glyphs.get(), RGB(255, 255, 255));
    }
    hint_ = new THintWindow(this);
}

TSkinData::~TSkinData() {
    // The manager may already be gone at program end, so unregistering happens only when one
    // exists.
    if (TSkinManage* manager = TSkinManage::Instance())
        manager->UnregisterSkinData(this);
    // hint_ is an owned component: freed with the others.
}

void TSkinData::GetProperties(TPropList& props) {
    TComponent::GetProperties(props);
    props.Boolean(L"Active", [this] { return active_; }, [this](bool v) { SetActive(v); });
    props.Ordinal(L"DisableTag", [this] { return static_cast<long>(DisableTag); },
                  [this](long v) { DisableTag = static_cast<int>(v); });
    props.Text(L"SkinFile", [this] { return skinFile_; },
               [this](const std::wstring& v) { SetSkinFile(v); });
    // SkinStore and Version can only be read: their setters ignore what is written.
    props.Text(L"SkinStore", [this] { return SkinStore(); }, [](const std::wstring&) {});
    props.Enumeration(L"SkinFormtype", {L"sfMainform", L"sfOnlyThisForm", L"sfDialog", L"sfDLL"},
                      [this] { return static_cast<long>(SkinFormtype); },
                      [this](long v) {
                          // An out-of-range number leaves SkinFormtype unchanged rather than
                          // storing an unknown kind.
                          if (v >= sfMainform && v <= sfDLL)
                              SkinFormtype = static_cast<TSkinFormType>(v);
                      });
    props.Text(L"Version", [this] { return Version(); }, [](const std::wstring&) {});
    props.Boolean(L"MenuUpdate", [this] { return MenuUpdate; }, [this](bool v) { MenuUpdate = v; });
    props.Boolean(L"MenuMerge", [this] { return MenuMerge; }, [this](bool v) { MenuMerge = v; });
}

std::wstring TSkinData::SkinStore() const {
    // Only a designer shows "(Good)"; the program never designs.
    return L"(none)";
}

void TSkinData::ReadSkinStream(std::span<const uint8_t> property) {
    // The property is a 32-bit little-endian length followed by the skin bytes; anything shorter
    // than the length field is ignored completely.
    if (property.size() < 4)
        return;
    const uint32_t length = static_cast<uint32_t>(property[0]) |
                            static_cast<uint32_t>(property[1]) << 8 |
                            static_cast<uint32_t>(property[2]) << 16 |
                            static_cast<uint32_t>(property[3]) << 24;
    // A length of zero keeps the bytes already stored, but LoadSkin still runs on them.
    if (length >= 1) {
        // A damaged property never makes us read past what we were given.
        const size_t n = std::min<size_t>(length, property.size() - 4);
        stored_.assign(property.begin() + 4, property.begin() + 4 + static_cast<ptrdiff_t>(n));
        fromStream_ = stored_;
    }
    LoadSkin();
}

// This is the inverse of ReadSkinStream: 300 stored bytes give the prefix 2C 01 00 00, followed by
// the bytes themselves.
std::vector<uint8_t> TSkinData::WriteSkinStream() const {
    const auto n = static_cast<uint32_t>(stored_.size());
    std::vector<uint8_t> out(4 + stored_.size());
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(n >> (8 * i));
    std::copy(stored_.begin(), stored_.end(), out.begin() + 4);
    return out;
}

bool TSkinData::LoadFrom(std::span<const uint8_t> image) {
    // Built aside, so a refused skin leaves the objects in use untouched.
    auto fresh = std::make_unique<TSkinObjects>();
    std::string error;
    bool ok = false;
    // Any exception from the reader counts as a failed load, so a bad image can never leave
    // half-built objects in use.
    try {
        ok = fresh->Load(image, SystemColours(), error);
    } catch (...) {
        ok = false; // a damaged archive: refused like any other
    }
    if (!ok) {
        // The reader's message text chooses the error kind; any message that is not recognised is
        // reported as Damaged.
        lastError_ = error == TSkinReader::kOlderSkinMessage    ? TSkinLoadError::UnknownVersion
                     : error == TSkinObjects::kTooLargeMessage ? TSkinLoadError::TooLarge
                                                               : TSkinLoadError::Damaged;
        const bool quiet = QuietLoad || !ReportLoadErrors;
        // The older-version box appears at most once per component. QuietLoad, or ReportLoadErrors
        // being off, suppresses both boxes.
        if (error == TSkinReader::kOlderSkinMessage && !olderShown_ && !quiet) {
            olderShown_ = true;
            MessageBoxA(nullptr, TSkinReader::kOlderSkinMessage, "", MB_OK);
        } else if (error == TSkinObjects::kTooLargeMessage && !quiet) {
            // Otherwise the skin would just not change, without a word why.
            MessageBoxA(nullptr, TSkinObjects::kTooLargeMessage, "Error", MB_OK | MB_ICONWARNING);
        }
        return false;
    }
    lastError_ = TSkinLoadError::None;
    // The outgoing objects are held in previous_ because form skins still point into them until
    // ApplySkin has them re-read.
    previous_ = std::move(objects_);
    previousScaled_ = std::move(scaled_);
    scaled_.clear();
    objects_ = std::move(fresh);
    // Picks or builds the set for the current DPI from the new objects; the face brush is then
    // rebuilt on its next use.
    SelectScaled();
    faceBrush_.reset();
    return true;
}

bool TSkinData::LoadSkin() {
    // While the load runs the component counts as unloaded. If it fails, a component that had a
    // skin before still counts as loaded.
    const bool wasLoaded = !notLoaded_;
    notLoaded_ = true;
    if (LoadFrom(stored_)) {
        notLoaded_ = false;
        return true;
    }
    // Windows already skinned keep painting with the previous objects.
    notLoaded_ = !wasLoaded;
    return false;
}

void TSkinData::SetSkinFile(const std::wstring& fileName) {
    const bool wasLoaded = !notLoaded_;
    notLoaded_ = true;
    skinFile_ = fileName;
    // While properties stream in, an empty file name does nothing: the stored skin may still
    // follow.
    if (loading_ && fileName.empty()) {
        notLoaded_ = !wasLoaded;
        return;
    }
    // skinFile_ keeps the new name even when opening or loading the file fails.
    HANDLE file = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Nothing to load; what is skinned keeps the skin it has.
        lastError_ = TSkinLoadError::Missing;
        notLoaded_ = !wasLoaded;
        return;
    }
    std::vector<uint8_t> bytes;
    LARGE_INTEGER size{};
    // Only files of 1 byte up to under 64 << 20 = 67,108,864 bytes are read. A short read keeps
    // only the bytes that actually arrived.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20)) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            read = 0;
        bytes.resize(read);
    }
    CloseHandle(file);
    if (bytes.empty()) {
        // An empty (or unreadable) file holds no skin to load or to complain about.
        lastError_ = TSkinLoadError::Damaged;
        notLoaded_ = !wasLoaded;
        return;
    }
    // The previous bytes are put back if the file's skin is refused, so stored_ always matches the
    // skin that is in use.
    std::vector<uint8_t> kept = std::move(stored_);
    stored_ = std::move(bytes);
    if (LoadSkin()) {
        ApplySkin();
    } else {
        stored_ = std::move(kept);
        notLoaded_ = !wasLoaded;
    }
}

bool TSkinData::UseStoredSkin() {
    // If no file is set, the stored bytes already came from the stream and a skin is loaded, there
    // is nothing to do.
    if (skinFile_.empty() && stored_ == fromStream_ && !notLoaded_)
        return true;
    // The file name is cleared even when the stream's skin then fails to load.
    skinFile_.clear();
    std::vector<uint8_t> kept = std::move(stored_);
    stored_ = fromStream_;
    if (!LoadSkin()) {
        stored_ = std::move(kept);
        return false;
    }
    // During loading, Loaded sets up skinning afterwards, so the skin is not applied here.
    if (!loading_)
        ApplySkin();
    return true;
}

void TSkinData::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    // While streaming, only the flag is recorded; Loaded acts on it.
    if (loading_)
        return;
    TSkinManage* manager = TSkinManage::Instance();
    if (!manager)
        return;
    switch (SkinFormtype) {
    case sfMainform:
        // A main-form component is activated only once it has a loaded skin, and that activation
        // also counts as the manager's start.
        if (active) {
            if (notLoaded_)
                return;
            manager->PendingData = this;
            manager->PostAction(kActionActivate, kActionDelayMs);
            manager->State = TManagerState::Started;
        } else {
            manager->PendingData = this;
            manager->PostAction(kActionDeactivate, kActionDelayMs);
        }
        break;
    case sfOnlyThisForm:
        manager->PendingData = this;
        if (!active)
            manager->PostAction(kActionDeactivate, kActionDelayMs);
        else if (!notLoaded_)
            manager->PostAction(kActionActivate, kActionDelayMs);
        break;
    // Dialog and DLL kinds ignore changes to Active after loading.
    default:
        break;
    }
}

void TSkinData::Loaded() {
    loading_ = false;
    // Without GetScrollBarInfo, scroll bars cannot be skinned, so they are dropped from the set.
    if (!getScrollBarInfo_)
        SkinControls.Exclude(xcScrollbar);
    TSkinManage* manager = TSkinManage::Instance();
    if (!manager)
        manager = TSkinManage::CreateInstance();
    manager->RegisterSkinData(this);
    CreateCaptionFont();
    // Components of the non-main-form kinds turn skinning on at once and skin their owning form
    // directly if it already has a window, without installing the hook.
    if (SkinFormtype != sfMainform) {
        manager->Enabled = true;
        // Started, however many such components load: counting them would
        // keep the refresh of ApplySkin from being posted and, at the fourth,
        // read as "being destroyed", which stops the manager's clean-up.
        if (manager->State == TManagerState::NotStarted)
            manager->State = TManagerState::Started;
        if (auto* form = dynamic_cast<TForm*>(Owner()); form && active_ && form->HandleAllocated())
            manager->SkinForm(form->Handle());
    } else {
        manager->InstallHook();
        // An active main-form component that has no skin loaded is switched off instead of posting
        // an activation it could not carry out.
        if (active_) {
            if (notLoaded_) {
                active_ = false;
            } else {
                manager->PendingData = this;
                manager->PostAction(kActionActivate, kActionDelayMs);
            }
        }
    }
    // xcMainMenu and xcMenuItem never stay together; when the main menu is not skinned, the system
    // menu is not skinned either.
    if (SkinControls.Has(xcMainMenu))
        SkinControls.Exclude(xcMenuItem);
    else
        SkinControls.Exclude(xcSystemMenu);
    BuildAppIconBitmap();
}

void TSkinData::ApplySkin() {
    TSkinManage* manager = TSkinManage::Instance();
    // Applying a skin before Loaded has run performs Loaded first, so the manager exists from here
    // on.
    if (!manager) {
        Loaded();
        manager = TSkinManage::Instance();
    }
    manager->PendingData = this;
    manager->ReloadForms();
    previous_.reset(); // every form skin has re-read
    previousScaled_.clear();
    // The delayed refresh is posted only once the manager has started; before that, windows pick
    // up the skin as they are activated.
    if (manager->State == TManagerState::Started)
        manager->PostAction(kActionRefresh, kActionDelayMs);
}

void TSkinData::SelectScaled() {
    // At the base DPI the unscaled objects are used directly. At, say, 144 DPI the first call
    // builds and appends a scaled copy, and later calls find and reuse it.
    if (dpi_ == kBaseDpi) {
        current_ = objects_.get();
        return;
    }
    for (auto& [dpi, objects] : scaled_)
        if (dpi == dpi_) {
            current_ = objects.get();
            return;
        }
    scaled_.emplace_back(dpi_, std::make_unique<TSkinObjects>(ScaledSkinObjects(*objects_, dpi_)));
    current_ = scaled_.back().second.get();
}

void TSkinData::SetDpi(int dpi) {
    // Zero or negative DPI values, and repeats of the current one, are ignored.
    if (dpi <= 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    SelectScaled();
    CreateCaptionFont();
    // Sets already made stay, so nothing holds a freed object. The form
    // skins re-read at once, before the form sizes itself for the new
    // scale, and refresh their control skins as after a new skin.
    TSkinManage* manager = TSkinManage::Instance();
    // ApplySkin runs only when form skins exist to re-read the new set.
    if (!loading_ && manager && !manager->Forms().empty())
        ApplySkin();
}

Colour TSkinData::SkinColour(int index) const {
    // An index outside the skin's colour table gives 0 instead of reading past the table.
    if (index < 0 || index >= kSkinColourCount)
        return 0;
    return ResolveColour(objects_->Colours[static_cast<size_t>(index)], SystemColours());
}

HBRUSH TSkinData::FaceBrush() {
    const Colour face = SkinColour(kSkinButtonFace);
    // A new brush is made only when the skin's face colour has changed since the last call; the
    // old one is released by reset.
    if (!faceBrush_ || faceBrushColour_ != face) {
        faceBrush_.reset(CreateSolidBrush(face));
        faceBrushColour_ = face;
    }
    return faceBrush_.get();
}

void TSkinData::FormSkinDecision(HWND wnd, const std::wstring& className, bool& doSkin) {
    LastFormSkinWindow = wnd;
    // A handler set in OnFormSkin replaces the built-in exclusions entirely. Either way, the
    // window is recorded first.
    if (OnFormSkin) {
        OnFormSkin(this, className, doSkin);
        return;
    }
    if (className == L"SysMonthCal32")
        doSkin = false;
    // rfind at position 0 tests for a prefix, so any class name beginning with Tfr is excluded
    // when xcFastReport is set.
    if (SkinControls.Has(xcFastReport) && className.rfind(L"Tfr", 0) == 0)
        doSkin = false;
}

std::wstring TSkinData::Skin3rdKind(const std::wstring& className) const {
    // Matching ignores case. A line "TMyGrid=Grid" for class tmygrid returns "grid", lowered and
    // cut to 50 characters.
    const std::wstring prefix = Lower(className) + L"=";
    for (const std::wstring& line : Skin3rd) {
        const std::wstring lower = Lower(line);
        if (lower.rfind(prefix, 0) == 0)
            return lower.substr(prefix.size(), 50);
    }
    return {};
}

// The caption font, and the menu font when it must be scaled.
void TSkinData::CreateCaptionFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        // The system's caption font is for the screen's DPI; a window on a
        // monitor of another scale gets it scaled.
        const int screenDpi = ui::WindowDpi(nullptr);
        menuFont_.reset();
        // For example, a caption height of -12 at a 96 DPI screen becomes MulDiv(-12, 144, 96) =
        // -18 for a 144 DPI window. The menu font is made only in this scaled case; otherwise
        // menuFont_ stays empty.
        if (dpi_ != screenDpi) {
            metrics.lfCaptionFont.lfHeight =
                MulDiv(metrics.lfCaptionFont.lfHeight, dpi_, screenDpi);
            metrics.lfMenuFont.lfHeight = MulDiv(metrics.lfMenuFont.lfHeight, dpi_, screenDpi);
            menuFont_.reset(CreateFontIndirectW(&metrics.lfMenuFont));
        }
        captionFont_.reset(CreateFontIndirectW(&metrics.lfCaptionFont));
    } else {
        // If the system metrics cannot be read, the fallback is a bold Tahoma 12 units high at the
        // base DPI, scaled to dpi_.
        captionFont_.reset(CreateFontW(MulDiv(-12, dpi_, kBaseDpi), 0, 0, 0, FW_BOLD, 0, 0, 0,
                                       DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    }
}

void TSkinData::BuildAppIconBitmap() {
    // The bitmap is cleared first, so any early return leaves no icon rather than a stale one.
    appIcon_.Clear();
    HWND app = Application ? Application->Handle() : nullptr;
    if (!app)
        return;
    // The small icon is preferred, with the big one as a fallback; the result is copied at
    // small-icon size.
    auto icon = reinterpret_cast<HICON>(SendMessageW(app, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(SendMessageW(app, WM_GETICON, ICON_BIG, 0));
    if (!icon)
        return;
    const int w = GetSystemMetrics(SM_CXSMICON), h = GetSystemMetrics(SM_CYSMICON);
    ui::IconHandle small(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, w, h, 0)));
    // The canvas starts filled with the key colour, so pixels the icon leaves transparent keep
    // that colour.
    DibSection canvas(Bitmap(w, h, kKeyColour));
    if (canvas.Empty() || !small)
        return;
    DrawIconEx(canvas.DC(), 0, 0, small.get(), w, h, 0, nullptr, DI_NORMAL);
    appIcon_ = canvas.ToBitmap();
}

void TSkinData::ShowCaptionHint(const RECT& at, const std::wstring& text) {
    // Only one hint is shown at a time; a new one waits until HideCaptionHint has run.
    if (!Options.Has(xoCaptionButtonHint) || hintShowing_ || !hint_)
        return;
    // The rectangle is measured at the origin with a maximum width of 500, then moved to the
    // requested point.
    RECT r = hint_->CalcHintRect(500, text);
    OffsetRect(&r, at.left, at.top);
    hint_->ActivateHint(r, text);
    hintShowing_ = true;
}

void TSkinData::HideCaptionHint() {
    if (hintShowing_ && hint_)
        hint_->ReleaseHint();
    hintShowing_ = false;
}

BOOL TSkinData::SkinGetScrollBarInfo(HWND wnd, LONG idObject, SCROLLBARINFO* info) const {
    // Each of these wrappers answers FALSE, or does nothing, when its function was not found at
    // construction.
    if (!getScrollBarInfo_)
        return FALSE;
    using Fn = BOOL(WINAPI*)(HWND, LONG, SCROLLBARINFO*);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(getScrollBarInfo_))(wnd, idObject, info);
}

void TSkinData::SkinTrackMouseLeave(HWND wnd) const {
    if (!trackMouseEvent_)
        return;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = 16;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = wnd;
    using Fn = BOOL(WINAPI*)(TRACKMOUSEEVENT*);
    reinterpret_cast<Fn>(reinterpret_cast<void*>(trackMouseEvent_))(&tme);
}

BOOL TSkinData::SkinGetComboBoxInfo(HWND wnd, COMBOBOXINFO* info) const {
    if (!getComboBoxInfo_)
        return FALSE;
    using Fn = BOOL(WINAPI*)(HWND, COMBOBOXINFO*);
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(getComboBoxInfo_))(wnd, info);
}

} // namespace skin
