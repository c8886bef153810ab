/*
 * Hosts LSP's stereo convolver as a VST2 plug-in to serve as a convolution yardstick. load writes
 * the response to a temporary stereo WAV, then loads and prepares the plug-in. It reads the
 * plug-in's state chunk, points the file-name port at that WAV, and sets the chunk back. It then
 * feeds impulses until the response comes out and flushes the tail. process hands each block to
 * the plug-in in place, and the destructor releases the plug-in's resources.
 */
#include "LspConvolver.h"

#include "PluginHost.h"
#include "Vst2Interface.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
const char* const modulePath = "/usr/lib/vst/lsp-plugins/impulse-responses-stereo.so";
// The port that names the first response file.
const char* const filePortId = "ifn0";

// The plug-in's state chunk: a bank header, a state header and then one record per port:
// big-endian size, port id with its terminating zero, value (a path is a zero-terminated string).
constexpr size_t bankSizeOffset = 4;
// Each of these offsets holds a big-endian size that encloses the port records, so any change in a
// record's length must also be added to all of them.
constexpr size_t chunkSizeOffset = 156;
constexpr size_t stateSizeOffset = 164;
constexpr size_t firstRecordOffset = 176;

// Builds the value most significant byte first. The cast to uint8_t keeps a negative char from
// sign-extending, so bytes 00 00 01 02 read as 258.
std::uint32_t readBigEndian (const std::vector<char>& data, size_t at)
{
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | (std::uint8_t) data[at + i];
    return v;
}

void writeBigEndian (std::vector<char>& data, size_t at, std::uint32_t v)
{
    // Byte i takes bits 24 - 8i, so the most significant byte goes first.
    for (size_t i = 0; i < 4; ++i)
        data[at + i] = (char) (std::uint8_t) (v >> (8 * (3 - i)));
}

void addTo (std::vector<char>& data, size_t at, std::int64_t delta)
{
    // The sum is formed in 64 bits and then wrapped to 32, so a negative delta shrinks the stored
    // size.
    writeBigEndian (data, at, (std::uint32_t) ((std::int64_t) readBigEndian (data, at) + delta));
}

// The chunk with the value of port id replaced by the string value; empty when the port is missing.
std::vector<char> withStringPort (std::vector<char> chunk, const char* id, const std::string& value)
{
    // When this variable is set, each record visited is listed on standard error.
    const bool verbose = std::getenv ("QPA_BENCH_LSP_VERBOSE") != nullptr;
    // The loop walks the records by their size fields, advancing 4 + size each time. It stops once
    // no complete size field remains.
    for (size_t at = firstRecordOffset; at + 4 < chunk.size();)
    {
        const size_t size = readBigEndian (chunk, at);
        const char* recordId = chunk.data() + at + 4;
        if (verbose)
            std::fprintf (stderr, "record %s (%zu bytes)\n", recordId, size);
        if (std::strcmp (recordId, id) == 0)
        {
            // The value starts after the size field and the id's terminating zero. The record's
            // size counts both the id and the value, so the value ends at 4 + size.
            const size_t valueAt = at + 4 + std::strlen (recordId) + 1;
            const size_t end = at + 4 + size;
            std::vector<char> newValue (value.begin(), value.end());
            newValue.push_back ('\0');
            // If the old value took 10 bytes and the new path has 30 characters plus its zero,
            // delta is 21.
            const std::int64_t delta = (std::int64_t) newValue.size() - (std::int64_t) (end - valueAt);
            chunk.erase (chunk.begin() + (std::ptrdiff_t) valueAt, chunk.begin() + (std::ptrdiff_t) end);
            chunk.insert (chunk.begin() + (std::ptrdiff_t) valueAt, newValue.begin(), newValue.end());
            // The record and the three enclosing sizes all grow or shrink by the same delta.
            addTo (chunk, at, delta);
            addTo (chunk, bankSizeOffset, delta);
            addTo (chunk, chunkSizeOffset, delta);
            addTo (chunk, stateSizeOffset, delta);
            return chunk;
        }
        at += 4 + size;
    }
    // No matching record gives an empty chunk, which load treats as failure.
    return {};
}
} // namespace

std::unique_ptr<LspConvolver> LspConvolver::load (const juce::AudioBuffer<float>& response, double rate, int blockSize)
{
    const juce::File module (modulePath);
    if (! module.existsAsFile())
        return nullptr;

    std::unique_ptr<LspConvolver> convolver (new LspConvolver());
    // The mono response is written to both channels of the WAV.
    juce::AudioBuffer<float> stereoResponse (2, response.getNumSamples());
    for (int ch = 0; ch < 2; ++ch)
        stereoResponse.copyFrom (ch, 0, response, 0, 0, response.getNumSamples());
    if (! qpahost::writeWav (convolver->responseFile.getFile(), stereoResponse, rate))
        return nullptr;

    juce::String error;
    convolver->plugin = qpahost::loadVst2 (module, rate, blockSize, error);
    if (convolver->plugin == nullptr || ! qpahost::prepare (*convolver->plugin, 2, rate, blockSize))
        return nullptr;

    auto* effect = static_cast<Vst2::AEffect*> (convolver->plugin->getPlatformSpecificData());
    if (effect == nullptr)
        return nullptr;
    void* chunkData = nullptr;
    // effGetChunk returns the chunk's size and sets chunkData to the plug-in's own bytes. These
    // are copied into a vector before they are edited.
    const auto chunkSize = effect->dispatcher (effect, Vst2::effGetChunk, 0, 0, &chunkData, 0.0f);
    // A usable chunk must run past the first record's offset.
    if (chunkData == nullptr || chunkSize <= (decltype (chunkSize)) firstRecordOffset)
        return nullptr;
    auto chunk = withStringPort (std::vector<char> ((const char*) chunkData, (const char*) chunkData + chunkSize),
                                 filePortId, convolver->responseFile.getFile().getFullPathName().toStdString());
    if (chunk.empty())
        return nullptr;
    // The edited chunk goes back with its new size, since the path may have changed the length.
    effect->dispatcher (effect, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) chunk.size(), chunk.data(), 0.0f);

    // The plug-in loads the file in the background: feed impulses until the response comes out.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        convolver->process (buffer);
        // The file counts as loaded once the left channel's peak in this block exceeds half the
        // response's peak over the same span.
        if (buffer.getMagnitude (0, 0, blockSize) > 0.5f * response.getMagnitude (0, 0, std::min (blockSize, response.getNumSamples())))
        {
            buffer.clear();
            // Silence for twice the response length clears the impulse's tail before any timing
            // starts.
            for (int done = 0; done < response.getNumSamples() * 2; done += blockSize)
                convolver->process (buffer);
            return convolver;
        }
        // 500 attempts with a 10 ms sleep each wait at least five seconds before giving up.
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return nullptr;
}

void LspConvolver::process (juce::AudioBuffer<float>& buffer)
{
    plugin->processBlock (buffer, midi);
}

LspConvolver::~LspConvolver()
{
    // plugin stays null when load returned before the plug-in was loaded.
    if (plugin != nullptr)
        plugin->releaseResources();
}
