/*
 * Runs the skinning of a thread's windows. A single TSkinManage installs a CBT hook, and through
 * it sees windows created, destroyed and activated: it skins top-level and MDI windows as
 * TFormSkinBase objects it owns, and subclasses popup menus ("#32768") as TWinSkinPopMenu records.
 * The registered TSkinData objects decide which skin paints which window. Activate, deactivate,
 * refresh and reskin requests are stored by PostAction in a single pending slot and run later on a
 * timer by RunPendingAction. Form skins are freed when their program form goes (through
 * TFormSkinRelease), when they are purged as destroyed, or when their data is unregistered.
 */
#include "skin/win32/SkinManage.h"

#include <algorithm>

#include "skin/data/NineSlice.h"
#include "skin/data/SkinScale.h"
#include "skin/data/TextCase.h"
#include "skin/win32/FormSkin.h"
#include "skin/win32/WinSkinData.h"
#include "ui/Application.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/WindowClass.h"

namespace skin {

namespace {

// A function-local static holds the only manager; Instance() is null before CreateInstance and
// after DestroyInstance.
std::unique_ptr<TSkinManage>& TheManager() {
    static std::unique_ptr<TSkinManage> manager;
    return manager;
}

// The popup menu's frame: the outer pixels of its picture that the menu's
// own painting inside must not cover (at 96 DPI; scaled with the skin).
constexpr int kMenuRing = 3;
// WM_NCPAINT's wParam for the whole window (no update region).
constexpr WPARAM kWholeWindow = 1;

// Set once the manager has gone: the hook then only passes calls on.
bool hookDisabled = false;

std::wstring ClassOf(HWND wnd) {
    wchar_t name[256] = {};
    GetClassNameW(wnd, name, 256);
    return name;
}

} // namespace

// True only for NT with major ≥ 5 and minor ≥ 2; for example, 5.2 gives true and 5.1 gives false.
bool PopupFrameUsesWindowDC(bool nt, int major, int minor) { return nt && major >= 5 && minor >= 2; }

// ---------------------------------------------------------------------------
// Popup-menu records

TWinSkinPopMenu::TWinSkinPopMenu(TSkinManage& manager, HWND wnd, TSkinData* data)
    : manager_(manager), wnd_(wnd), data_(data) {}

TWinSkinPopMenu::~TWinSkinPopMenu() { Detach(); }

// Finds the record that the subclass helper registered for this window with this class's
// procedure.
TWinSkinPopMenu* TWinSkinPopMenu::FromWindow(HWND wnd) {
    return static_cast<TWinSkinPopMenu*>(ui::WindowSubclass::TargetOf(wnd, &ui::SubclassProc<TWinSkinPopMenu>));
}

// Calling it twice does nothing; attached_ keeps the subclass from being installed twice.
void TWinSkinPopMenu::Attach() {
    if (attached_)
        return;
    // The menu's class is a system one: wide, like every window of ours.
    subclass_.Install(wnd_, &ui::SubclassProc<TWinSkinPopMenu>, this, true);
    attached_ = true;
}

// Dropping the back buffer also frees its GDI objects, so any later paint renders the background
// again.
void TWinSkinPopMenu::Detach() {
    if (!attached_)
        return;
    subclass_.Remove();
    back_ = DibSection();
    attached_ = false;
}

LRESULT TWinSkinPopMenu::CallOwn(UINT msg, WPARAM wParam, LPARAM lParam) {
    return subclass_.CallPrevious(msg, wParam, lParam);
}

LRESULT TWinSkinPopMenu::SubclassMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return WindowProc(msg, wParam, lParam);
}

// The frame is only drawn when a skin is loaded and its menu-background object has a picture.
bool TWinSkinPopMenu::FrameWanted() const {
    return data_ && data_->SkinLoaded() && data_->Skin().MenuBackground &&
           !data_->Skin().MenuBackground->Image.Empty();
}

int TWinSkinPopMenu::Ring() const {
    return ScaleLength(kMenuRing, data_ ? data_->Dpi() : kBaseDpi);
}

