// GLib and GStreamer keep one-time allocations (type system, registry, plug-in caches) for the
// life of the process, which LeakSanitizer reports at exit. The engine test programs switch leak
// detection off through the sanitizer's own hook; addresses and undefined behaviour are still
// checked. (Read by the sanitizer runtime at start-up; unused in builds without it.)
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
