// Options the sanitizer run-times read before those in ASAN_OPTIONS and LSAN_OPTIONS, compiled
// into every program of a sanitized build.
//
// intercept_tls_get_addr=0: the run-time's record of each thread's dynamic TLS blocks goes
// stale when a library that has them is unloaded (the GL driver and the LLVM it brings, when
// a renderer closes), and the leak check at exit then walks a freed block and dies with
// "Tracer caught signal 11" after every test has passed. Without the record the leak check
// still scans each thread's stack and static TLS; only blocks that a dynamically loaded
// library keeps in its own thread-local storage go unscanned, and our code keeps none there.
// print_suppressions=0: a leak left out by the list below is not worth a table at every exit.
extern "C" const char* __asan_default_options();
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0:print_suppressions=0";
}

// The system's D-Bus library, which SDL's X11 video opens, keeps a connection for the life of
// the process and never frees it: not a leak of ours, and it would turn every windowed run's
// exit status into a failure.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
