#pragma once

// The sound start: initaudio, then every sound of the catalogue registered in its order
// (Assets.h), each voice set made once its sounds are there, and the level music given
// its songs. Where the platform works ahead (the desktop's workers read and decode every
// sound while the window is made) it runs whole in loadAssets, before the first frame. The
// browser has no worker to do that ahead, and it lets no sound out before the player's
// first key or tap anyway: there the first frame comes first, and the sound start is
// spread over the frames after it.

// From loadAssets, before the sheet: the sound may start from here on, and where the
// platform worked ahead it starts whole now.
void beginSoundStart();

// The sound start spread over the frames: a call opens the audio, or registers sounds for
// a few milliseconds, or with `all` does everything left. No sound is registered before
// the sound files have arrived (Torva::lateResourcesArrived). Answers whether the sound
// has started; after that, and before loadAssets, it does nothing.
bool continueSoundStart(bool all);
