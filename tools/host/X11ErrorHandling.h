#pragma once

namespace qpahost
{
// Makes X protocol errors harmless for the whole process, as JUCE's window system does, but
// only in programs built as a JUCEApplication. Without it Xlib's default handler ends the host
// at the first error, for example the BadAtom JUCE's windows meet on a display where no window
// manager ever registered its atoms. Xlib keeps one handler per process, so the plug-ins the
// host loads share it. Call first thing in main, before anything opens a display; nothing to do
// where there is no X.
void installX11ErrorHandling();
} // namespace qpahost
