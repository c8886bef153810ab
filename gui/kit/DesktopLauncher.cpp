/*
 * Routes file and web opens through replaceable handlers kept in one function-local static. A set
 * handler takes the call; otherwise the desktop's default action runs.
 */
#include "DesktopLauncher.h"

namespace Varnex
{
namespace
{
// Read and written on the message thread only.
struct Handlers
{
    DesktopLauncher::FileHandler file;
    DesktopLauncher::UrlHandler url;
};

Handlers& handlers()
{
    static Handlers replaced;
    return replaced;
}
} // namespace

void DesktopLauncher::openFile (const juce::File& file)
{
    if (handlers().file)
        handlers().file (file);
    else
        file.startAsProcess ({});
}

void DesktopLauncher::openUrl (const juce::URL& url)
{
    if (handlers().url)
        handlers().url (url);
    else
        url.launchInDefaultBrowser();
}

// Both handlers are replaced together, so leaving one empty clears that one too.
void DesktopLauncher::replaceHandlersForTests (FileHandler fileHandler, UrlHandler urlHandler)
{
    handlers() = { std::move (fileHandler), std::move (urlHandler) };
}
} // namespace Varnex
