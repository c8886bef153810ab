/*
 * Convolves one or two channels with a response split into P equal partitions, one sample per
 * call. Each sample goes into the input block. When L = N / 2 samples have arrived, completeBlock
 * transforms the block, multiplies it by partition 1, sums the staggered ring slots,
 * inverse-transforms, and overlap-adds into the output buffer that later calls read. The products
 * with partitions 2 to P are made one at a time by makeDueProducts while the next block fills, and
 * finishProducts makes any left over before the spectrum or the active response changes. Loads
 * transform partitions into per-slot spectra, and activation copies one slot to the active set.
 */
#include "PartitionedConvolver.h"

#include <algorithm>
#include <cassert>

#include <xmmintrin.h>

std::unique_ptr<float[]> PartitionedConvolver::makeArray (int count)
{
    // make_unique for arrays value-initialises, so each new array starts at zero before
    // clearBuffers zeroes it again.
    return std::make_unique<float[]> ((size_t) count);
}

PartitionedConvolver::PartitionedConvolver (int partitions, int size, int ring, int slots)
    : numPartitions (partitions),
      fftSize (size),
      ringSize (ring),
      numSlots (slots),
      halfSize (size / 2),
      partitionLength (size / 2),
      fftSizeMinusOne (size - 1),
      ringMask (ring - 1),
      halfSizeMinusOne (size / 2 - 1)
{
    // The ring must keep every product until its last reader, and the spectrum
    // products run over groups of 8 bins.
    assert (size >= 16 && (size & (size - 1)) == 0);
    // Offsets reach P(P+1)/2 - 1. With P = 4, partitions write at 0, 2, 5 and 9 past a block's
    // position, so R must be at least 10, which as a power of two is 16, and the mask wraps
    // positions.
    assert ((ring & (ring - 1)) == 0 && ring >= partitions * (partitions + 1) / 2);
    assert (slots >= 1);
    // sumProducts keeps one pointer per partition in a fixed array of maxPartitions entries.
    assert (partitions >= 1 && partitions <= maxPartitions);

    const int partitionSet = numPartitions * fftSize;
    impulseLeft = makeArray (partitionSet);
    impulseRight = makeArray (partitionSet);
    loadedLeft = makeArray (numSlots * partitionSet);
    loadedRight = makeArray (numSlots * partitionSet);
    activeLeft = makeArray (partitionSet);
    activeRight = makeArray (partitionSet);
    outputLeft = makeArray (fftSize);
    outputRight = makeArray (fftSize);
    ringLeft = makeArray (ringSize * fftSize);
    ringRight = makeArray (ringSize * fftSize);
    blockLeft = makeArray (fftSize);
    blockRight = makeArray (fftSize);
    spectrumLeft = makeArray (fftSize);
    spectrumRight = makeArray (fftSize);
    sumLeft = makeArray (fftSize);
    sumRight = makeArray (fftSize);
    inverse = makeArray (fftSize);
    fftLeft = std::make_unique<Fft> (fftSize);
    fftRight = std::make_unique<Fft> (fftSize);
    fftLoad = std::make_unique<Fft> (fftSize);

    clearBuffers();
}

PartitionedConvolver::~PartitionedConvolver() = default;

void PartitionedConvolver::reset()
{
    clearBuffers();
}

namespace
{
void zero (std::unique_ptr<float[]>& array, int count) { std::fill_n (array.get(), count, 0.0f); }
} // namespace

void PartitionedConvolver::clearBuffers()
{
    const int partitionSet = numPartitions * fftSize;
    zero (impulseLeft, partitionSet);
    zero (impulseRight, partitionSet);
    zero (loadedLeft, numSlots * partitionSet);
    zero (loadedRight, numSlots * partitionSet);
    zero (activeLeft, partitionSet);
    zero (activeRight, partitionSet);
    clearSignal();
}

void PartitionedConvolver::clearSignal()
{
    // numPartitions + 1 means no product is pending, so finishProducts and makeDueProducts do
    // nothing until a block completes.
    nextPartition = numPartitions + 1;
    ringPosition = 0;
    outputPosition = 0;
    blockCount = 0;
    zero (outputLeft, fftSize);
    zero (outputRight, fftSize);
    zero (ringLeft, ringSize * fftSize);
    zero (ringRight, ringSize * fftSize);
    zero (blockLeft, fftSize);
    zero (blockRight, fftSize);
    zero (spectrumLeft, fftSize);
    zero (spectrumRight, fftSize);
    zero (sumLeft, fftSize);
    zero (sumRight, fftSize);
}

