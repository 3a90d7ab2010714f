#include "matrix/failure.h"

namespace velkora {

namespace {
const char kNoMemory[] = "There is no memory !!!";
}  // namespace

void ThrowNoMemory() {
    // Callers catch char* (as the interface has always thrown) or const char*;
    // the text itself stays in read-only storage.
    throw const_cast<char*>(kNoMemory);
}

}  // namespace velkora
