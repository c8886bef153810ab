#pragma once

#include "SZBase2s.h"

// The global negative-feedback network of the power amp: a high-pass at about 1.6 Hz with a
// flat gain of about 0.108 across the audio band, rising towards 1 at Nyquist.
class QuorleFeedbackStage : public SZBase2s
{
public:
    QuorleFeedbackStage();
    ~QuorleFeedbackStage() override = default;

    // Installs the fixed prototype at the current rate.
    void update() override;
};
