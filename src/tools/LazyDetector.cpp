#include "tools/LazyDetector.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>

#include "mediainfo/MediaDetector.h"
#include "platform/ModulePath.h"

namespace qv {
namespace {

using CreateFn = IMediaDetector* (*)();

} // namespace
} // namespace qv

// glib is loaded by itself first, so that the allocation its start-up makes and never frees (the
// first block of its quark table, dropped when the table grows) is made inside this one frame:
// the sanitizer build's leak suppression names it, and nothing else.
extern "C" __attribute__((noinline)) void quorvista_info_start_glib() {
    (void)::dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
}

namespace qv {
namespace {

CreateFn LoadModule() {
    quorvista_info_start_glib();
    const std::string dir = ModuleDir();
    std::string why;
    for (const std::string& path : {dir + "quorvista-info-detector.so", dir + "../lib/quorvista/quorvista-info-detector.so"}) {
        // Kept loaded for the life of the process: GStreamer cannot be unloaded.
        if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (auto create = reinterpret_cast<CreateFn>(::dlsym(module, "quorvista_info_create_detector")))
                return create;
        }
        if (const char* e = ::dlerror()) why = e;
    }
    std::fprintf(stderr, "quorvista-info: the media framework's detector could not be loaded: %s\n", why.c_str());
    return nullptr;
}

} // namespace

void InstallLazyDetector() {
    SetMediaDetectorFactory([]() -> std::unique_ptr<IMediaDetector> {
        static std::once_flag once;
        static CreateFn create = nullptr;
        std::call_once(once, [] { create = LoadModule(); });
        return create ? std::unique_ptr<IMediaDetector>(create()) : nullptr;
    });
}

} // namespace qv
