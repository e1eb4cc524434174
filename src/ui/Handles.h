// Move-only owners of Win32 handles: one owner, released in one place.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <utility>

#include "platform/Handles.h"

namespace ui {

using platform::FileHandle;
using platform::FindHandle;
using platform::KernelHandle;
using platform::LongPath;
using platform::UniqueHandle;

template <typename T> struct GdiObjectTraits {
    using handle_type = T;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { DeleteObject(h); }
};
struct IconTraits {
    using handle_type = HICON;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { DestroyIcon(h); }
};
struct HookTraits {
    using handle_type = HHOOK;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { UnhookWindowsHookEx(h); }
};
struct MenuTraits {
    using handle_type = HMENU;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { DestroyMenu(h); }
};
struct ImageListTraits {
    using handle_type = HIMAGELIST;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { ImageList_Destroy(h); }
};

using FontHandle = UniqueHandle<GdiObjectTraits<HFONT>>;
using BitmapHandle = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using BrushHandle = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using PenHandle = UniqueHandle<GdiObjectTraits<HPEN>>;
using RegionHandle = UniqueHandle<GdiObjectTraits<HRGN>>;
using IconHandle = UniqueHandle<IconTraits>;
using MenuHandle = UniqueHandle<MenuTraits>;
using HookHandle = UniqueHandle<HookTraits>;
using ImageListHandle = UniqueHandle<ImageListTraits>;

// A memory device context compatible with another one.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatible) : dc_(CreateCompatibleDC(compatible)) {}
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    ~MemoryDC() {
        if (dc_)
            DeleteDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// GetDC/ReleaseDC pair.
class WindowDC {
public:
    explicit WindowDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_)
            ReleaseDC(wnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

// BeginPaint/EndPaint pair.
class PaintDC {
public:
    explicit PaintDC(HWND wnd) : wnd_(wnd), dc_(BeginPaint(wnd, &ps_)) {}
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC() { EndPaint(wnd_, &ps_); }
    HDC get() const { return dc_; }
    const PAINTSTRUCT& info() const { return ps_; }

private:
    HWND wnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// A context for the whole window, non-client area included: GetWindowDC, or
// GetDCEx when flags are given. Released with ReleaseDC either way.
class NonClientDC {
public:
    explicit NonClientDC(HWND wnd) : wnd_(wnd), dc_(GetWindowDC(wnd)) {}
    NonClientDC(HWND wnd, HRGN clip, DWORD flags) : wnd_(wnd), dc_(GetDCEx(wnd, clip, flags)) {}
    NonClientDC(const NonClientDC&) = delete;
    NonClientDC& operator=(const NonClientDC&) = delete;
    ~NonClientDC() {
        if (dc_)
            ReleaseDC(wnd_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

// SaveDC/RestoreDC pair on a borrowed context.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : dc_(dc), id_(SaveDC(dc)) {}
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;
    ~SavedDC() {
        if (id_)
            RestoreDC(dc_, id_);
    }

private:
    HDC dc_;
    int id_;
};

// Selects a clip region for the scope and removes it afterwards; the region
// is copied by SelectClipRgn, so the caller keeps ownership of its own.
class ClipRegionScope {
public:
    ClipRegionScope(HDC dc, HRGN region) : dc_(dc) { SelectClipRgn(dc, region); }
    ClipRegionScope(const ClipRegionScope&) = delete;
    ClipRegionScope& operator=(const ClipRegionScope&) = delete;
    ~ClipRegionScope() { SelectClipRgn(dc_, nullptr); }

private:
    HDC dc_;
};

// Selects an object into a DC for the scope; the DC and object are borrowed.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;
    ~SelectObjectScope() { SelectObject(dc_, old_); }

private:
    HDC dc_;
    HGDIOBJ old_;
};

} // namespace ui
