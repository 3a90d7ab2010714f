// Entry of the Windows module. The run-time support starts and stops itself
// around this function; the library has nothing of its own to set up, so every
// notification is answered with success.
#if defined(_WIN32)
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
