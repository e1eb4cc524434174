// TSkinManage: the one process-wide object that decides which windows get
// skinned. A CBT hook on the user-interface thread sees every window as it
// is created, activated and destroyed; windows that pass the rules get a
// form skin, popup menus a skinned frame. Changes of skin state run from a
// timer, after the message that asked for them.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/data/Bitmap.h"
#include "skin/win32/DibBridge.h"
#include "ui/Handles.h"
#include "ui/PrivateMessages.h"
#include "ui/WindowSubclass.h"

class TTimer;
class TWinControl;

namespace skin {

class TSkinData;
class TFormSkinBase;
class TSkinManage;

// What the manager's timer carries out (the numbers are the actions' codes).
enum TSkinAction : int {
    kActionNone = 0,
    kActionActivate = 1,
    kActionDeactivate = 2,
    kActionRefresh = 3,
    kActionFreeDestroyed = 6,
    kActionReskinWindow = 7,
};

// How far the manager is. Until the first window activation (or the first
// turning on of Active) actions only switch Enabled, so the windows of a
// starting program are skinned one by one as they are activated; from then
// on actions go through the timer. While it is being destroyed, purging and
// removing leave the lists alone.
enum class TManagerState { NotStarted, Started, Destroying };

// What kind of menu the next popup-menu window belongs to.
enum class TMenuKind { Popup, MenuBar, SystemMenu };

// The manager's timer as it is made, and the delay of the actions that the
// skin component posts.
inline constexpr unsigned kActionTimerStartMs = 100;
inline constexpr int kActionDelayMs = 250;
// A form of the program with this Tag is never skinned (whatever the skin
// component's DisableTag says).
inline constexpr int kNeverSkinTag = 99;

// One subclassed popup-menu window ("#32768").
class TWinSkinPopMenu : private ui::SubclassTarget {
public:
    TWinSkinPopMenu(TSkinManage& manager, HWND wnd, TSkinData* data);
    ~TWinSkinPopMenu();
    TWinSkinPopMenu(const TWinSkinPopMenu&) = delete;
    TWinSkinPopMenu& operator=(const TWinSkinPopMenu&) = delete;

    void Attach();
    void Detach();
    HWND Window() const { return wnd_; }
    int MenuTag = 0;
    bool Flag = false;
    DibSection& BackBuffer() { return back_; }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The record whose procedure the window has, or none.
    static TWinSkinPopMenu* FromWindow(HWND wnd);

private:
    LRESULT SubclassMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool FrameWanted() const;
    void RenderBack();
    void PaintRing(HDC dc);
    int Ring() const;
    LRESULT CallOwn(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrint(HDC dc, LPARAM lParam);

    TSkinManage& manager_;
    HWND wnd_;
    TSkinData* data_;
    ui::WindowSubclass subclass_;
    bool attached_ = false;
    DibSection back_;
};

class TSkinManage {
public:
    // The program's manager, or nullptr before the first skin data loads.
    static TSkinManage* Instance();
    static TSkinManage* CreateInstance();
    // At program end (and between tests): detaches everything, removes the hook.
    static void DestroyInstance();

    TSkinManage();
    ~TSkinManage();
    TSkinManage(const TSkinManage&) = delete;
    TSkinManage& operator=(const TSkinManage&) = delete;

    void InstallHook();
    bool HookInstalled() const { return static_cast<bool>(hook_); }
    void RegisterSkinData(TSkinData* data);
    void UnregisterSkinData(TSkinData* data);
    TSkinData* MainData() const { return mainData_; }
    const std::vector<TSkinData*>& SkinDataList() const { return dataList_; }

