#include "core/failure.h"

namespace velkora {

void ThrowNoMemory() {
    // The interface's exception is a char*, which callers catch as char* or
    // const char*; nothing writes through it, so the text stays in read-only
    // storage.
    throw const_cast<char*>(kNoMemoryText);
}

}  // namespace velkora
