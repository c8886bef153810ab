#pragma once

#include <cmath>
#include <vector>

// Normalised values on both sides of each point where one of the six parameters moves to its
// next step: the float below the point, the point and the float above. The switch (index 0)
// turns on at 0.5, the choices (1, 4 and 5) change at 1/6, 1/2 and 5/6, and volume and atten
// (2 and 3) snap to a 0.00001 grid, here at points along the whole range. There the value a
// parameter holds differs most from the number it was sent.
inline std::vector<float> stepStraddlingValues (int parameter)
{
    static const std::vector<float> switchPoints { 0.5f };
    static const std::vector<float> choicePoints { 1.0f / 6.0f, 0.5f, 5.0f / 6.0f };
    static const std::vector<float> gridPoints { 0.000005f, 0.123455f, 0.483005f, 0.982955f, 0.999995f };
    const auto& points = parameter == 0 ? switchPoints : parameter == 2 || parameter == 3 ? gridPoints
                                                                                          : choicePoints;

    std::vector<float> values;
    for (const float point : points)
        for (const float v : { std::nextafter (point, 0.0f), point, std::nextafter (point, 1.0f) })
            values.push_back (v);
    return values;
}
