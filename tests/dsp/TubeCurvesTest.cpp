#include "tube/TubeCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using TubeCurves::numPoints;

struct CurveInfo
{
    const char* name;
    const double* values;
    float minInput;
    float maxInput;
};

const CurveInfo preamp { "preamp", TubeCurves::preamp, TubeCurves::preampMinInput, TubeCurves::preampMaxInput };
const CurveInfo power { "power", TubeCurves::power, TubeCurves::powerMinInput, TubeCurves::powerMaxInput };

double step (const CurveInfo& c) { return ((double) c.maxInput - (double) c.minInput) / (numPoints - 1); }

// Slope per unit of input of the segment from point i to point i + 1.
double segmentSlope (const CurveInfo& c, int i) { return (c.values[i + 1] - c.values[i]) / step (c); }

// Second difference at point i, with a tolerance of two float steps of the value there.
double secondDifference (const CurveInfo& c, int i)
{
    return c.values[i + 1] - 2.0 * c.values[i] + c.values[i - 1];
}
double curvatureTolerance (const CurveInfo& c, int i)
{
    const float value = (float) c.values[i];
    return 2.0 * (double) (std::nextafter (value, std::numeric_limits<float>::infinity()) - value);
}

// Half a unit in the sixth significant digit: the precision the anchor values are given to.
double anchorTolerance (double value)
{
    return 0.5 * std::pow (10.0, std::floor (std::log10 (std::abs (value))) - 5.0);
}

TEST (TubeCurves, RangesAndSize)
{
    EXPECT_EQ (numPoints, 2049);
    EXPECT_EQ (preamp.minInput, -200.0f);
    EXPECT_EQ (preamp.maxInput, 200.0f);
    EXPECT_EQ (power.minInput, -300.0f);
    EXPECT_EQ (power.maxInput, 300.0f);
}

// The curves are float data held as doubles: widening each float must give the entry exactly.
TEST (TubeCurves, EveryEntryIsAFloat)
{
    for (const auto* c : { &preamp, &power })
        for (int i = 0; i < numPoints; ++i)
            ASSERT_EQ ((double) (float) c->values[i], c->values[i]) << c->name << " point " << i;
}

TEST (TubeCurves, FlatRegionsAreExactAndEndWhereTheFallBegins)
{
    struct Case
    {
        const CurveInfo* curve;
        int lastFlatPoint;
        float level;
    };
    for (const Case& c : { Case { &preamp, 892, 428.0f }, Case { &power, 506, 442.0f } })
    {
        SCOPED_TRACE (c.curve->name);
        for (int i = 0; i <= c.lastFlatPoint; ++i)
            ASSERT_EQ (c.curve->values[i], c.level) << "point " << i;
        EXPECT_LT (c.curve->values[c.lastFlatPoint + 1], c.level);
    }
}

TEST (TubeCurves, PassThroughTheAnchorPoints)
{
    struct Anchor
    {
        const CurveInfo* curve;
        int point;
        double value;
    };
    // clang-format off
    const Anchor anchors[] = {
        { &preamp, 0, 428 }, { &preamp, 896, 428 }, { &preamp, 928, 427.99 }, { &preamp, 944, 427.813 },
        { &preamp, 960, 424.82 }, { &preamp, 976, 400.629 }, { &preamp, 992, 338.934 }, { &preamp, 1008, 250.944 },
        { &preamp, 1024, 144.014 }, { &preamp, 1030, 99.33 }, { &preamp, 1034, 68.716 }, { &preamp, 1036, 63.309 },
        { &preamp, 1040, 60.3806 }, { &preamp, 1056, 51.8936 }, { &preamp, 1072, 43.9032 }, { &preamp, 1088, 36.5686 },
        { &preamp, 1104, 30.2496 }, { &preamp, 1120, 25.2021 }, { &preamp, 1152, 18.5995 }, { &preamp, 1184, 14.9364 },
        { &preamp, 1216, 12.7207 }, { &preamp, 1280, 10.2267 }, { &preamp, 1408, 8.07828 }, { &preamp, 1536, 7.20946 },
        { &preamp, 1664, 6.82437 }, { &preamp, 1792, 6.67618 }, { &preamp, 1871, 6.6556 }, { &preamp, 1920, 6.66219 },
        { &preamp, 2048, 6.73175 },
        { &power, 0, 442 }, { &power, 512, 442 }, { &power, 640, 441.995 }, { &power, 704, 441.924 },
        { &power, 768, 440.843 }, { &power, 800, 437.734 }, { &power, 832, 427.83 }, { &power, 864, 403.164 },
        { &power, 896, 358.601 }, { &power, 928, 295.036 }, { &power, 960, 218.189 }, { &power, 992, 136.062 },
        { &power, 1024, 66.094 }, { &power, 1056, 48.0087 }, { &power, 1088, 36.1381 }, { &power, 1120, 28.5028 },
        { &power, 1152, 23.4338 }, { &power, 1216, 17.3094 }, { &power, 1280, 13.7827 }, { &power, 1408, 9.85736 },
        { &power, 1536, 7.68861 }, { &power, 1664, 6.29491 }, { &power, 1792, 5.31733 }, { &power, 1920, 4.59151 },
        { &power, 2048, 4.03064 },
    };
    // clang-format on
    for (const Anchor& a : anchors)
        EXPECT_NEAR (a.curve->values[a.point], a.value, anchorTolerance (a.value)) << a.curve->name << " point " << a.point;

    // The preamp's operating point is pinned more finely: point 1024 is 144.01428.
    EXPECT_NEAR (preamp.values[1024], 144.01428, 1e-5);
}

