#include "cabinet/CabinetResponses.h"

#include "CabinetResponseData.h"

#include <cstdint>
#include <cstring>

namespace CabinetResponses
{
namespace
{
constexpr int numSamples = numResponses * length;
static_assert (CabinetResponseData::cabinet_responses_f32Size == numSamples * 4,
               "cabinet_responses.f32 holds 3 x 8192 float32 samples");

// The embedded bytes are little-endian float32 with no alignment: each sample is assembled
// from its four bytes, which reads them the same on any host.
struct Samples
{
    Samples()
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (CabinetResponseData::cabinet_responses_f32);
        for (int i = 0; i < numSamples; ++i)
        {
            const unsigned char* b = bytes + 4 * i;
            const std::uint32_t bits = (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16)
                                       | ((std::uint32_t) b[3] << 24);
            std::memcpy (&data[i / length][i % length], &bits, sizeof (float));
        }
    }

    float data[numResponses][length];
};
static_assert (sizeof (float) == sizeof (std::uint32_t));
} // namespace

const float* response (int index)
{
    static const Samples samples;
    return samples.data[index];
}
} // namespace CabinetResponses
