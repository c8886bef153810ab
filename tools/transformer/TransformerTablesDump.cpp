// Writes the transformer tables as the plug-in computes them: little-endian doubles, table after
// table. make_transformer_tables.py --check compares them with its own.
#include "transformer/TransformerTables.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: qpa-transformer-tables FILE\n");
        return 2;
    }
    std::FILE* file = std::fopen (argv[1], "wb");
    if (file == nullptr)
        return 1;
    for (int k = 0; k < TransformerTables::numTables; ++k)
        for (int j = 0; j < TransformerTables::tableSize; ++j)
        {
            std::uint64_t bits;
            std::memcpy (&bits, TransformerTables::table (k) + j, sizeof bits);
            unsigned char bytes[8];
            for (int i = 0; i < 8; ++i)
                bytes[i] = (unsigned char) (bits >> (8 * i));
            std::fwrite (bytes, 1, sizeof bytes, file);
        }
    return std::fclose (file) == 0 ? 0 : 1;
}
