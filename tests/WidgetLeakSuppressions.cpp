// Linked into the widget test programs: fontconfig keeps a cache for the life of the process
// that the leak checker reports at exit.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
