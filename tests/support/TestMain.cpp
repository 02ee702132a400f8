#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/core/World.h"

// Under AddressSanitizer (the asan preset) LeakSanitizer checks the program at its exit. It reads
// the project's suppressions for system libraries (LSAN_OPTIONS, when set, still wins).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() { return "suppressions=" INKFROG_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
#endif

namespace {

// Mesa's GL driver is unloaded when SDL shuts video down, and what it still held would then be
// reported as leaks of an unknown library. Loaded here for good, it stays until the end.
void KeepGlDriverLoaded()
{
#if defined(__SANITIZE_ADDRESS__)
    const std::string libraries = INKFROG_KEEP_LOADED;
    for (size_t start = 0, end; start < libraries.size(); start = end + 1) {
        end = libraries.find(':', start);
        if (end == std::string::npos) end = libraries.size();
        const std::string library = libraries.substr(start, end - start);
        if (!library.empty()) dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
#endif
}

} // namespace

int main(int argc, char** argv)
{
    // Every test is headless: no window on screen, no sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer stops every thread with ptrace to scan it at exit; the software GL driver's
    // worker threads, coming and going meanwhile, have made its tracer crash ("LeakSanitizer has
    // encountered a fatal error"). The driver then draws on the calling thread alone.
    setenv("LP_NUM_THREADS", "0", 0);
#endif
    KeepGlDriverLoaded();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Objects a test left in the world go now, while the services they unsubscribe from still
    // exist; at exit the order in which statics are destroyed is not ours to choose.
    eng::World::Get().Reset();
    return result;
}
