// The entry of a console program (in place of the C run-time's
// mainCRTStartup): static initialisers, the command line as msvcrt.dll
// splits it, main, and the exit through msvcrt.dll so that its streams are
// flushed.
#pragma clang diagnostic ignored "-Wmain"  // main is called from here
extern "C" {

int main(int argc, char** argv);
void VelkoraRunInitializers();

struct StartupInfo {
    int newMode;
};
__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** environment,
                                                int expandWildcards, StartupInfo* info);
__declspec(dllimport) void __cdecl exit(int status);

int mainCRTStartup() {
    VelkoraRunInitializers();
    int argc = 0;
    char** argv = nullptr;
    char** environment = nullptr;
    StartupInfo info{0};
    if (__getmainargs(&argc, &argv, &environment, 0, &info) != 0) exit(255);
    exit(main(argc, argv));
    return 0;
}

}  // extern "C"
