// The entry that Windows calls when it loads and unloads the module (in
// place of the C run-time's _DllMainCRTStartup): static initialisers on the
// first load, then the module's own DllMain for every notification.
extern "C" {

int __stdcall DllMain(void* module, unsigned long reason, void* reserved);
void VelkoraRunInitializers();

int __stdcall _DllMainCRTStartup(void* module, unsigned long reason, void* reserved) {
    if (reason == 1) VelkoraRunInitializers();  // DLL_PROCESS_ATTACH
    return DllMain(module, reason, reserved);
}

}  // extern "C"
