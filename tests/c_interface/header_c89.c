/* velkora_c.h compiles as C89 with every warning as an error: the header
   serves C compilers of any age. */
#include "velkora_c.h"

int velkora_header_is_c89(void) { return VELKORA_OK; }
