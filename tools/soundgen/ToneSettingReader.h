#pragma once

#include "SettingReader.h"
#include "Tone.h"

// The settings that songs' voices and effects' layers share: wave, volume, envelope,
// vibrato, noise and detune. handled is false when the line is none of them.
bool readToneSetting(SettingReader& reader, ToneSettings& tone, bool& handled);