void PartitionedConvolver::loadPartitions (const float* response, int offset, float* impulse, float* loaded)
{
    for (int i = 0; i < numPartitions; ++i)
    {
        float* partition = impulse + i * fftSize;
        // Partition i takes samples offset + i*L up to offset + (i+1)*L, so response must hold
        // offset + P*L samples. The zeroed second half keeps the circular product of two
        // half-filled blocks equal to the linear one.
        std::copy_n (response + offset + i * partitionLength, partitionLength, partition);
        std::fill (partition + partitionLength, partition + fftSize, 0.0f);
        // impulse only holds the time-domain source of each transform; fftLoad is used so a load
        // never touches fftLeft or fftRight.
        fftLoad->forwardTransform (loaded + i * fftSize, partition);
    }
}

void PartitionedConvolver::loadImpulseLeft (const float* response, int offset, int slot)
{
    assert (slot >= 0 && slot < numSlots);
    // Slot s's spectra start at s * P * N within the loaded set.
    loadPartitions (response, offset, impulseLeft.get(), loadedLeft.get() + slot * numPartitions * fftSize);
}

void PartitionedConvolver::loadImpulseRight (const float* response, int offset, int slot)
{
    assert (slot >= 0 && slot < numSlots);
    loadPartitions (response, offset, impulseRight.get(), loadedRight.get() + slot * numPartitions * fftSize);
}

void PartitionedConvolver::activateImpulse (int slot)
{
    assert (slot >= 0 && slot < numSlots);
    // The products of the last block belong to the spectra it completed with.
    finishProducts();
    const int partitionSet = numPartitions * fftSize;
    std::copy_n (loadedLeft.get() + slot * partitionSet, partitionSet, activeLeft.get());
    std::copy_n (loadedRight.get() + slot * partitionSet, partitionSet, activeRight.get());
}

void PartitionedConvolver::multiplySpectra (const float* a, const float* b, float* product) const
{
    const int l = halfSize;
    // As indexed here, bins 0 and L have only a real part, and bin k from 1 to L-1 keeps its real
    // part at k and its imaginary part at L + k.
    product[0] = a[0] * b[0];
    product[l] = a[l] * b[l];
    for (int k = 1; k < l; ++k)
    {
        const float re = a[k] * b[k] - a[l + k] * b[l + k];
        const float im = a[l + k] * b[k] + a[k] * b[l + k];
        product[k] = re;
        product[l + k] = im;
    }
}

void PartitionedConvolver::completeBlock (Fft& fft, float* block, float* spectrum, float* sum, float* output,
                                          float* ring, const float* active)
{
    // Only the block's first half was written, so the zero second half leaves room for the
    // product's tail.
    fft.forwardTransform (spectrum, block);
    // Only partition 1 is multiplied now; the other terms of the sum were made during earlier
    // blocks.
    multiplyPartition (1, spectrum, active, ring);
    sumProducts (ring, sum);
    // The block's second half stays zero: the inverse goes to its own buffer.
    fft.inverseTransform (sum, inverse.get());
    addToOutput (inverse.get(), output);
}

// sum = slot 0 + slot 1 + ... in that order for every bin, all partitions in one pass.
void PartitionedConvolver::sumProducts (const float* ring, float* sum) const
{
    const int n = fftSize;
    const float* slots[maxPartitions];
    for (int j = 0; j < numPartitions; ++j)
        slots[j] = ring + ((ringPosition + j * (j + 1) / 2) & ringMask) * n;

    for (int k = 0; k < n; k += 4)
    {
        // Four bins per SSE step with unaligned loads; N, a power of two of at least 16, is a
        // multiple of 4.
        __m128 total = _mm_loadu_ps (slots[0] + k);
        for (int j = 1; j < numPartitions; ++j)
            total = _mm_add_ps (total, _mm_loadu_ps (slots[j] + k));
        _mm_storeu_ps (sum + k, total);
    }
}

// Scales the inverse transform by 1 / N and adds it to the output from the read position on,
// wrapping at N, after clearing the half read during the last L calls.
void PartitionedConvolver::addToOutput (const float* unscaled, float* output) const
{
    const int l = partitionLength;
    const float scale = (float) (1.0 / (double) fftSize);
    // A block completes once every L calls, so the read position is 0 or L here. At L,
    // output[L..N) gets the new first half added to the previous tail, and output[0..L), already
    // read, is overwritten with the new tail.
    float* first = outputPosition == l ? output + l : output;
    float* second = outputPosition == l ? output : output + l;
    // The half that wraps round starts from zero, the other adds to what is there.
    for (int k = 0; k < l; ++k)
    {
        first[k] += unscaled[k] * scale;
        second[k] = 0.0f + unscaled[l + k] * scale;
    }
}

