/*
 * Turns analog second-order prototypes into normalised digital coefficients: transform expands
 * each polynomial through bilinearCoefficient, which sums binomial products built from the
 * recursive factorial, then divides every term by the transformed a0.
 */
#include "SZBase.h"

#include <algorithm>

SZBase::SZBase()
{
    sampleRate = 44100.0f;
    name = "ModuleBase";
}

double SZBase::factorial (int n)
{
    return n <= 0 ? 1.0 : (double) n * factorial (n - 1);
}

double SZBase::bilinearCoefficient (const double* c, int order, int n, double sampleRate)
{
    const double k = 2.0 * sampleRate;
    const auto binomial = [] (int m, int r) { return factorial (m) / (factorial (r) * factorial (m - r)); };

    double sum = 0.0;
    double kPower = 1.0;
    // For n = 0 every inner sum is 1, so the result is c0 + c1 K + c2 K^2.
    for (int i = 0; i <= order; ++i)
    {
        double s = 0.0;
        // j stays where both binomials exist: (1 - z^-1)^i gives j of the n delays, (1 +
        // z^-1)^(order - i) the other n - j, and odd j take the minus sign.
        for (int j = std::max (0, i + n - order); j <= std::min (i, n); ++j)
            s += ((j % 2 == 0) ? 1.0 : -1.0) * binomial (i, j) * binomial (order - i, n - j);

        sum += c[i] * kPower * s;
        kPower *= k;
    }
    return sum;
}

SZBase::Coefficients SZBase::transform (const double* denominator, const double* numerator) const
{
    const double rate = (double) sampleRate;
    Coefficients c;
    c.rawA0 = bilinearCoefficient (denominator, 2, 0, rate);
    c.a1 = bilinearCoefficient (denominator, 2, 1, rate) / c.rawA0;
    c.a2 = bilinearCoefficient (denominator, 2, 2, rate) / c.rawA0;
    c.b0 = bilinearCoefficient (numerator, 2, 0, rate) / c.rawA0;
    c.b1 = bilinearCoefficient (numerator, 2, 1, rate) / c.rawA0;
    c.b2 = bilinearCoefficient (numerator, 2, 2, rate) / c.rawA0;
    return c;
}
