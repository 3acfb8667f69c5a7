#pragma once

// The town, where every game begins and, after the ending, begins again; the storyteller
// there plays the secret song. The checks search for the crown from here.
inline constexpr const char* kStartRoom = "rm_town";
