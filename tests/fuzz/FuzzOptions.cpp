// Sanitizer defaults of every fuzz target. AddressSanitizer keeps freed blocks in a quarantine of
// 256 MB by default, so that a late use of them is caught; a target that allocates and frees some
// hundred kilobytes a run (the AVI tag walker's 128 KB chunk buffers, the readers' file buffers,
// the playlist's lines) fills it within seconds and then sits at 300-450 MB resident. One run
// frees far less than 8 MB, so a use after free within a run is still caught with the smaller
// quarantine. ASAN_OPTIONS given in the environment still override these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=8";
}
