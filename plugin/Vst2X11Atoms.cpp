#include "Vst2X11Atoms.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD
#include <X11/Xlib.h>

#include <cstdlib>
#include <iterator>

namespace
{
// What JUCE's window system looks up "only if it exists" when it opens its display (the other
// atoms it looks up that way later, it checks before use).
const char* const atomNames[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW",
                                  "_NET_WM_PING", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };

// Opened before JUCE opens its display and, as JUCE's objects deleted at its shutdown go in the
// reverse order of their making, closed after JUCE has closed its own: a server that resets when
// its last client leaves, dropping every atom a client made, cannot reset in between. Xlib is
// loaded at run time, as JUCE loads it, so that the plug-in does not need it where there is no X.
class AtomsConnection : public juce::DeletedAtShutdown
{
public:
    AtomsConnection()
    {
        using OpenDisplay = Display* (*) (const char*);
        using InternAtoms = Status (*) (Display*, char**, int, Bool, Atom*);
        const auto openDisplay = reinterpret_cast<OpenDisplay> (xlib.getFunction ("XOpenDisplay"));
        const auto internAtoms = reinterpret_cast<InternAtoms> (xlib.getFunction ("XInternAtoms"));
        closeDisplay = reinterpret_cast<CloseDisplay> (xlib.getFunction ("XCloseDisplay"));
        if (openDisplay == nullptr || internAtoms == nullptr || closeDisplay == nullptr)
            return;

        // The display JUCE opens.
        const char* name = std::getenv ("DISPLAY");
        display = openDisplay (name != nullptr && *name != 0 ? name : ":0.0");
        if (display == nullptr)
            return;
        Atom atoms[std::size (atomNames)];
        internAtoms (display, const_cast<char**> (atomNames), (int) std::size (atomNames), False, atoms);
    }

    ~AtomsConnection() override
    {
        if (display != nullptr)
            closeDisplay (display);
        clearSingletonInstance();
    }

    JUCE_DECLARE_SINGLETON (AtomsConnection, false)

private:
    using CloseDisplay = int (*) (Display*);
    juce::DynamicLibrary xlib { "libX11.so.6" };
    CloseDisplay closeDisplay = nullptr;
    Display* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (AtomsConnection)
};

JUCE_IMPLEMENT_SINGLETON (AtomsConnection)
} // namespace

void Vst2X11Atoms::createBeforeJuceLooksThemUp() noexcept
{
    try
    {
        AtomsConnection::getInstance();
    }
    catch (...)
    {
    }
}
#else
void Vst2X11Atoms::createBeforeJuceLooksThemUp() noexcept {}
#endif
