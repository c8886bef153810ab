#pragma once

// The names a built plug-in offers a loader, read from the file itself as the loader reads them:
// the defined symbols of a Linux library's dynamic symbol table, or the names in a Windows DLL's
// export table. An empty set when the file is not what it should be.
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace exportedSymbolsDetail
{
inline std::vector<char> readWholeFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// A copy of a plain structure at an offset, when the file is long enough.
template <typename T>
bool readAt (const std::vector<char>& bytes, std::uint64_t offset, T& value)
{
    if (offset > bytes.size() || bytes.size() - offset < sizeof (T))
        return false;
    std::memcpy (&value, bytes.data() + offset, sizeof (T));
    return true;
}

// A zero-terminated name at an offset.
inline std::string nameAt (const std::vector<char>& bytes, std::uint64_t offset)
{
    if (offset >= bytes.size())
        return {};
    return { bytes.data() + offset, strnlen (bytes.data() + offset, bytes.size() - offset) };
}
} // namespace exportedSymbolsDetail

// The symbols a 64-bit ELF shared object defines for the dynamic linker (undefined ones, which
// it takes from others, are left out).
inline std::set<std::string> elfDefinedDynamicSymbols (const std::string& path)
{
    using namespace exportedSymbolsDetail;
    const auto bytes = readWholeFile (path);
    Elf64_Ehdr header {};
    if (! readAt (bytes, 0, header) || std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0
        || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};

    std::set<std::string> names;
    for (unsigned i = 0; i < header.e_shnum; ++i)
    {
        Elf64_Shdr table {}, strings {};
        if (! readAt (bytes, header.e_shoff + (std::uint64_t) i * header.e_shentsize, table) || table.sh_type != SHT_DYNSYM
            || ! readAt (bytes, header.e_shoff + (std::uint64_t) table.sh_link * header.e_shentsize, strings))
            continue;
        for (std::uint64_t at = table.sh_offset + sizeof (Elf64_Sym); at < table.sh_offset + table.sh_size;
             at += sizeof (Elf64_Sym))
        {
            Elf64_Sym symbol {};
            if (readAt (bytes, at, symbol) && symbol.st_shndx != SHN_UNDEF)
                names.insert (nameAt (bytes, strings.sh_offset + symbol.st_name));
        }
    }
    return names;
}

// The names a 64-bit Windows DLL exports (with, in exportedFunctions, how many functions its
// export table holds: an export by number alone has no name).
inline std::set<std::string> peExportedNames (const std::string& path, std::uint32_t& exportedFunctions)
{
    using namespace exportedSymbolsDetail;
    exportedFunctions = 0;
    const auto bytes = readWholeFile (path);
    std::uint32_t peOffset = 0, signature = 0;
    std::uint16_t sectionCount = 0, optionalHeaderSize = 0, magic = 0;
    if (! readAt (bytes, 0x3c, peOffset) || ! readAt (bytes, peOffset, signature) || signature != 0x00004550 // "PE\0\0"
        || ! readAt (bytes, peOffset + 6, sectionCount) || ! readAt (bytes, peOffset + 20, optionalHeaderSize))
        return {};
    const std::uint64_t optionalHeader = peOffset + 24;
    std::uint32_t exportTableRva = 0;
    if (! readAt (bytes, optionalHeader, magic) || magic != 0x20b // PE32+
        || ! readAt (bytes, optionalHeader + 112, exportTableRva) || exportTableRva == 0)
        return {};

    // File offset of a relative virtual address, through the section that holds it.
    const auto fileOffset = [&] (std::uint32_t rva) -> std::uint64_t {
        for (unsigned i = 0; i < sectionCount; ++i)
        {
            const std::uint64_t section = optionalHeader + optionalHeaderSize + (std::uint64_t) i * 40;
            std::uint32_t virtualSize = 0, virtualAddress = 0, rawData = 0;
            if (readAt (bytes, section + 8, virtualSize) && readAt (bytes, section + 12, virtualAddress)
                && readAt (bytes, section + 20, rawData) && rva >= virtualAddress && rva - virtualAddress < virtualSize)
                return (std::uint64_t) rawData + (rva - virtualAddress);
        }
        return bytes.size();
    };

    const auto directory = fileOffset (exportTableRva);
    std::uint32_t nameCount = 0, namesRva = 0;
    if (! readAt (bytes, directory + 20, exportedFunctions) || ! readAt (bytes, directory + 24, nameCount)
        || ! readAt (bytes, directory + 32, namesRva))
        return {};
    std::set<std::string> names;
    for (std::uint32_t i = 0; i < nameCount; ++i)
    {
        std::uint32_t nameRva = 0;
        if (readAt (bytes, fileOffset (namesRva) + 4 * (std::uint64_t) i, nameRva))
            names.insert (nameAt (bytes, fileOffset (nameRva)));
    }
    return names;
}
