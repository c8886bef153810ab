/*
 * Checks that the embedded response table has the same byte size and the same bytes as
 * CabinetResponses::responses.
 */
#include "CabinetResponseData.h"
#include "cabinet/CabinetResponses.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (CabinetResponseData, HoldsTheTablesBitForBit)
{
    ASSERT_EQ (CabinetResponseData::cabinet_responses_f32Size, (int) sizeof (CabinetResponses::responses));
    EXPECT_EQ (std::memcmp (CabinetResponseData::cabinet_responses_f32, CabinetResponses::responses, sizeof (CabinetResponses::responses)), 0);
}