// Renders the background at the window's full outer size, so the ring and the inside come from one
// picture.
void TWinSkinPopMenu::RenderBack() {
    RECT r;
    GetWindowRect(wnd_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    back_.Assign(RenderSkinObject(*data_->Skin().MenuBackground, w, h, 1));
}

// The ring of the back buffer.
void TWinSkinPopMenu::PaintRing(HDC dc) {
    // Four strips, each Ring() pixels deep: top, bottom, left and right, with the corners copied
    // twice. For a 100 × 50 menu with a ring of 3, the bottom strip covers rows 47..49.
    const int w = back_.Width(), h = back_.Height();
    const int ring = Ring();
    BitBlt(dc, 0, 0, w, ring, back_.DC(), 0, 0, SRCCOPY);
    BitBlt(dc, 0, h - ring, w, ring, back_.DC(), 0, h - ring, SRCCOPY);
    BitBlt(dc, 0, 0, ring, h, back_.DC(), 0, 0, SRCCOPY);
    BitBlt(dc, w - ring, 0, ring, h, back_.DC(), w - ring, 0, SRCCOPY);
}

LRESULT TWinSkinPopMenu::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The query is answered even while the manager is disabled, so AttachPopup and SkinForm always
    // see this window as already handled.
    if (msg == WM_SKIN_QUERY)
        return 1;
    // When disabled, the menu behaves as if unskinned, though the subclass stays in place.
    if (!manager_.Enabled())
        return CallOwn(msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        return OnDestroy(wParam, lParam);
    case WM_ERASEBKGND:
        return OnEraseBackground(wParam, lParam);
    case WM_NCPAINT:
        return OnNcPaint(wParam, lParam);
    case WM_PAINT:
        return OnPaint(wParam, lParam);
    case WM_PRINT:
        return OnPrint(reinterpret_cast<HDC>(wParam), lParam);
    default:
        return CallOwn(msg, wParam, lParam);
    }
}

LRESULT TWinSkinPopMenu::OnDestroy(WPARAM wParam, LPARAM lParam) {
    // Detaches before passing the message on, so nothing after it reaches this record; the record
    // itself is removed by the hook's HCBT_DESTROYWND.
    Detach();
    return CallOwn(WM_DESTROY, wParam, lParam);
}

// The menu erases only without a skinned background.
LRESULT TWinSkinPopMenu::OnEraseBackground(WPARAM wParam, LPARAM lParam) {
    // Outside the NT family the message is not passed on and 0 is returned.
    if (!manager_.NtFamily())
        return 0;
    // The menu's own erase runs only when the skin has no xoMenuBG option; either way 1 reports
    // the background as erased.
    if (!data_ || !data_->Options.Has(xoMenuBG))
        CallOwn(WM_ERASEBKGND, wParam, lParam);
    return 1;
}

LRESULT TWinSkinPopMenu::OnNcPaint(WPARAM wParam, LPARAM lParam) {
    // Only whole-window paints are skinned. A paint limited to an update region, or a skin without
    // a menu picture, goes to the menu's own procedure.
    if (wParam != kWholeWindow || !FrameWanted())
        return CallOwn(WM_NCPAINT, wParam, lParam);
    // Rendered again on each paint, so a menu that has changed size gets a matching picture.
    RenderBack();
    // A whole-window paint has no region to intersect.
    const ui::NonClientDC dc(wnd_);
    if (dc.get()) {
        PaintRing(dc.get());
        BitBlt(dc.get(), 0, 0, back_.Width(), back_.Height(), back_.DC(), 0, 0, SRCCOPY);
    }
    return 0;
}

// Some menus paint their own border in the client area: the ring is drawn
// again over it.
LRESULT TWinSkinPopMenu::OnPaint(WPARAM wParam, LPARAM lParam) {
    // The menu paints first, and the ring then covers any border the menu drew inside its client
    // area.
    const LRESULT result = CallOwn(WM_PAINT, wParam, lParam);
    if (FrameWanted()) {
        // Renders lazily when no WM_NCPAINT has filled the buffer yet, or after Detach has dropped
        // it.
        if (back_.Empty())
            RenderBack();
        const ui::NonClientDC dc(wnd_);
        if (dc.get())
            PaintRing(dc.get());
    }
    return result;
}

