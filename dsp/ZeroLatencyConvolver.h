#pragma once

#include "HeadConvolution.h"
#include "PartitionedConvolver.h"

#include <memory>

// Convolution with a long response and no latency, one or two channels: a direct-form head
// (64 taps below 68 kHz, 128 from 68 kHz) plus an early and a late partitioned engine, each
// loaded from the offset that equals its own delay. Several responses stay loaded, one per slot,
// so that switching between them is a copy.
//
// Threads: load() runs on the thread that prepares a response and writes only the slot's
// stored head and partitions; activate(), clearSignal() and process() run on the audio thread.
// The owner makes sure that load() and activate() never run at the same time. setRate(),
// clearHistories(), clearHeads() and resetEngines() run while no block is processed.
class ZeroLatencyConvolver
{
public:
    explicit ZeroLatencyConvolver (int numSlots);

    // Picks the head length and engine pair for the rate; nothing is reloaded.
    void setRate (float rate);

    // Input histories to zero.
    void clearHistories();
    // Every slot's head and the head in use to zero.
    void clearHeads();
    // Every engine to its start: positions, signal and loaded responses.
    void resetEngines();
    // Forgets the signal but keeps the responses: the output restarts from silence.
    void clearSignal();

    // Stores a response (8192 samples at the running rate) in a slot of the rate's engines.
    void load (const float* response, int slot);
    // Makes a loaded slot the one that plays.
    void activate (int slot);

    // Convolves N channels (1 or 2) in place.
    template <int N>
    void process (float* const* channels, int numSamples);

private:
    int numSlots;
    std::unique_ptr<float[]> lowHistoryLeft, lowHistoryRight;
    std::unique_ptr<float[]> highHistoryLeft, highHistoryRight;
    std::unique_ptr<float[]> headTaps;
    std::unique_ptr<float[]> preparedHeads; // the head taps of each slot in turn
    std::unique_ptr<PartitionedConvolver> lowEarlyEngine, lowLateEngine;
    std::unique_ptr<PartitionedConvolver> highEarlyEngine, highLateEngine;
    int historyIndex = 0;
    HeadConvolution heads[2];
    bool lowRate = true;
};
