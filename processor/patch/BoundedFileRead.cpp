/*
 * Implements the bounded file helpers by converting juce::File paths to std::filesystem paths
 * through UTF-8 and back, using the error_code overloads so that failures become false or an empty
 * string instead of exceptions. readRegularFile checks what it actually opened. On POSIX it
 * examines the open descriptor, so the type and size it checks belong to the file it reads. On
 * Windows it checks by path, then caps the stream read one byte past the limit.
 */
#include "BoundedFileRead.h"

#include <filesystem>

#if ! JUCE_WINDOWS
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace BoundedFileRead
{
namespace
{
std::filesystem::path pathOf (const juce::File& file)
{
    // u8path reads the bytes as UTF-8, so non-ASCII folder names survive whatever the platform's
    // narrow encoding is.
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}

juce::String stringOf (const std::filesystem::path& path)
{
    const auto utf8 = path.u8string();
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (utf8.data()), (int) utf8.size());
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    std::error_code error;
    // status follows symbolic links; an error (dangling link, no permission) yields false even
    // when a type was filled in.
    return std::filesystem::is_regular_file (std::filesystem::status (pathOf (file), error)) && ! error;
}

juce::String realPath (const juce::File& file)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (pathOf (file), error);
    return error ? juce::String() : stringOf (path);
}

juce::String resolvedPath (const juce::File& file)
{
    std::error_code error;
    const auto path = std::filesystem::weakly_canonical (pathOf (file), error);
    return error ? juce::String() : stringOf (path);
}

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes)
{
#if JUCE_WINDOWS
    // Windows has no FIFOs or device files inside folders.
    if (! isRegularFile (file) || (juce::uint64) file.getSize() > (juce::uint64) maxBytes)
        return std::nullopt;

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return std::nullopt;

    juce::MemoryBlock block;
    // Asking for one byte more than allowed lets a file that grew after getSize be refused instead
    // of silently truncated.
    const auto numRead = in.readIntoMemoryBlock (block, (ssize_t) maxBytes + 1);
    if (numRead > maxBytes)
        return std::nullopt;
    return block;
#else
    struct Descriptor
    {
        ~Descriptor()
        {
            if (fd >= 0)
                ::close (fd);
        }
        int fd;
    };

    // O_NONBLOCK makes opening a FIFO with no writer return at once instead of waiting; O_NOCTTY
    // keeps a terminal device from becoming the controlling terminal; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const Descriptor descriptor { ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (descriptor.fd < 0)
        return std::nullopt;

    struct stat info
    {
    };
    // These checks run on the opened descriptor, not the path, so a file swapped in after opening
    // is never the one checked.
    if (::fstat (descriptor.fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0
        || (juce::uint64) info.st_size > (juce::uint64) maxBytes)
        return std::nullopt;

    // One byte more than the file holds: filling it means the file grew while it was read.
    const auto capacity = (size_t) info.st_size + 1;
    juce::MemoryBlock block (capacity);
    size_t total = 0;
    while (total < capacity)
    {
        const auto numRead = ::read (descriptor.fd, static_cast<char*> (block.getData()) + total, capacity - total);
        // A read interrupted by a signal is retried rather than treated as failure.
        if (numRead < 0 && errno == EINTR)
            continue;
        if (numRead < 0)
            return std::nullopt;
        if (numRead == 0)
            break;
        total += (size_t) numRead;
    }
    // Example: st_size 100 gives capacity 101; reading all 101 bytes means the file grew past its
    // checked size, so it is refused.
    if (total == capacity)
        return std::nullopt;

    block.setSize (total);
    return block;
#endif
}
} // namespace BoundedFileRead
