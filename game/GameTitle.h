#pragma once

// The game's name: the window's title and the caption of every message the player sees.
inline constexpr const char* kGameTitle = "Tarvik's Quest";
