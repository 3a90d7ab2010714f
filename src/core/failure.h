// The allocation failure: the one exception the library throws.
#ifndef VELKORA_SRC_CORE_FAILURE_H
#define VELKORA_SRC_CORE_FAILURE_H

namespace velkora {

// The allocation failure's text, which the exception points at and the C
// interface's message for VELKORA_NO_MEMORY returns.
inline constexpr char kNoMemoryText[] = "There is no memory !!!";

// Throws a char* to kNoMemoryText, the library's single copy of the text.
// Every throw delivers the same pointer.
[[noreturn]] void ThrowNoMemory();

}  // namespace velkora

#endif  // VELKORA_SRC_CORE_FAILURE_H
