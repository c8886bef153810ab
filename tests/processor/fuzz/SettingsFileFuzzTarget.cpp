// Fuzz target: the editor's settings file's bytes, read as the editor reads them.
#include "EditorSettingsFile.h"
#include "FuzzProcessor.h"
#include "ParserRoundTrip.h"

#include <cstdlib>

// The settings are read in the plug-in, beside its processor.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzProcessor::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (const auto xml = PatchXmlInput::parsePatchText (reinterpret_cast<const char*> (data), size))
    {
        requireParserRoundTrip (*xml);
        EditorSettingsFile settings;
        settings.applySettingsXml (*xml);

        // What was read writes and reads back to itself.
        EditorSettingsFile again;
        const auto written = settings.createSettingsXml();
        const auto reread = PatchXmlInput::parsePatchText (written->toString());
        if (reread == nullptr)
            std::abort();
        again.applySettingsXml (*reread);
        if (again.defaultWidth != settings.defaultWidth || again.defaultHeight != settings.defaultHeight
            || again.v100Copied != settings.v100Copied)
            std::abort();
    }
    return 0;
}
