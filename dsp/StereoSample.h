#pragma once

#include <emmintrin.h>

// A left and a right sample in one SSE2 register (part of every x86-64 processor), left in the
// low lane. Every operation does in each lane exactly what the same scalar operation does on a
// double, so a stereo step written with it gives the bits of two scalar steps in half the
// instructions. A double operand is used in both lanes.
struct StereoSample
{
    __m128d v;

    StereoSample() = default;
    explicit StereoSample (__m128d both) : v (both) {}
    StereoSample (double both) : v (_mm_set1_pd (both)) {}
    StereoSample (double left, double right) : v (_mm_set_pd (right, left)) {}

    double left() const { return _mm_cvtsd_f64 (v); }
    double right() const { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
    void store (double& l, double& r) const
    {
        _mm_storel_pd (&l, v);
        _mm_storeh_pd (&r, v);
    }

    friend StereoSample operator+ (StereoSample a, StereoSample b) { return StereoSample (_mm_add_pd (a.v, b.v)); }
    friend StereoSample operator- (StereoSample a, StereoSample b) { return StereoSample (_mm_sub_pd (a.v, b.v)); }
    friend StereoSample operator* (StereoSample a, StereoSample b) { return StereoSample (_mm_mul_pd (a.v, b.v)); }
    friend StereoSample operator/ (StereoSample a, StereoSample b) { return StereoSample (_mm_div_pd (a.v, b.v)); }

    // std::abs: the sign bit cleared.
    friend StereoSample abs (StereoSample a) { return StereoSample (_mm_andnot_pd (_mm_set1_pd (-0.0), a.v)); }
    // std::max (a, b) is b where a < b, else a; std::min (a, b) is b where b < a, else a (also for NaN).
    friend StereoSample max (StereoSample a, StereoSample b) { return StereoSample (_mm_max_pd (b.v, a.v)); }
    friend StereoSample min (StereoSample a, StereoSample b) { return StereoSample (_mm_min_pd (b.v, a.v)); }

    // (double) std::min (limit, (float) x) per lane: rounded to float and limited in float.
    friend StereoSample floatMin (float limit, StereoSample x)
    {
        return StereoSample (_mm_cvtps_pd (_mm_min_ps (_mm_cvtpd_ps (x.v), _mm_set1_ps (limit))));
    }

    // A mask per lane: all ones where the comparison holds.
    friend __m128d operator<(StereoSample a, StereoSample b) { return _mm_cmplt_pd (a.v, b.v); }
    friend __m128d operator>= (StereoSample a, StereoSample b) { return _mm_cmpge_pd (a.v, b.v); }
    friend __m128d operator== (StereoSample a, StereoSample b) { return _mm_cmpeq_pd (a.v, b.v); }
};

// True where the mask holds in both lanes, or in neither.
inline bool inBothLanes (__m128d mask) { return _mm_movemask_pd (mask) == 3; }
inline bool inNoLane (__m128d mask) { return _mm_movemask_pd (mask) == 0; }
