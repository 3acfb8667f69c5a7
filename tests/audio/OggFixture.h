#pragma once

#include <string>

// Small Ogg Vorbis files made at test time with libvorbisenc, so no binary is committed.
struct OggTone {
    int channels = 1;
    int sampleRate = 22050;
    long frames = 11025;        // samples per channel; 0 writes a stream without audio
    double frequency = 440.0;   // each further channel a fifth higher
    long headerSampleRate = -1; // when >= 0, written into the header instead of the real rate
};

// The bytes of a complete Ogg Vorbis file holding a sine tone.
std::string encodeOggTone(const OggTone& tone);

// Sets every page's checksum to match its bytes again, as a deliberately crafted file
// would have.
void resealOggPages(std::string& bytes);

// encodeOggTone written to `path`; answers the path.
std::string writeOggTone(const std::string& path, const OggTone& tone);

// A valid Ogg Vorbis file (mono, 22050 Hz) whose audio is `packets` packets of one byte
// each, every one decoding to a whole long block of silence (1024 samples): a tiny file
// that decodes to a great length. The granule positions state `statedFrames` as the
// stream's length; pass packets * 1024 for an honest file.
std::string encodeOggSilenceBomb(long packets, long statedFrames);
