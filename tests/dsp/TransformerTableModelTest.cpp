/*
 * Checks, for each table index, that the tables TransformerTables computes equal its stored data
 * byte for byte.
 */
#include "transformer/TransformerTables.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (TransformerTableModel, ComputesTheTablesBitForBit)
{
    for (int k = 0; k < TransformerTables::numTables; ++k)
        EXPECT_EQ (std::memcmp (TransformerTables::table (k), TransformerTables::data[k], sizeof (TransformerTables::data[k])), 0) << k;
}
