#include "MisalignedCall.h"

// cdecl: CallWithStackOffset(function, argument, offset). The frame pointer
// keeps the way back; the stack is aligned down to 16, then lowered so that
// after the argument is pushed it lies `offset` bytes below a boundary.
asm(R"(
    .text
    .globl _CallWithStackOffset
    .def _CallWithStackOffset; .scl 2; .type 32; .endef
_CallWithStackOffset:
    pushl %ebp
    movl %esp, %ebp
    movl 8(%ebp), %eax
    movl 12(%ebp), %ecx
    movl 16(%ebp), %edx
    andl $15, %edx
    andl $-16, %esp
    subl $28, %esp
    subl %edx, %esp
    pushl %ecx
    call *%eax
    movl %ebp, %esp
    popl %ebp
    ret
)");

// ProbeStackAtCall(unsigned* out): stores the stack pointer as it was at the
// call instruction, so a test can see what the helper above hands over.
asm(R"(
    .text
    .globl _ProbeStackAtCall
    .def _ProbeStackAtCall; .scl 2; .type 32; .endef
_ProbeStackAtCall:
    movl 4(%esp), %eax
    leal 4(%esp), %ecx
    movl %ecx, (%eax)
    ret
)");
