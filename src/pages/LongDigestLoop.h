// The window's thread during a long digest: a message loop that keeps the
// window alive (it repaints and can be moved) until the worker is done,
// refusing input that could start another action. One runs at a time.
#pragma once

#include <windows.h>

#include <optional>

class LongDigestLoop {
  public:
    // Takes the one place; Running() is true until the loop is destroyed.
    LongDigestLoop();
    ~LongDigestLoop();
    LongDigestLoop(const LongDigestLoop&) = delete;
    LongDigestLoop& operator=(const LongDigestLoop&) = delete;

    // True while a loop exists on any thread of the program.
    static bool Running();

    // How the loop ended: finished, or cancelled by Escape or by the program
    // closing (then the quit message's code, for posting it again once the
    // worker has stopped).
    struct End {
        bool cancelled = false;
        std::optional<WPARAM> quitCode;
    };
    // Dispatches the thread's messages until `finished` is signalled or the
    // user cancels.
    End RunUntil(HANDLE finished);

  private:
    static const LongDigestLoop* current_;
};
