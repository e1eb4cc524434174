// Calls a function with the stack pointer a given number of bytes below a
// 16-byte boundary at the call, as Windows' own code may call a callback:
// it keeps only the 4-byte alignment of its ABI.
#pragma once

#include <exception>
#include <utility>

extern "C" void __cdecl CallWithStackOffset(void (*function)(void*), void* argument,
                                            unsigned offset);
// Stores through its argument the stack pointer at its call.
extern "C" void __cdecl ProbeStackAtCall(void* stackPointer);

// Runs body with esp % 16 == (16 - offset) % 16 at the call. Nothing may
// unwind through the assembly frame, so an exception is caught on the far
// side and thrown again here.
template <typename Body> void RunWithStackOffset(unsigned offset, Body&& body) {
    struct Call {
        Body& body;
        std::exception_ptr error;
    } call{body, nullptr};
    CallWithStackOffset(
        [](void* p) {
            Call& c = *static_cast<Call*>(p);
            try {
                c.body();
            } catch (...) {
                c.error = std::current_exception();
            }
        },
        &call, offset);
    if (call.error)
        std::rethrow_exception(call.error);
}
