// What the processor and the operating system let the kernels use.
#ifndef VELKORA_SRC_KERNELS_CPU_FEATURES_H
#define VELKORA_SRC_KERNELS_CPU_FEATURES_H

namespace velkora {

// What a form of the kernels needs (its line of kernels/forms.def): bits
// that CPUID leaf 1 reports in ECX and leaf 7 (sub-leaf 0) in EBX, and the
// register states the operating system saves across context switches, as
// XCR0 reports them (read only where leaf 1 reports OSXSAVE). All 0: the
// form runs wherever it was compiled.
struct CpuNeeds {
    unsigned leaf1Ecx;
    unsigned leaf7Ebx;
    unsigned xcr0;
};

// True when the processor and the operating system give everything in
// needs. Off x86 only a form that needs nothing runs.
bool CpuMeets(const CpuNeeds& needs);

}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_CPU_FEATURES_H
