// What the processor and the operating system let the kernels use.
#ifndef VELKORA_SRC_KERNELS_CPU_FEATURES_H
#define VELKORA_SRC_KERNELS_CPU_FEATURES_H

namespace velkora {

// True when the processor has AVX2 and the operating system saves the YMM
// registers across context switches (XCR0 bits 1 and 2), so that 256-bit
// code may run. Always false off x86.
bool CpuHasAvx2();

}  // namespace velkora

#endif  // VELKORA_SRC_KERNELS_CPU_FEATURES_H