// The frame, then the menu's own items inside the ring, then the ring again.
LRESULT TWinSkinPopMenu::OnPrint(HDC dc, LPARAM lParam) {
    // WM_PRINT carries the target DC in wParam.
    const auto wParam = reinterpret_cast<WPARAM>(dc);
    if (!FrameWanted())
        return CallOwn(WM_PRINT, wParam, lParam);
    RenderBack();
    BitBlt(dc, 0, 0, back_.Width(), back_.Height(), back_.DC(), 0, 0, SRCCOPY);
    const int ring = Ring();
    // The menu's own printing is clipped to the inside of the ring, and runs in transparent
    // background mode so that its text does not paint boxes over the skin picture.
    const ui::RegionHandle inner(
        CreateRectRgn(ring, ring, back_.Width() - ring, back_.Height() - ring));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    LRESULT result;
    {
        const ui::ClipRegionScope clip(dc, inner.get());
        result = CallOwn(WM_PRINT, wParam, lParam);
    }
    SetBkMode(dc, oldMode);
    // The ring is drawn again last, covering anything the menu drew at the edge.
    PaintRing(dc);
    return result;
}

// ---------------------------------------------------------------------------
// The manager

TSkinManage* TSkinManage::Instance() { return TheManager().get(); }

// A new manager clears hookDisabled, which the previous manager's destructor set, so its hook runs
// normally.
TSkinManage* TSkinManage::CreateInstance() {
    if (!TheManager()) {
        TheManager() = std::make_unique<TSkinManage>();
        hookDisabled = false;
    }
    return TheManager().get();
}

void TSkinManage::DestroyInstance() { TheManager().reset(); }

// The timer stays off until PostAction arms it after start-up; each tick runs the pending action.
TSkinManage::TSkinManage() : timer_(std::make_unique<TTimer>(nullptr)) {
    timer_->SetEnabled(false);
    timer_->SetInterval(kActionTimerStartMs);
    timer_->OnTimer = [this](TObject*) { RunPendingAction(); };
}

namespace {

// Compares by address only, so a pointer counts as listed only while the manager still owns that
// exact object.
bool Listed(const std::vector<std::unique_ptr<TFormSkinBase>>& forms, const TFormSkinBase* form) {
    return std::any_of(forms.begin(), forms.end(),
                       [form](const auto& listed) { return listed.get() == form; });
}

// Owned by a form of the program that a skin paints: the form frees its
// components when it is destroyed, and this one tells the manager, which
// owns the skin, to free it then.
class TFormSkinRelease : public TComponent {
  public:
    // The form owns this component and destroys it along with its other components; the destructor
    // then tells the manager which skin to drop, identified by serial rather than by address.
    explicit TFormSkinRelease(TComponent* form) : TComponent(form) {}
    ~TFormSkinRelease() override {
        if (TSkinManage* manager = TSkinManage::Instance())
            manager->FormGone(serial);
    }
    std::wstring ClassName() const override { return L"TFormSkinRelease"; }
    uint64_t serial = 0;
};

// One release per form, following the form's newest skin.
void ReleaseWithForm(TComponent& form, uint64_t serial) {
    // Reuses the form's existing release and only updates its serial, so a form skinned again
    // still has exactly one release.
    for (TComponent* component : form.Components())
        if (auto* release = dynamic_cast<TFormSkinRelease*>(component)) {
            release->serial = serial;
            return;
        }
    (new TFormSkinRelease(&form))->serial = serial; // owned by the form
}

} // namespace