TEST (TubeCurves, PreampFallsToItsMinimumAndRisesSlightlyAfter)
{
    int lowest = 0;
    for (int i = 1; i < numPoints; ++i)
        if (preamp.values[i] < preamp.values[lowest])
            lowest = i;
    EXPECT_EQ (lowest, 1871);
    EXPECT_GT (preamp.values[1870], preamp.values[1871]);
    EXPECT_GT (preamp.values[1872], preamp.values[1871]);
    for (int i = 0; i < 1871; ++i)
        ASSERT_LE (preamp.values[i + 1], preamp.values[i]) << "point " << i;
    for (int i = 1871; i < numPoints - 1; ++i)
        ASSERT_GE (preamp.values[i + 1], preamp.values[i]) << "point " << i;
}

TEST (TubeCurves, PowerNeverRises)
{
    for (int i = 0; i < numPoints - 1; ++i)
        ASSERT_LE (power.values[i + 1], power.values[i]) << "point " << i;
}

// Falling ever more steeply (concave) and ever more slowly (convex), by second differences.
// The power curve's steepest fall lies near input -16: its anchors at -18.75, -9.375 and 0
// fall by 8.76 and then by 7.46 per unit.
TEST (TubeCurves, BendOnlyTheWayTheShapeSays)
{
    struct Stretch
    {
        const CurveInfo* curve;
        int first;
        int last;
        bool convex;
    };
    const Stretch stretches[] = {
        { &preamp, 892, 1033, false },
        { &preamp, 1034, 2047, true },
        { &power, 506, 960, false },
        { &power, 976, 2047, true },
    };
    for (const Stretch& s : stretches)
        for (int i = s.first; i <= s.last; ++i)
        {
            const double d2 = secondDifference (*s.curve, i) * (s.convex ? 1.0 : -1.0);
            ASSERT_GE (d2, -curvatureTolerance (*s.curve, i)) << s.curve->name << " point " << i;
        }
}

// Each curve has one knee; the slope changes there by far more than anywhere else.
TEST (TubeCurves, KneesSitWhereGridConductionSetsIn)
{
    struct Knee
    {
        const CurveInfo* curve;
        int firstPoint; // the knee lies between these two points
        int lastPoint;
        double slopeBeforeLow; // slope of the segment ending at firstPoint
        double slopeBeforeHigh;
        double slopeAfterLow; // slope of the segment starting at lastPoint
        double slopeAfterHigh;
    };
    const Knee knees[] = {
        { &preamp, 1034, 1036, -42.0, -36.0, -4.5, -2.5 },
        { &power, 1028, 1032, -7.0, -4.5, -2.5, -1.2 },
    };
    for (const Knee& k : knees)
    {
        SCOPED_TRACE (k.curve->name);
        const double before = segmentSlope (*k.curve, k.firstPoint - 1);
        const double after = segmentSlope (*k.curve, k.lastPoint);
        EXPECT_GE (before, k.slopeBeforeLow);
        EXPECT_LE (before, k.slopeBeforeHigh);
        EXPECT_GE (after, k.slopeAfterLow);
        EXPECT_LE (after, k.slopeAfterHigh);

        double largestInKnee = 0.0;
        double largestElsewhere = 0.0;
        for (int i = 1; i < numPoints - 1; ++i)
        {
            const double jump = std::abs (segmentSlope (*k.curve, i) - segmentSlope (*k.curve, i - 1));
            double& largest = (i >= k.firstPoint && i < k.lastPoint) ? largestInKnee : largestElsewhere;
            largest = std::max (largest, jump);
        }
        EXPECT_GT (largestInKnee, 10.0 * largestElsewhere);
    }
}
} // namespace
