/*
 * Floors half the spare width, then raises an odd half to even: 3 and 5 both give 2, -1 gives 0.
 */
#include "basics/Centring.h"

int CentredLeft(int W, int w)
{
    const int d = W - w;
    const int down = d >= 0 ? d / 2 : -((-d + 1) / 2); // floor(d / 2)
    if (d % 2 == 0)
        return down;
    return down % 2 == 0 ? down : down + 1;
}