TSkinManage::~TSkinManage() {
    // Marked as Destroying first, so FormGone and Purge, which may run while the forms are
    // unskinned below, leave forms_ alone.
    state_ = TManagerState::Destroying;
    enabled_ = false;
    // Dropping the timer first means no pending action can run while the lists are taken apart.
    timer_.reset();
    while (!forms_.empty())
        TakeForm(forms_.size() - 1)->Unskin();
    popups_.clear();
    dataList_.clear();
    hook_.reset();
    // From here on, HookProc only passes calls on, even if one arrives while the manager is going
    // away.
    hookDisabled = true;
}

void TSkinManage::InstallHook() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // When the version query fails, the NT and version fields keep their previous values.
    if (GetVersionExW(&version)) {
#pragma GCC diagnostic pop
        nt_ = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
        major_ = static_cast<int>(version.dwMajorVersion);
        minor_ = static_cast<int>(version.dwMinorVersion);
    }
    // One CBT hook for the calling thread; calling this again only updates the version fields.
    if (!hook_)
        hook_.reset(SetWindowsHookExW(WH_CBT, &HookProc, nullptr, GetCurrentThreadId()));
}

void TSkinManage::RegisterSkinData(TSkinData* data) {
    // Registering the same data twice has no effect. The first sfMainform data registered becomes
    // the main data.
    if (std::find(dataList_.begin(), dataList_.end(), data) != dataList_.end())
        return;
    dataList_.push_back(data);
    if (!mainData_ && data->SkinFormtype == sfMainform)
        mainData_ = data;
}

void TSkinManage::UnregisterSkinData(TSkinData* data) {
    dataList_.erase(std::remove(dataList_.begin(), dataList_.end(), data), dataList_.end());
    // The main data passes to the next sfMainform in the list, in registration order, or becomes
    // null if there is none.
    if (mainData_ == data) {
        mainData_ = nullptr;
        for (TSkinData* d : dataList_)
            if (d->SkinFormtype == sfMainform) {
                mainData_ = d;
                break;
            }
    }
    // Cleared so that the timer never acts on data that is being removed.
    if (pendingData_ == data)
        pendingData_ = nullptr;
    // A form skin must not outlive the skin data it paints from.
    for (size_t i = forms_.size(); i-- > 0;) {
        // The size check guards against an Unskin that removed other form skins as well.
        if (i < forms_.size() && forms_[i]->SkinData() == data)
            TakeForm(i)->Unskin();
    }
    // Every popup record is detached, not only the ones using this data.
    for (auto& popup : popups_)
        popup->Detach();
}

// Only one action is pending at a time: a second post replaces the first and restarts the delay. A
// delay of 0 or less becomes 1 ms.
void TSkinManage::PostAction(TSkinAction action, TSkinData* data, int delayMs) {
    pendingData_ = data;
    pendingAction_ = action;
    timer_->SetInterval(static_cast<unsigned>(std::max(1, delayMs)));
    if (state_ != TManagerState::NotStarted) {
        timer_->SetEnabled(false); // restarts the delay
        timer_->SetEnabled(true);
        return;
    }
    // Before start-up no timer runs, and activate and deactivate take effect at once through
    // enabled_.
    if (action == kActionActivate)
        enabled_ = true;
    else if (action == kActionDeactivate)
        enabled_ = false;
}

