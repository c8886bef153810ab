// Fuzz target: a preset file's bytes, loaded and then compared for the modified mark, as the
// preset list does.
#include "FuzzProcessor.h"
#include "ParserRoundTrip.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzProcessor::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = FuzzProcessor::processor();
    if (const auto xml = PatchXmlInput::parsePatchText (reinterpret_cast<const char*> (data), size))
    {
        requireParserRoundTrip (*xml);
        const int result = (int) p.loadPresetXml (xml.get());
        FuzzProcessor::require (result == 0 || result == 1 || result == 2 || result == 4);
        p.isModifiedAgainst (xml.get());
        // Only the current parameters change; the state target checks what the store saves.
        FuzzProcessor::checkInvariants();
    }
    return 0;
}
