#pragma once

// The centred left edge of a thing w wide in a space W wide: (W - w) / 2 with
// halves going to the even neighbour. The banner's hold and the main window's
// default place both centre by it.
int CentredLeft(int W, int w);