LRESULT CALLBACK TSkinManage::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    TSkinManage* self = Instance();
    if (hookDisabled || !self)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    // HCBT_CREATEWND reports windows as they are created, HCBT_DESTROYWND as they are destroyed,
    // and HCBT_ACTIVATE skins the window being activated. The first activation also marks the
    // manager as started, so that later actions go through the timer.
    ui::Guarded([&] {
        const auto wnd = reinterpret_cast<HWND>(wParam);
        switch (code) {
        case HCBT_CREATEWND: {
            auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
            self->OnCreateWindow(wnd, cbt ? cbt->lpcs : nullptr);
            break;
        }
        case HCBT_DESTROYWND:
            self->OnDestroyWindow(wnd);
            break;
        case HCBT_ACTIVATE:
            if (self->state_ == TManagerState::NotStarted)
                self->state_ = TManagerState::Started;
            self->SkinForm(wnd);
            break;
        default:
            break;
        }
    });
    // The next hook is always called, whether or not the manager acted on the message.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TSkinManage::OnCreateWindow(HWND wnd, const CREATESTRUCTW* create) {
    // During HCBT_CREATEWND the create structure already holds the requested styles; without it,
    // the window's current styles are read instead.
    const LONG style = create ? create->style : GetWindowLongW(wnd, GWL_STYLE);
    const DWORD exStyle = create ? create->dwExStyle : GetWindowLongW(wnd, GWL_EXSTYLE);
    const std::wstring cls = ClassOf(wnd);
    // A size-grip scroll bar is reported to the form skin of its parent, if that parent is
    // skinned.
    if (Lower(cls) == L"scrollbar" && (style & SBS_SIZEGRIP)) {
        HWND parent = create ? create->hwndParent : GetParent(wnd);
        if (TFormSkinBase* form = FindForm(parent))
            form->SizeGripCreated(wnd);
    }
    // Top-level windows of the popup-menu class get a menu record.
    if (!(style & WS_CHILD) && cls == L"#32768")
        AttachPopup(wnd);
    // MDI children are skinned here at creation; FindForm keeps a later activation from skinning
    // them a second time.
    if (exStyle & WS_EX_MDICHILD)
        SkinForm(wnd);
}

void TSkinManage::OnDestroyWindow(HWND wnd) {
    auto it = std::find_if(popups_.begin(), popups_.end(),
                           [wnd](const auto& p) { return p->Window() == wnd; });
    if (it != popups_.end()) {
        (*it)->Detach();
        popups_.erase(it);
        if (popups_.empty()) {
            // Once the last open popup closes, a menu-bar sequence counts as over, and the kind
            // and flag go back to their defaults.
            menuKind_ = TMenuKind::Popup;
            popupFlag_ = false;
        }
    }
}

void TSkinManage::AttachPopup(HWND wnd) {
    // Skipped when disabled, or when the window already answers the skin query, meaning it is
    // subclassed already.
    if (!enabled_ || SendMessageW(wnd, WM_SKIN_QUERY, 0, 0) == 1)
        return;
    for (const auto& p : popups_)
        if (p->Window() == wnd)
            return;
    TSkinData* data = FindSkinData(wnd, L"#32768");
    if (!data || !data->SkinLoaded())
        return;
    const TSkinControlTypes& kinds = data->SkinControls;
    bool allowed = false;
    // Whether a menu may be skinned depends on the kind of menu being opened: a popup, a menu bar
    // or the system menu, each checked against its own control-type bit.
    switch (menuKind_) {
    case TMenuKind::Popup:
        allowed = kinds.Has(xcPopupMenu);
        break;
    case TMenuKind::MenuBar:
        allowed = kinds.Has(xcMainMenu) || kinds.Has(xcMenuItem);
        break;
    case TMenuKind::SystemMenu:
        allowed = kinds.Has(xcSystemMenu);
        break;
    }
    if (!allowed)
        return;
    auto record = std::make_unique<TWinSkinPopMenu>(*this, wnd, data);
    record->Attach();
    // Menus opened between BeginMenuBarPopups and EndMenuBarPopups are flagged from the start.
    if (popupFlag_)
        record->Flag = true;
    popups_.push_back(std::move(record));
}

void TSkinManage::Purge() {
    // Purged skins are not unskinned, because their windows are gone; only skins with this
    // manager's id are taken.
    if (state_ == TManagerState::Destroying)
        return;
    for (size_t i = forms_.size(); i-- > 0;) {
        if (i >= forms_.size())
            continue; // a freed form skin's window took others with it
        if (forms_[i]->Life() == flDestroyed && forms_[i]->ManagerId == id_)
            TakeForm(i);
    }
}

TWinControl* TSkinManage::FindControl(HWND wnd) const {
    // Program forms are looked up first, by handle, and then any other control through
    // ui::FindControl.
    if (Screen)
        for (TForm* form : Screen->Forms())
            if (form->HandleAllocated() && form->Handle() == wnd)
                return form;
    return ui::FindControl(wnd);
}