// Partition i's product is read i - 1 blocks later by term j = i - 1 of the sum, whose slot
// offset j(j+1)/2 is exactly i - 1 smaller.
void PartitionedConvolver::multiplyPartition (int partition, const float* spectrum, const float* active,
                                              float* ring) const
{
    // With productRingPosition 3, partition 3 writes slot 3 + 6 - 1 = 8, which term j = 2 reads
    // when ringPosition reaches 5 (5 + 3 = 8).
    const int slot = (productRingPosition + partition * (partition + 1) / 2 - 1) & ringMask;
    multiplySpectra (spectrum, active + (partition - 1) * fftSize, ring + slot * fftSize);
}

void PartitionedConvolver::startProducts (bool stereo)
{
    // Pending products use spectrumLeft and spectrumRight, which completeBlock is about to
    // overwrite, and the old productRingPosition, so they are made first.
    finishProducts();
    // This is set before completeBlock because partition 1's product is placed relative to it.
    productRingPosition = ringPosition;
    productsStereo = stereo;
    nextPartition = 2;
}

void PartitionedConvolver::multiplyNextPartition()
{
    multiplyPartition (nextPartition, spectrumLeft.get(), activeLeft.get(), ringLeft.get());
    if (productsStereo)
        multiplyPartition (nextPartition, spectrumRight.get(), activeRight.get(), ringRight.get());
    ++nextPartition;
}

// Partition i (2 and up) is made once (i - 1) / numPartitions of the next block has arrived.
void PartitionedConvolver::makeDueProducts()
{
    // With P = 4 and L = 64, partitions 2, 3 and 4 are made at blockCount 16, 32 and 48. At most
    // one is made per sample; any that fall behind are finished by the next startProducts.
    if (nextPartition <= numPartitions && blockCount * numPartitions >= (nextPartition - 1) * partitionLength)
        multiplyNextPartition();
}

void PartitionedConvolver::finishProducts()
{
    while (nextPartition <= numPartitions)
        multiplyNextPartition();
}

void PartitionedConvolver::processSampleMono (float& sample)
{
    // Wrapping first means outputPosition is 0, not N, when a block completes at the end of the
    // output buffer.
    if (outputPosition > fftSizeMinusOne)
        outputPosition = 0;

    if (blockCount > halfSizeMinusOne)
    {
        // This keeps ringPosition, and the productRingPosition copied from it, within 0 to R - 1.
        ringPosition &= ringMask;
        startProducts (false);
        completeBlock (*fftLeft, blockLeft.get(), spectrumLeft.get(), sumLeft.get(), outputLeft.get(), ringLeft.get(),
                       activeLeft.get());
        ringPosition += 1;
        blockCount = 0;
    }

    blockLeft[(size_t) blockCount] = sample;
    blockCount += 1;
    makeDueProducts();

    sample = outputLeft[(size_t) outputPosition];
    outputPosition += 1;
}

void PartitionedConvolver::processSampleStereo (float& left, float& right)
{
    if (outputPosition > fftSizeMinusOne)
        outputPosition = 0;

    if (blockCount > halfSizeMinusOne)
    {
        ringPosition &= ringMask;
        startProducts (true);
        completeBlock (*fftLeft, blockLeft.get(), spectrumLeft.get(), sumLeft.get(), outputLeft.get(), ringLeft.get(),
                       activeLeft.get());
        // The right channel has its own FFT and arrays and shares only inverse, which addToOutput
        // has already consumed.
        completeBlock (*fftRight, blockRight.get(), spectrumRight.get(), sumRight.get(), outputRight.get(),
                       ringRight.get(), activeRight.get());
        ringPosition += 1;
        blockCount = 0;
    }

    blockLeft[(size_t) blockCount] = left;
    blockRight[(size_t) blockCount] = right;
    blockCount += 1;
    makeDueProducts();

    left = outputLeft[(size_t) outputPosition];
    right = outputRight[(size_t) outputPosition];
    outputPosition += 1;
}

void PartitionedConvolver::processBlockMono (float* samples, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        processSampleMono (samples[i]);
}

void PartitionedConvolver::processBlockStereo (float* left, float* right, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        processSampleStereo (left[i], right[i]);
}
