#include "X11ErrorHandling.h"

#if defined(__linux__) || defined(__FreeBSD__)
#include <X11/Xlib.h>

namespace qpahost
{
namespace
{
// A refused request leaves the window usable (a property no window manager will read); JUCE's
// own handler ignores every error for that reason.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void installX11ErrorHandling()
{
    // Before the first display is opened: a plug-in's editor talks to the server from the
    // plug-in's own message thread. Lost connections keep Xlib's handler, which says so and exits.
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
} // namespace qpahost
#else
namespace qpahost
{
void installX11ErrorHandling() {}
} // namespace qpahost
#endif