TSkinData* TSkinManage::FindSkinData(HWND wnd, const std::wstring& className) const {
    // Precedence: sfOnlyThisForm data whose owner form has this handle, then, for dialog classes,
    // the latest sfDialog, then the latest sfMainform, then the first data registered. For
    // example, with main A registered before dialog B, "#32770" gets B and any other class gets A.
    for (auto it = dataList_.rbegin(); it != dataList_.rend(); ++it) {
        if ((*it)->SkinFormtype != sfOnlyThisForm)
            continue;
        auto* form = dynamic_cast<TWinControl*>((*it)->Owner());
        if (form && form->HandleAllocated() && form->Handle() == wnd)
            return *it;
    }
    const std::wstring cls = Lower(className);
    if (cls == L"tmessageform" || cls == L"#32770")
        for (auto it = dataList_.rbegin(); it != dataList_.rend(); ++it)
            if ((*it)->SkinFormtype == sfDialog)
                return *it;
    for (auto it = dataList_.rbegin(); it != dataList_.rend(); ++it)
        if ((*it)->SkinFormtype == sfMainform)
            return *it;
    return dataList_.empty() ? nullptr : dataList_.front();
}

bool TSkinManage::SkinForm(HWND wnd) {
    if (!enabled_ || !IsWindow(wnd))
        return false;
    // Purged first, so that a destroyed skin still holding an old handle cannot make FindForm turn
    // the window away.
    Purge();
    if (SendMessageW(wnd, WM_SKIN_QUERY, 0, 0) == 1 || FindForm(wnd))
        return false;
    TWinControl* control = FindControl(wnd);
    const LONG style = GetWindowLongW(wnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(wnd, GWL_EXSTYLE);
    const bool mdiChild = (exStyle & WS_EX_MDICHILD) != 0;
    // Child windows are refused unless they are MDI children or sit in an MDIClient; a scan from
    // RunPendingAction skips this test.
    if (!scanning_ && (style & WS_CHILD) && !mdiChild && Lower(ClassOf(GetParent(wnd))) != L"mdiclient")
        return false;
    const std::wstring cls = ClassOf(wnd);
    const auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(wnd, GWLP_HINSTANCE));
    // Windows of other modules are skinned only when they are program controls or standard
    // dialogs.
    if (!control && module != GetModuleHandleW(nullptr) && cls != L"#32770")
        return false;
    RECT r{};
    GetWindowRect(wnd, &r);
    // A window with no area, such as 0 × 200, is refused unless it is an MDI child.
    if ((r.right - r.left) * (r.bottom - r.top) == 0 && !mdiChild)
        return false;
    if (control && control->Tag == kNeverSkinTag)
        return false;
    if (cls.find(L"TcxPopupEditPopupWindow") != std::wstring::npos ||
        cls.find(L"TTERenderWindow") != std::wstring::npos || cls == L"TApplication")
        return false;
    bool allowed = true;
    if (mainData_) {
        const std::wstring lower = Lower(cls);
        if (!mainData_->Options.Has(xoPreview) && lower.find(L"preview") != std::wstring::npos)
            allowed = false;
        if (cls == L"#32770" && (style & DS_SETFOREGROUND))
            allowed = false;
        if (lower == L"tpopupdbtreeview")
            allowed = false;
        // The main data sees the verdict reached so far before allowed is checked below.
        mainData_->FormSkinDecision(wnd, cls, allowed);
    }
    if (!allowed)
        return false;
    TSkinData* data = FindSkinData(wnd, cls);
    if (!data || !data->SkinLoaded())
        return false;
    std::unique_ptr<TFormSkinBase> made = CreateWinSkinForm();
    TFormSkinBase* form = made.get();
    form->hwnd = wnd;
    form->ManagerId = id_;
    form->Serial = ++lastSerial_;
    form->WindowClass = cls;
    // The skin is listed before InitSkin, so any SkinForm re-entered for this window during
    // initialisation finds it and stops.
    forms_.push_back(std::move(made));
    if (control) {
        ReleaseWithForm(*control, form->Serial);
        form->InitSkin(data, control);
    } else
        form->InitSkin(data);
    // Posted rather than sent, so the window handles it after the current hook call has returned.
    PostMessageW(wnd, WM_SKIN_POSTSKIN, 0, kPostSkinSignature);
    return true;
}

