/*
 * Turns an input range and point count into lookup's offset and scale: [-1, 1] with 5 points gives
 * offset 1 and scale 2, so input 0 reads index 2.
 */
#include "Tube1TableReader.h"

void Tube1TableReader::setTableRange (float min, float max, int count)
{
    minInput = min;
    maxInput = max;
    numPoints = count;
    numTablePoints = count;
    lastIndex = count - 1;
    inputSpan = max - min;
    inputOffset = 0.0f - min;
    indexScale = (float) lastIndex / inputSpan;
    offset = (double) inputOffset;
    scale = (double) indexScale;
}
