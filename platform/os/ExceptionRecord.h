// The exception record and processor context of the exception report, in the form of the
// system's 32-bit x86 records (register slots widened to 64 bits).
#pragma once

#include <cstdint>

namespace os {

// The code with which the program's own exceptions are reported.
constexpr uint32_t ToolkitExceptionCode = 0x0EEDFADE;

struct ExceptionRecord {
    uint32_t Code = 0;
    uint32_t Flags = 0;
    uint64_t NestedRecord = 0;
    uint64_t Address = 0;
    uint32_t NumberParameters = 0;  // at most 15
    uint64_t Parameters[15] = {};
};

struct ProcessorContext {
    uint64_t Eax = 0, Ebx = 0, Ecx = 0, Edx = 0;
    uint64_t Edi = 0, Esi = 0, Ebp = 0, Eip = 0;
    uint64_t SegDs = 0, SegEs = 0, SegFs = 0, SegGs = 0;
    uint64_t Esp = 0, EFlags = 0, SegCs = 0, SegSs = 0;
};

}  // namespace os
