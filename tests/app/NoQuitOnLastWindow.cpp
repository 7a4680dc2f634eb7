// Preloaded into the real program by the close tests: Qt no longer quits by itself when the
// last window closes, so the program ends only when it asks to end. It links no Qt of its
// own and does nothing in a process without Qt's GUI library (the desktop's own programs,
// started with the same environment).
#include <dlfcn.h>

namespace {

using TRoutine = void (*)();

void SwitchOff()
{
    using TSet = void (*)(bool);
    if (auto set = reinterpret_cast<TSet>(::dlsym(RTLD_DEFAULT, "_ZN15QGuiApplication25setQuitOnLastWindowClosedEb")))
        set(false);
}

// Once the application object exists, so that nothing in its making can set it back.
__attribute__((constructor)) void AtLoad()
{
    using TAddPreRoutine = void (*)(TRoutine);
    if (auto add = reinterpret_cast<TAddPreRoutine>(::dlsym(RTLD_DEFAULT, "_Z14qAddPreRoutinePFvvE")))
        add(SwitchOff);
}

} // namespace
