// Built into the programs that draw with OSMesa when they are built with the sanitizers.
// libOSMesa keeps a few hundred bytes from its first OSMesaMakeCurrent until the process ends,
// however the context is released; LeakSanitizer would end every such run with a failure, and
// report the suppression on standard error, which the tests read.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
