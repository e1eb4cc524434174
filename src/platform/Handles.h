// Move-only owners of Win32 kernel handles, shared by the digest engine and
// the framework: one owner, released in one place.
#pragma once

#include <windows.h>

#include <string>
#include <utility>

namespace platform {

template <typename Traits> class UniqueHandle {
public:
    using handle_type = typename Traits::handle_type;
    UniqueHandle() = default;
    explicit UniqueHandle(handle_type h) : h_(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o)
            reset(std::exchange(o.h_, Traits::invalid()));
        return *this;
    }
    ~UniqueHandle() { reset(); }

    handle_type get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::invalid(); }
    handle_type release() { return std::exchange(h_, Traits::invalid()); }
    void reset(handle_type h = Traits::invalid()) {
        if (h_ != Traits::invalid())
            Traits::close(h_);
        h_ = h;
    }

private:
    handle_type h_ = Traits::invalid();
};

struct FileHandleTraits {
    using handle_type = HANDLE;
    static handle_type invalid() { return INVALID_HANDLE_VALUE; }
    static void close(handle_type h) { CloseHandle(h); }
};
struct KernelHandleTraits {
    using handle_type = HANDLE;
    static handle_type invalid() { return nullptr; }
    static void close(handle_type h) { CloseHandle(h); }
};
struct FindHandleTraits {
    using handle_type = HANDLE;
    static handle_type invalid() { return INVALID_HANDLE_VALUE; }
    static void close(handle_type h) { FindClose(h); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;     // CreateFile
using KernelHandle = UniqueHandle<KernelHandleTraits>; // threads, events, mappings
using FindHandle = UniqueHandle<FindHandleTraits>;

// Whether a part of the path is "." or "..".
inline bool HasDotParts(const std::wstring& path) {
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\' || path[i] == L'/') {
            const size_t n = i - start;
            if ((n == 1 || n == 2) && path.compare(start, n, L"..", n) == 0)
                return true;
            start = i + 1;
        }
    }
    return false;
}

// A path the wide file functions accept at any length: absolute paths longer
// than MAX_PATH get the \\?\ (or \\?\UNC\) prefix.
inline std::wstring LongPath(const std::wstring& path) {
    if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    // Behind the prefix nothing is resolved: "." and ".." would be taken as
    // names. The system makes the name full first, at any length.
    if (HasDotParts(path)) {
        const DWORD need = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        std::wstring full(need, L'\0');
        const DWORD got = need ? GetFullPathNameW(path.c_str(), need, full.data(), nullptr) : 0;
        if (got > 0 && got < need) {
            full.resize(got);
            if (!HasDotParts(full))
                return LongPath(full);
        }
    }
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    if (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) {
        std::wstring p = path;
        for (auto& c : p)
            if (c == L'/')
                c = L'\\';
        return L"\\\\?\\" + p;
    }
    return path;
}

} // namespace platform
