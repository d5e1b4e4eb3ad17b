// Linked into the widget test programs. Two libraries keep allocations for the life of the
// process that the leak checker reports at exit: fontconfig its cache, and GLib the first array
// of its quark table, which it never frees when the table grows (readers may still hold it) and
// which grows once GStreamer has registered its types (the system information lists its decoders).
// GLib's frames carry no symbols, so its library is named.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n";
}
