// The allocation failure: the one exception the library throws.
#ifndef VELKORA_SRC_CORE_FAILURE_H
#define VELKORA_SRC_CORE_FAILURE_H

namespace velkora {

// Throws a char* to the library's single static copy of
// "There is no memory !!!". Every throw delivers the same pointer.
[[noreturn]] void ThrowNoMemory();

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_FAILURE_H
