/*
 * Helpers for the skin tests that drive real windows: pumping messages until a condition holds or
 * time runs out, capturing the screen over a window, finding caption buttons and the screen points
 * that hit them, building skin data from the program's resource, and repacking the stored skin
 * archive with edited .ini lines. CaptionMismatches builds on CaptureWindow, and
 * SkinWithDescription builds on StoredSkinImage. BitBltCounter swaps the program's import-table
 * entry for gdi32's BitBlt for a function that records rectangles drawn into one window and then
 * calls the saved original. The recorded list and the watched window are file-level state, so
 * constructing a second counter clears the list and retargets it.
 */
#include "SkinTestUtil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "WinTestSupport.h"
#include "skin/SkinStreamResource.h"
#include "skin/data/SkinArchiveWriter.h"
#include "skin/data/NineSlice.h"
#include "skin/data/SkinReader.h"
#include "skin/paint/WinSkinForm.h"

namespace skintest {

// Returns -1 when the window has no form skin, and otherwise the number of compared pixels whose
// on-screen colour differs from the expected caption.
int CaptionMismatches(HWND wnd, const skin::TDataSkinBorder& top, int frame) {
    using namespace skin;
    TWinSkinForm* form = TWinSkinForm::FromWindow(wnd);
    if (!form)
        return -1;
    const Bitmap shot = CaptureWindow(wnd);
    // Each frame is the image height divided by the frame count, so a 90-pixel image with 3 frames
    // gives 30-pixel rows, and `frame` picks one of them; the slice is rendered as wide as the
    // capture.
    const Bitmap want = RenderNineSlice(
        shot.Width(), top.Image.Height() / top.FrameCount(), top.Image,
        {top.LeftWidth, top.TopHeight, top.RightWidth, top.BottomHeight}, true, top.Tile != 1,
        top.FrameCount(), frame);
    // The title text and the visible buttons are drawn over the caption, so their rectangles are
    // left out of the comparison.
    std::vector<RECT> skip{form->TitleTextRect()};
    for (const auto& b : form->Buttons())
        if (b->Visible)
            skip.push_back(b->Rect);
    int wrong = 0;
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x) {
            const POINT p{x, y};
            // Pixels that the rendering leaves in the key colour are not compared, whatever the
            // screen shows there.
            if (want.Pixel(x, y) == kKeyColour)
                continue;
            bool skipped = false;
            for (const RECT& r : skip)
                skipped |= PtInRect(&r, p) != FALSE;
            // Both bitmaps start at the window's top-left corner, so only the top rows of the
            // shot, as many as one frame, are compared.
            if (!skipped && shot.Pixel(x, y) != want.Pixel(x, y))
                ++wrong;
        }
    return wrong;
}

// The tick difference is unsigned, so it stays right when GetTickCount wraps; `done` is checked
// before the timeout, so it gets at least one check even when `ms` is 0.
bool WaitFor(const std::function<bool()>& done, int ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        testsupport::PumpMessages();
        if (done())
            return true;
        if (GetTickCount() - start > static_cast<DWORD>(ms))
            return false;
        Sleep(5);
    }
}

// The condition never holds, so this always runs until the timeout.
void PumpFor(int ms) {
    WaitFor([] { return false; }, ms);
}

// Reads the screen pixels under the window rectangle, so anything covering the window is captured
// too.
skin::Bitmap CaptureWindow(HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    HDC screen = GetDC(nullptr);
    skin::Bitmap shot = skin::ReadPixels(screen, r);
    ReleaseDC(nullptr, screen);
    // When QUILL_DUMP is set, each capture is also written as a binary PPM named after that prefix
    // and a counter that keeps growing across calls, e.g. prefix "c" gives c0.ppm, c1.ppm.
    if (const char* dump = getenv("QUILL_DUMP")) {
        static int n = 0;
        FILE* f = fopen((std::string(dump) + std::to_string(n++) + ".ppm").c_str(), "wb");
        if (f) {
            fprintf(f, "P6 %d %d 255\n", shot.Width(), shot.Height());
            for (skin::Colour c : shot.Pixels()) {
                const unsigned char px[3] = {static_cast<unsigned char>(skin::RedOf(c)),
                                             static_cast<unsigned char>(skin::GreenOf(c)),
                                             static_cast<unsigned char>(skin::BlueOf(c))};
                fwrite(px, 1, 3, f);
            }
            fclose(f);
        }
    }
    return shot;
}

// The pointer stays owned by the form's button list; nullptr is returned when there is no form
// skin or no visible button has that action.
skin::TWinSysButton* ButtonWithAction(HWND wnd, int action) {
    if (skin::TWinSkinForm* form = skin::TWinSkinForm::FromWindow(wnd))
        for (const auto& b : form->Buttons())
            if (b->Visible && b->Object().Action == action)
                return b.get();
    return nullptr;
}

// Adds the rectangle's centre to the window's screen origin, e.g. a window at (100,50) and rect
// (10,4,30,24) give (120,64).
LPARAM ScreenPointOf(HWND wnd, const RECT& r) {
    RECT wr;
    GetWindowRect(wnd, &wr);
    return MAKELPARAM(wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2);
}

// True only when the window answers this message with 1.
bool Skinned(HWND wnd) {
    return SendMessageW(wnd, 0x3523, 0, 0) == 1;
}

