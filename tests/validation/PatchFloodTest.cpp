// State chunks shaped to make the patch reader spend time growing faster than their length (one
// element with hundreds of thousands of attributes once froze the host for minutes): each is
// refused, or read without any change, in time in proportion to its length.
#include "PatchFloods.h"
#include "ValidationSupport.h"

using namespace qpavalid;

namespace
{
struct ValidationPatchFlood : ValidationTest
{
};
} // namespace

TEST_F (ValidationPatchFlood, FloodedChunksAreReadInLinearTimeAndChangeNothing)
{
    plugin->getParameters()[2]->setValueNotifyingHost (0.25f);
    const auto before = rawGetChunk (effect(), false);

    // Close to the largest block the plug-in reads (4 MB).
    constexpr size_t floodBytes = 3500000;
    // Hang check only: a linear reader takes well under a second for each of these.
    Watchdog watchdog (std::chrono::seconds (90), "flooded state chunks");
    for (const bool currentProgramOnly : { false, true })
        for (const auto& flood : PatchFloods::around (chunkText (rawGetChunk (effect(), currentProgramOnly)), floodBytes))
        {
            rawSetChunk (effect(), chunkFromText (flood.text), currentProgramOnly);
            EXPECT_TRUE (rawGetChunk (effect(), false) == before) << flood.name << (currentProgramOnly ? " (program)" : " (full state)");
        }
}
