// Editor checks, for when the plug-in has an editor. Until they are written this skips. The checks:
//   - the editor opened and closed many times (effEditOpen / effEditClose under Xvfb) while
//     another thread processes audio;
//   - opened while processing is released, and after preparing with sample rate 0 and block
//     size 0;
//   - every parameter automated for many rounds from the host while the editor is open and the
//     host sends idle calls (effEditIdle), with the output staying clean.
#include "ValidationSupport.h"

using namespace qpavalid;

namespace
{
struct ValidationEditor : ValidationTest
{
};
} // namespace

TEST_F (ValidationEditor, OpenCloseAndAutomateWhileAudioRuns)
{
    const bool flagged = (effect().flags & Vst2::effFlagsHasEditor) != 0;
    EXPECT_EQ (flagged, plugin->hasEditor()) << "the editor flag and the host's view disagree";
    if (! flagged)
        GTEST_SKIP() << "the plug-in has no editor yet";
    GTEST_SKIP() << "the plug-in has an editor: the editor checks listed at the top of this file are still to be written";
}
