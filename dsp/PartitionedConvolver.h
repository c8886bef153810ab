#pragma once

#include "FFTReal.h"

#include <memory>

// Uniformly partitioned FFT convolution, one sample per call, one or two channels.
//
// The response stretch of P x L samples (L = N / 2) is split into P partitions. Each
// complete input block of L samples is transformed once and multiplied by every
// partition; the products go into a ring of R spectra at staggered slots, so that the
// sum for a block collects block n x partition 1, block n - 1 x partition 2, ... The
// output lags the input by L samples: load the response from offset L and the lag
// cancels.
//
// Only the product with partition 1 is due when a block completes; the products with the
// later partitions are first read by the sums of later blocks, so they are made while the next
// block fills, one at a time at evenly spaced samples. That spreads the work of a block without
// changing a single operation.
//
// Loads write only the stored partitions and their spectra; activateImpulse copies those
// to the spectra in use. So a load may run on another thread as long as activateImpulse
// is not called at the same time. Several responses may be kept loaded, one per slot, so that
// switching between them is only a copy.
class PartitionedConvolver
{
public:
    PartitionedConvolver (int numPartitions, int fftSize, int ringSize, int numSlots = 1);
    ~PartitionedConvolver();

    PartitionedConvolver (const PartitionedConvolver&) = delete;
    PartitionedConvolver& operator= (const PartitionedConvolver&) = delete;

    // Stored only; the output is not scaled by it.
    void setLevel (float newLevel) { level = newLevel; }

    void reset();
    void clearBuffers();
    // Forgets the signal (input block, products, accumulators) but keeps every loaded and
    // active spectrum: the output restarts from silence with the same response.
    void clearSignal();

    void loadImpulseLeft (const float* response, int offset, int slot = 0);
    void loadImpulseRight (const float* response, int offset, int slot = 0);
    void activateImpulse (int slot = 0);

    void processSampleMono (float& sample);
    void processSampleStereo (float& left, float& right);
    void processBlockMono (float* samples, int numSamples);
    void processBlockStereo (float* left, float* right, int numSamples);

    // Complex product of two packed half spectra of length N.
    void multiplySpectra (const float* a, const float* b, float* product) const;

    int getNumPartitions() const { return numPartitions; }
    int getFftSize() const { return fftSize; }
    int getPartitionLength() const { return partitionLength; }

private:
    using Fft = ffft::FFTReal<float>;

    static std::unique_ptr<float[]> makeArray (int count);
    void loadPartitions (const float* response, int offset, float* impulse, float* loaded);
    void completeBlock (Fft& fft, float* block, float* spectrum, float* sum, float* output, float* ring,
                        const float* active);
    void sumProducts (const float* ring, float* sum) const;
    void addToOutput (const float* unscaled, float* output) const;
    void multiplyPartition (int partition, const float* spectrum, const float* active, float* ring) const;
    void startProducts (bool stereo);
    void multiplyNextPartition();
    void makeDueProducts();
    void finishProducts();

    static constexpr int maxPartitions = 16;

    float level = 1.0f;

    int numPartitions;
    int fftSize;
    int ringSize;
    int numSlots;
    int halfSize;
    int partitionLength;
    int fftSizeMinusOne;
    int ringMask;
    int halfSizeMinusOne;

    // Partition i of a set starts at i x N; the loaded sets hold one set per slot.
    std::unique_ptr<float[]> impulseLeft, impulseRight;
    std::unique_ptr<float[]> loadedLeft, loadedRight;
    std::unique_ptr<float[]> activeLeft, activeRight;
    std::unique_ptr<float[]> outputLeft, outputRight;
    // Slot s of a ring starts at s x N.
    std::unique_ptr<float[]> ringLeft, ringRight;
    std::unique_ptr<float[]> blockLeft, blockRight;
    std::unique_ptr<float[]> spectrumLeft, spectrumRight;
    std::unique_ptr<float[]> sumLeft, sumRight;
    std::unique_ptr<float[]> inverse;
    std::unique_ptr<Fft> fftLeft, fftRight, fftLoad;

    int ringPosition = 0;
    int outputPosition = 0;
    int blockCount = 0;

    // The products of the last completed block still to make: partitions nextPartition to
    // numPartitions, for the ring position of that block, for one or both channels.
    int nextPartition = 0;
    int productRingPosition = 0;
    bool productsStereo = false;
};
