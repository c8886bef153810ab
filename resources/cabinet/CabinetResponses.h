#pragma once

// The cabinet's three built-in impulse responses: "1 x 12" open back, "4 x 12" closed back and
// bass cabinet, 8192 samples each at 96 kHz. tools/cabinet/generate_cabinet_responses.py writes
// them to cabinet_responses.f32, which is embedded as binary data.
namespace CabinetResponses
{
constexpr int numResponses = 3;
constexpr int length = 8192;
constexpr double sampleRate = 96000.0;

// The samples of response `index` (0..numResponses - 1), valid for the life of the program.
// The first call decodes all three once; later calls only return the pointer.
const float* response (int index);
} // namespace CabinetResponses