void TSkinManage::ForEachForm(const std::function<bool(TFormSkinBase*)>& visit) {
    // Handlers run meanwhile may add windows (and form skins) or destroy
    // them: walk a copy, and only the form skins still listed.
    const std::vector<TFormSkinBase*> walk = Forms();
    for (TFormSkinBase* form : walk)
        if (Listed(forms_, form) && !visit(form))
            return;
}

void TSkinManage::ReloadForms(TSkinData* data) {
    // The data is kept in the pending slot that the lambda compares against.
    pendingData_ = data;
    ForEachForm([this](TFormSkinBase* form) {
        if (form->SkinData() == pendingData_)
            form->ReloadSkin();
        return true;
    });
}

// Hands ownership to the caller. FreeForm and the deactivations unskin what they take; Purge and
// FormGone simply drop it.
std::unique_ptr<TFormSkinBase> TSkinManage::TakeForm(size_t index) {
    std::unique_ptr<TFormSkinBase> taken = std::move(forms_[index]);
    forms_.erase(forms_.begin() + static_cast<ptrdiff_t>(index));
    return taken;
}

void TSkinManage::FreeForm(TFormSkinBase* form) {
    for (size_t i = 0; i < forms_.size(); ++i)
        if (forms_[i].get() == form) {
            TakeForm(i)->Unskin();
            return;
        }
}

// Looked up by serial, so a newer skin at the same address is never taken by mistake. The window
// is already gone, so there is no Unskin.
void TSkinManage::FormGone(uint64_t serial) {
    if (state_ == TManagerState::Destroying)
        return;
    for (size_t i = 0; i < forms_.size(); ++i)
        if (forms_[i]->Serial == serial) {
            TakeForm(i); // the window goes with its form: nothing to put back
            return;
        }
}

TFormSkinBase* TSkinManage::FindForm(HWND wnd) const {
    for (const auto& form : forms_)
        if (form->hwnd == wnd)
            return form.get();
    return nullptr;
}

std::vector<TFormSkinBase*> TSkinManage::Forms() const {
    std::vector<TFormSkinBase*> forms;
    forms.reserve(forms_.size());
    for (const auto& form : forms_)
        forms.push_back(form.get());
    return forms;
}

void TSkinManage::StartAtOnce() {
    enabled_ = true;
    MarkStarted();
}

void TSkinManage::MarkStarted() {
    if (state_ == TManagerState::NotStarted)
        state_ = TManagerState::Started;
}

void TSkinManage::BeginMenuBarPopups() {
    menuKind_ = TMenuKind::MenuBar;
    popupFlag_ = true;
}

void TSkinManage::EndMenuBarPopups() {
    menuKind_ = TMenuKind::Popup;
    popupFlag_ = false;
}

void TSkinManage::SetMenuLoop(bool on) {
    // No change, no work. With the main data's xoMDIChildBorder option the MDI children are not
    // told.
    if (on == menuLoop_)
        return;
    menuLoop_ = on;
    if (mainData_ && mainData_->Options.Has(xoMDIChildBorder))
        return;
    ForEachForm([](TFormSkinBase* form) {
        if (form->MdiChild())
            form->MenuLoopChanged();
        return true;
    });
}

void TSkinManage::MarkAllPopups() {
    for (auto& p : popups_)
        p->Flag = true;
}

// Gives the tag to the newest popup that has none yet; popups already tagged are skipped.
void TSkinManage::TagNewestPopup(int tag) {
    for (auto it = popups_.rbegin(); it != popups_.rend(); ++it)
        if ((*it)->MenuTag == 0) {
            (*it)->MenuTag = tag;
            return;
        }
}

