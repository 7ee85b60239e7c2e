#include "playback/BannerMotion.h"

int CentredLeft(int W, int w)
{
    const int d = W - w;
    const int down = d >= 0 ? d / 2 : -((-d + 1) / 2); // floor(d / 2)
    if (d % 2 == 0)
        return down;
    return down % 2 == 0 ? down : down + 1;
}

BannerMotion::Step BannerMotion::TimerRekTimer(int W, int w)
{
    Step step;
    if (FTimerCnt == Idle) {
        FTimerCnt = W;
        step.show = true;
    }
    if (FTimerPau == 0 && FTimerCnt == CentredLeft(W, w))
        FTimerPau = 1000;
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
