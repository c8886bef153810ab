// Drives the fuzz target without libFuzzer: every seed file as it is, then a fixed number of
// seeded random mutations of the seeds. Usage: <target> <seed folder> [mutations]
#include <juce_core/juce_core.h>

#include <cstdint>
#include <iostream>
#include <vector>

// These two are defined by the fuzz target this file is linked with; main calls
// LLVMFuzzerInitialize once, before any input, just as libFuzzer would.
extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
std::vector<juce::MemoryBlock> readSeeds (const juce::File& folder)
{
    std::vector<juce::MemoryBlock> seeds;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
    {
        juce::MemoryBlock block;
        if (file.loadFileAsData (block))
            seeds.push_back (block);
    }
    return seeds;
}

// Applies one to six edits to a copy of the seed. For a seed longer than one byte, `at` lies in
// 1..size-1, so the first byte is never changed or cut. For a one-byte or empty seed, `at` equals
// the size, so edits can only append. `cut` never reaches past the end, since it is capped at size
// - at.
juce::MemoryBlock mutate (const juce::MemoryBlock& seed, juce::Random& random)
{
    static const char* const pieces[] = { "<", ">", "/>", "\"", "'", "=", "&", "<Preset>", "</Channel>", "nan", "inf",
                                          "-1", "4294967296", "1e39", "\xc3", "\xff", "", "<!--", "<![CDATA[",
                                          "<?y?>", "&#x", "&#", "e4294967296" };
    auto bytes = seed;
    for (int edits = 1 + random.nextInt (6); --edits >= 0;)
    {
        const auto size = (int) bytes.getSize();
        const int at = size > 1 ? 1 + random.nextInt (size - 1) : size;
        const int cut = juce::jmin (random.nextInt (8), size - at);
        // Case 0 replaces up to `cut` bytes with a listed piece, and the empty piece makes this a
        // plain deletion. Case 1 overwrites the single byte at `at`. The default truncates the
        // input at `at`.
        switch (random.nextInt (3))
        {
            case 0:
            {
                const juce::String piece (pieces[random.nextInt ((int) std::size (pieces))]);
                bytes.removeSection ((size_t) at, (size_t) cut);
                bytes.insert (piece.toRawUTF8(), piece.getNumBytesAsUTF8(), (size_t) at);
                break;
            }
            case 1:
                if (at < size)
                    static_cast<char*> (bytes.getData())[at] = (char) random.nextInt (256);
                break;
            default: bytes.setSize ((size_t) at); break;
        }
    }
    return bytes;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: " << argv[0] << " <seed folder> [mutations]\n";
        return 2;
    }
    LLVMFuzzerInitialize (&argc, &argv);

    const auto seeds = readSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (seeds.empty())
    {
        std::cerr << "no seeds in " << argv[1] << "\n";
        return 2;
    }
    // A second argument that is not a number gives 0 from getIntValue, so only the unmutated seeds
    // run.
    const int mutations = argc > 2 ? juce::String (argv[2]).getIntValue() : 2000;

    for (const auto& seed : seeds)
        LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (seed.getData()), seed.getSize());

    // A fixed seed means that the same seed files, read in the same order, give the same mutated
    // inputs on every run, so a failure can be replayed.
    juce::Random random (42);
    for (int n = 0; n < mutations; ++n)
    {
        // Each mutation starts again from an unedited seed, so edits never pile up across
        // iterations.
        const auto input = mutate (seeds[(size_t) random.nextInt ((int) seeds.size())], random);
        LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (input.getData()), input.getSize());
    }
    std::cout << seeds.size() << " seeds and " << mutations << " mutations ran\n";
    return 0;
}