// The pointer stays valid only while its popup record is listed.
DibSection* TSkinManage::BackBufferByTag(int tag) {
    for (auto& p : popups_)
        if (p->MenuTag == tag)
            return &p->BackBuffer();
    return nullptr;
}

void TSkinManage::SkinVisibleForms() {
    if (!Screen)
        return;
    const std::vector<TForm*> forms = Screen->Forms();
    // Walks the screen's forms from last to first, skinning only those that are visible and
    // top-level.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TForm* form = *it;
        if (!form->HandleAllocated())
            continue;
        HWND wnd = form->Handle();
        if (IsWindowVisible(wnd) && !(GetWindowLongW(wnd, GWL_STYLE) & WS_CHILD))
            SkinForm(wnd);
    }
}

void TSkinManage::RemoveAllForms() {
    while (!forms_.empty())
        TakeForm(0)->Unskin();
}

void TSkinManage::RunPendingAction() {
    // The timer is stopped first, so each post runs only once.
    timer_->SetEnabled(false);
    TSkinData* data = pendingData_;
    if (!data)
        return;
    const TSkinAction action = pendingAction_;
    // Data shared by all forms acts on every window; sfOnlyThisForm data acts only on its owner
    // form.
    if (data->SkinFormtype != sfOnlyThisForm) {
        switch (action) {
        case kActionActivate:
            enabled_ = true;
            // scanning_ lets SkinForm accept windows it would otherwise refuse as children.
            scanning_ = true;
            Purge();
            SkinVisibleForms();
            scanning_ = false;
            break;
        case kActionDeactivate:
            enabled_ = false;
            Purge();
            RemoveAllForms();
            break;
        case kActionRefresh: {
            // Two passes: every form skin of this data is reloaded and reapplied before any is
            // repainted.
            Purge();
            ForEachForm([data](TFormSkinBase* form) {
                if (form->SkinData() == data) {
                    form->ReloadSkin();
                    form->Reapply();
                }
                return true;
            });
            ForEachForm([data](TFormSkinBase* form) {
                if (form->SkinData() == data)
                    form->Repaint();
                return true;
            });
            break;
        }
        case kActionFreeDestroyed:
            Purge();
            break;
        case kActionReskinWindow: {
            // The reskin ends early: the pending slot is not cleared and OnSkinChanged is not
            // called.
            TFormSkinBase* form = FindForm(reskinWindow_);
            if (!form)
                return;
            form->Unskin();
            // Marked destroyed so that Purge frees it; SkinForm can then make a fresh skin for the
            // same window.
            form->SetLife(flDestroyed);
            Purge();
            SkinForm(reskinWindow_);
            return;
        }
        default:
            break;
        }
    } else {
        auto* owner = dynamic_cast<TForm*>(data->Owner());
        switch (action) {
        case kActionActivate:
            enabled_ = true;
            scanning_ = true;
            if (owner && owner->HandleAllocated() && IsWindowVisible(owner->Handle()) &&
                !(GetWindowLongW(owner->Handle(), GWL_STYLE) & WS_CHILD))
                SkinForm(owner->Handle());
            scanning_ = false;
            break;
        case kActionDeactivate: {
            enabled_ = false;
            Purge();
            // Only the newest form skin using this data is removed.
            for (size_t i = forms_.size(); i-- > 0;)
                if (forms_[i]->SkinData() == data) {
                    TakeForm(i)->Unskin();
                    break;
                }
            break;
        }
        case kActionRefresh:
            Purge();
            ForEachForm([data](TFormSkinBase* form) {
                if (form->SkinData() != data)
                    return true;
                form->ReloadSkin();
                form->Reapply();
                form->Repaint();
                // Returning false stops at the first form skin of this data.
                return false;
            });
            break;
        case kActionFreeDestroyed:
            Purge();
            break;
        default:
            break;
        }
    }
    // Cleared first: the handler may post the next action.
    pendingData_ = nullptr;
    // The notification runs after the slot is cleared, so a handler that posts a new action is not
    // wiped out.
    if (data->OnSkinChanged)
        data->OnSkinChanged(data);
}

} // namespace skin
