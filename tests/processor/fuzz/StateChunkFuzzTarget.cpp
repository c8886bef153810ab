// Fuzz target: a host state block (full state), as the host hands it to setStateInformation.
#include "FuzzProcessor.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzProcessor::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto block = FuzzProcessor::asStateBlock (data, size);
    FuzzProcessor::processor().setStateInformation (block.getData(), (int) block.getSize());
    // A refused block leaves the processor untouched; one that was read must leave it whole.
    if (FuzzProcessor::processor().getLastState() != nullptr)
        FuzzProcessor::checkInvariantsAndRoundTrip();
    return 0;
}