    // `data` asks for `action`, carried out by the timer after `delayMs`
    // (before the start, activation and deactivation only switch skinning).
    void PostAction(TSkinAction action, TSkinData* data, int delayMs);
    bool SkinForm(HWND wnd);
    // The skin of `data` changed: its form skins re-read it now.
    void ReloadForms(TSkinData* data);
    // Unskins the window of this form skin and frees the skin.
    void FreeForm(TFormSkinBase* form);
    // The program's form that the skin of this serial painted is being
    // destroyed: the skin goes with it (nothing when it went before).
    void FormGone(uint64_t serial);
    TFormSkinBase* FindForm(HWND wnd) const;
    std::vector<TFormSkinBase*> Forms() const;
    void SetMenuLoop(bool on);
    bool MenuLoop() const { return menuLoop_; }
    TWinControl* FindControl(HWND wnd) const;
    TSkinData* FindSkinData(HWND wnd, const std::wstring& className) const;

    // Popup records, for the menu bar.
    void MarkAllPopups();
    void TagNewestPopup(int tag);
    DibSection* BackBufferByTag(int tag);
    size_t PopupCount() const { return popups_.size(); }

    // Carries out the pending action now (the timer's work).
    void RunPendingAction();

    // Whether windows are skinned now; switched by the actions, or at
    // once for tests and a skin component of a single form.
    bool Enabled() const { return enabled_; }
    void SwitchSkinning(bool on) { enabled_ = on; }
    // A skin component of a single form starts skinning at once.
    void StartAtOnce();
    // The first window was activated or skinned: actions go through the
    // timer from now on.
    void MarkStarted();
    bool Started() const { return state_ == TManagerState::Started; }
    // During the activation's walk over the visible forms; a form skin
    // ends it when it performs its skinning.
    bool Scanning() const { return scanning_; }
    void EndScanning() { scanning_ = false; }
    // The menu bar opens its popup menus between these two: they get the
    // menu bar's skin kind and are marked.
    void BeginMenuBarPopups();
    void EndMenuBarPopups();
    // The window's popup about to open is of this kind.
    void NextPopupsAre(TMenuKind kind) { menuKind_ = kind; }
    // The MDI client of the program, if one was recorded.
    HWND MdiClient() const { return mdiClient_; }

    // System version as the frame rules need it.
    bool NtFamily() const { return nt_; }
    int MajorVersion() const { return major_; }
    int MinorVersion() const { return minor_; }

private:
    friend class TWinSkinPopMenu;
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    void OnCreateWindow(HWND wnd, const CREATESTRUCTW* create);
    void OnDestroyWindow(HWND wnd);
    void AttachPopup(HWND wnd);
    void Purge();
    void SkinVisibleForms();
    void RemoveAllForms();
    // Visits the form skins listed now that are still listed when their
    // turn comes; `visit` answers false to stop.
    void ForEachForm(const std::function<bool(TFormSkinBase*)>& visit);

    bool enabled_ = false;
    bool scanning_ = false;
    TManagerState state_ = TManagerState::NotStarted;
    TMenuKind menuKind_ = TMenuKind::Popup;
    bool popupFlag_ = false;
    TSkinAction pendingAction_ = kActionNone;
    TSkinData* pendingData_ = nullptr;
    HWND reskinWindow_ = nullptr;
    HWND mdiClient_ = nullptr;
    int id_ = 0;
    ui::HookHandle hook_;
    std::unique_ptr<TTimer> timer_;
    // Takes the form skin at `index` out of the list; it is freed when the
    // result goes, so that what its end does meets a consistent list.
    std::unique_ptr<TFormSkinBase> TakeForm(size_t index);
    std::vector<std::unique_ptr<TFormSkinBase>> forms_;
    uint64_t lastSerial_ = 0;
    std::vector<std::unique_ptr<TWinSkinPopMenu>> popups_;
    std::vector<TSkinData*> dataList_;
    TSkinData* mainData_ = nullptr;
    bool menuLoop_ = false;
    bool nt_ = true;
    int major_ = 6, minor_ = 1;
};

// A popup frame is drawn through GetWindowDC on 5.2 and 6.2, GetDCEx otherwise.
bool PopupFrameUsesWindowDC(bool nt, int major, int minor);

} // namespace skin
