#pragma once

// The banner pass: the text enters at the right edge of the strip, moves one
// pixel a tick to the left, holds near the centre for 999 ticks, and ends once
// it has left the strip.
class BannerMotion
{
public:
    static constexpr int Idle = -1000000;

    struct Step
    {
        bool show = false;   // make the banner label visible (a new pass)
        bool move = false;   // set the label's left to left
        int left = 0;
        bool finished = false; // hide the label and stop the timer
    };

    // One tick: W is the strip's width, w the label's.
    Step TimerRekTimer(int W, int w);

    int FTimerCnt = Idle; // the label's left on its next moving tick
    int FTimerPau = 0;    // ticks of hold left; 0 when not holding
};