// Fields are set after SetActive and before ReadSkinStream, which reads `stream` into a component
// already holding them.
skin::TSkinData* MakeSkinData(TComponent* owner, skin::TSkinFormType type,
                              const std::vector<uint8_t>& stream) {
    auto* data = new skin::TSkinData(owner);
    data->SetActive(true);
    data->SkinControls = skin::StoredSkinControls();
    data->Options = skin::StoredOptions();
    data->Skin3rd = skin::StoredSkin3rd();
    data->SkinFormtype = type;
    data->ReadSkinStream(stream);
    return data;
}

// Drops the first four bytes of the resource stream; a stream shorter than that gives an empty
// vector.
std::vector<uint8_t> StoredSkinImage() {
    std::vector<uint8_t> property = skin::SkinStreamFromResource();
    if (property.size() < 4)
        return {};
    return std::vector<uint8_t>(property.begin() + 4, property.end());
}

// Every archive member is extracted and repacked in reader order, and only members whose name
// contains ".ini" are edited; an image that cannot be opened gives an empty vector.
std::vector<uint8_t>
SkinWithDescription(const std::vector<std::pair<std::string, std::string>>& keys) {
    skin::TSkinReader reader;
    const std::vector<uint8_t> image = StoredSkinImage();
    if (!reader.Open(image))
        return {};
    std::vector<skin::ArchiveMember> members;
    for (const std::string& name : reader.Names()) {
        skin::ArchiveMember m;
        m.name = name;
        reader.ExtractFile(name, m.bytes);
        if (name.find(".ini") != std::string::npos) {
            std::string text(m.bytes.begin(), m.bytes.end());
            for (const auto& [key, value] : keys) {
                // A key only matches at the start of a line after a newline, so a key on the
                // text's first line is not replaced, and only its first occurrence is.
                const std::string prefix = "\n" + key + "=";
                size_t at = text.find(prefix);
                if (at == std::string::npos)
                    continue;
                // When the line is the last one, `end` is npos and the replacement runs to the end
                // of the text.
                size_t end = text.find_first_of("\r\n", at + prefix.size());
                // Replaces just the value, keeping the line ending, e.g. "\nTitle=Old\r\n" with
                // {"Title","New"} becomes "\nTitle=New\r\n".
                text.replace(at + prefix.size(), end - at - prefix.size(), value);
            }
            m.bytes.assign(text.begin(), text.end());
        }
        members.push_back(std::move(m));
    }
    return skin::PackSkin(members);
}

std::wstring WriteTempFile(const std::wstring& name, const std::vector<uint8_t>& bytes) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring path = std::wstring(dir) + name;
    // CREATE_ALWAYS truncates an existing file, so an empty `bytes` leaves an empty file at the
    // returned path.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    if (!bytes.empty())
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
    return path;
}

// ---------------------------------------------------------------------------
// BitBlt through the program's import table

namespace {

using BitBltFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, DWORD);
// The gdi32 BitBlt read from the import slot the first time it is patched; CountingBitBlt forwards
// every call to it.
BitBltFn realBitBlt = nullptr;
HWND countedWindow = nullptr;
std::vector<RECT> calls;

// Records only calls whose destination DC belongs to the watched window, as destination
// rectangles, e.g. x=5,y=2,w=10,h=4 gives {5,2,15,6}.
BOOL WINAPI CountingBitBlt(HDC dc, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    if (countedWindow && WindowFromDC(dc) == countedWindow)
        calls.push_back(RECT{x, y, x + w, y + h});
    return realBitBlt(dc, x, y, w, h, src, sx, sy, rop);
}

// The import slot of gdi32's BitBlt in this program.
void** BitBltSlot() {
    // Walks the main module's import descriptors in memory, which holds only calls made through
    // this program's import table.
    auto* base = reinterpret_cast<uint8_t*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
    for (; imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<char*>(base + imp->Name), "gdi32.dll") != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        // The name table and the slot table run in step, so the slot at the same index as the
        // "BitBlt" name is the one to patch; entries imported by ordinal have no name and are
        // skipped.
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(byName->Name), "BitBlt") == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

// Does nothing when no slot is found, so the counter then records nothing.
void Patch(void* fn) {
    void** slot = BitBltSlot();
    if (!slot)
        return;
    DWORD old;
    // The slot is made writable for the write and then given its old protection back.
    VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old);
    // Only the first patch saves the original, so a later patch with CountingBitBlt cannot
    // overwrite it with itself.
    if (!realBitBlt)
        realBitBlt = reinterpret_cast<BitBltFn>(*slot);
    *slot = fn;
    VirtualProtect(slot, sizeof(void*), old, &old);
}

} // namespace

// Clears what an earlier counter recorded before recording starts.
BitBltCounter::BitBltCounter(HWND wnd) : wnd_(wnd) {
    calls.clear();
    countedWindow = wnd;
    Patch(reinterpret_cast<void*>(&CountingBitBlt));
}

// Stops recording first, then restores the saved original, which is only known if a patch ever
// succeeded.
BitBltCounter::~BitBltCounter() {
    countedWindow = nullptr;
    if (realBitBlt)
        Patch(reinterpret_cast<void*>(realBitBlt));
}

// Returns a copy, so later drawing does not change a list already taken.
std::vector<RECT> BitBltCounter::Calls() const {
    return calls;
}

} // namespace skintest
