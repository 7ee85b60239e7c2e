#pragma once

// Whether a followed player plays, as it says.
enum class PlayerStatus { Stopped, Paused, Playing };
