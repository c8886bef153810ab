#pragma once

// Flux saturation tables of the output transformer, one per supported running rate
// (44.1, 48, 88.2, 96, 176.4, 192, 352.8 and 384 kHz). Entry j of table k belongs to the input
// v = (j / 2047 - 0.5) x 2 x scale_k. They are computed from the core model of
// tools/transformer/make_transformer_tables.py, bit for bit as that generator computes them.
namespace TransformerTables
{
constexpr int numTables = 8;
constexpr int tableSize = 2048;

// Table `index` (0..numTables - 1), valid for the life of the program. The first call computes
// all eight (some ten milliseconds); later calls only return the pointer.
const double* table (int index);
} // namespace TransformerTables
