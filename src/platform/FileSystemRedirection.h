// A 32-bit program on 64-bit Windows is silently given SysWOW64's file when
// it names one in System32. The program digests what the user named, so
// around opening and listing such names it turns that redirection off for
// its own thread, and back on at once: libraries, which are loaded with it
// on, keep loading as they always did.
#pragma once

namespace platform {

// While it lives, this thread's file names are not redirected. On a
// Windows without redirection (32-bit, or a 64-bit program) it does nothing.
// Nothing that may load a library may run under it.
class FileSystemRedirectionOff {
  public:
    FileSystemRedirectionOff();
    ~FileSystemRedirectionOff();
    FileSystemRedirectionOff(const FileSystemRedirectionOff&) = delete;
    FileSystemRedirectionOff& operator=(const FileSystemRedirectionOff&) = delete;

  private:
    void* previous_ = nullptr;
    bool off_ = false;
};

// Whether this program runs under WOW64, where System32 is redirected.
bool FileSystemRedirected();

} // namespace platform
