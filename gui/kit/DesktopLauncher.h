#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Varnex
{
// Hands a document, a folder or a web page to the desktop: the default application, the file
// browser or the browser. Tests replace the handlers, so that nothing outside the process
// starts and what would have been opened can be checked.
class DesktopLauncher
{
public:
    // startAsProcess with no parameters; a missing file opens nothing.
    static void openFile (const juce::File& file);
    // The default browser.
    static void openUrl (const juce::URL& url);

    using FileHandler = std::function<void (const juce::File&)>;
    using UrlHandler = std::function<void (const juce::URL&)>;
    // Empty handlers restore the desktop's.
    static void replaceHandlersForTests (FileHandler fileHandler, UrlHandler urlHandler);

private:
    DesktopLauncher() = delete;
};
} // namespace Varnex
