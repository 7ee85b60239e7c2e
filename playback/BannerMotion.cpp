/*
 * Steps the banner one tick at a time, keeping position and hold between calls.
 */
#include "playback/BannerMotion.h"

#include "basics/Centring.h"

BannerMotion::Step BannerMotion::TimerRekTimer(int W, int w)
{
    Step step;
    if (FTimerCnt == Idle) {
        FTimerCnt = W;
        step.show = true;
    }
    if (FTimerPau == 0 && FTimerCnt == CentredLeft(W, w))
        FTimerPau = 1000;
    // The hold ends at 1, not 0, so the test above cannot restart it.
    if (FTimerPau > 1) {
        --FTimerPau;
        return step;
    }
    FTimerPau = 0;
    step.move = true;
    step.left = FTimerCnt;
    --FTimerCnt;
    if (step.left < -w) {
        FTimerCnt = Idle;
        step.finished = true;
    }
    return step;
}
