#include "QuorleFeedbackStage.h"

namespace
{
// s^0, s^1, s^2. The s^1 numerator term is the double just below 220000, on purpose.
constexpr double feedbackDenominator[3] = { 20322000.0, 2032383.106, 0.2706 };
constexpr double feedbackNumerator[3] = { 0.0, 219999.99999999997, 0.2706 };
} // namespace

QuorleFeedbackStage::QuorleFeedbackStage()
{
    clear();
    init();
}

void QuorleFeedbackStage::update()
{
    setAnalogCoefficients (feedbackDenominator, feedbackNumerator);
}
