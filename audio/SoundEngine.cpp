#include "SoundEngine.h"

#include "AudioDeviceAhead.h"
#include "OggDecoder.h"
#include "SoundPrefetch.h"
#include "TorvaFramework/MessageBox.h"
#include "TorvaFramework/Resources.h"

#include <AL/alc.h>
#include <cfloat>
#include <cstdio>

std::vector<SoundWrapper> wrapperTable;
std::map<std::string, SoundBuffer> bufferCache;
double masterVolume = 1.0;

namespace {

int sourceCounter = 0;
std::size_t decodedBytes = 0;
ALCdevice* audioDevice = nullptr;
ALCcontext* audioContext = nullptr;
bool muted = false;

void applyMute() {
    if (audioContext)
        alListenerf(AL_GAIN, muted ? 0.0f : 1.0f);
}

// Keeps a huge volume or pitch a huge float instead of an out-of-range conversion.
float toALfloat(double value) {
    return value > FLT_MAX ? FLT_MAX : static_cast<float>(value);
}

} // namespace

double initaudio() {
    masterVolume = 1.0;
    // Without a device there is no context, and every AL call below and later does
    // nothing: the game runs silent.
    if (const std::optional<OpenedAudio> ahead = takeAudioOpenedAhead()) {
        audioDevice = ahead->device;
        audioContext = ahead->context;
    } else {
        audioDevice = alcOpenDevice(nullptr);
        if (audioDevice)
            audioContext = alcCreateContext(audioDevice, nullptr);
    }
    alcMakeContextCurrent(audioContext);

    const ALfloat position[] = {0.0f, 0.0f, 1.0f};
    const ALfloat velocity[] = {0.0f, 0.0f, 0.0f};
    const ALfloat orientation[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_VELOCITY, velocity);
    alListenerfv(AL_ORIENTATION, orientation);
    applyMute();
    return 1;
}

void closeaudio() {
    for (SoundWrapper& wrapper : wrapperTable) {
        alSourceStop(wrapper.source);
        alDeleteSources(1, &wrapper.source);
    }
    wrapperTable.clear();
    for (auto& [path, record] : bufferCache)
        if (record.buffer)
            alDeleteBuffers(1, &record.buffer);
    bufferCache.clear();
    decodedBytes = 0;
    sourceCounter = 0;
    alcMakeContextCurrent(nullptr);
    if (audioContext)
        alcDestroyContext(audioContext);
    if (audioDevice)
        alcCloseDevice(audioDevice);
    audioContext = nullptr;
    audioDevice = nullptr;
}

void setmuted(bool on) {
    muted = on;
    applyMute();
}

bool ismuted() {
    return muted;
}

ALuint makesource() {
    ++sourceCounter;
    ALuint source = 0;
    alGenSources(1, &source);
    std::printf("source = %i / %i\n", static_cast<int>(source), sourceCounter);
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcef(source, AL_GAIN, 1.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSourcei(source, AL_LOOPING, AL_TRUE);
    return source;
}

namespace {

void fillBuffer(ALuint buffer, const DecodedSound& sound) {
    alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                 sound.samples.data(), static_cast<ALsizei>(sound.samples.size() * sizeof(short)),
                 sound.sampleRate);
}

// Gives a sound registered while its song was still being decoded its buffer, with the
// samples in it, before it first plays.
void attachWaitingBuffer(SoundWrapper& wrapper) {
    if (wrapper.waitingFor.empty())
        return;
    SoundBuffer& record = bufferCache[wrapper.waitingFor];
    if (record.pending) {
        record.pending = false;
        if (const std::optional<DecodedSound> sound = finishPrefetchedSound(wrapper.waitingFor))
            fillBuffer(record.buffer, *sound);
    }
    alSourcei(wrapper.source, AL_BUFFER, static_cast<ALint>(record.buffer));
    wrapper.waitingFor.clear();
}

} // namespace

void fillwaitingbuffer(const std::string& path, const DecodedSound& sound) {
    const auto cached = bufferCache.find(path);
    if (cached == bufferCache.end() || !cached->second.pending)
        return;
    cached->second.pending = false;
    fillBuffer(cached->second.buffer, sound);
}

bool loadsoundbuffer(SoundBuffer& record, const std::string& path) {
    // One read of the whole file and one decode from memory: start-up decodes every
    // sound of the game; the worker of SoundPrefetch may have done both already, or for
    // a song, have checked that it decodes and be decoding it still.
    std::optional<DecodedSound> sound;
    const std::size_t budget = decodedAudioBudgetValues(decodedBytes);
    if (std::optional<PrefetchedSound> prefetched = takePrefetchedSound(path, budget)) {
        std::fputs(prefetched->refusal.c_str(), stdout);
        if (prefetched->pendingValues > 0) {
            alGenBuffers(1, &record.buffer);
            decodedBytes += prefetched->pendingValues * sizeof(short);
            record.loaded = true;
            record.pending = true;
            return true;
        }
        sound = std::move(prefetched->sound);
    } else if (const std::optional<std::vector<char>> bytes = readFile(path, kMaxSoundFileBytes)) {
        sound = decodeOggVorbis(bytes->data(), bytes->size() - 1, budget); // minus the zero
    }
    if (!sound) {
        showMessage("Failed to load sound:\n" + path, "Tarvik's Quest");
        return false;
    }
    alGenBuffers(1, &record.buffer);
    fillBuffer(record.buffer, *sound);
    decodedBytes += sound->samples.size() * sizeof(short);
    record.loaded = true;
    return true;
}

bool attachbuffer(ALuint source, const std::string& path) {
    const auto cached = bufferCache.find(path);
    const bool known = cached != bufferCache.end();
    SoundBuffer& record = known ? cached->second : bufferCache[path];
    bool success = record.loaded;
    if (known) {
        std::printf("OLD BUFFER: %s\n", path.c_str());
    } else {
        success = loadsoundbuffer(record, path);
        std::printf("NEW BUFFER: %s\n", path.c_str());
    }
    // A buffer still waiting for its samples is attached when the sound first plays.
    if (!record.pending)
        alSourcei(source, AL_BUFFER, static_cast<ALint>(record.buffer));
    return success;
}

double addsound(const std::string& path) {
    const ALuint source = makesource();
    // A failed source is simply left unused; it costs nothing worth reclaiming.
    if (!attachbuffer(source, path))
        return -1;
    wrapperTable.push_back(SoundWrapper{source, bufferCache[path].pending ? path : ""});
    const int id = static_cast<int>(wrapperTable.size()) - 1;
    setsoundvolume(id, masterVolume * 10000);
    std::printf("wrapperID = %i\n", id);
    return id;
}

int soundindex(double id) {
    // Truncation toward zero: anything above -1 and below the count is a valid index.
    // Written so that NaN and huge values fail too, without an overflowing conversion.
    if (!(id > -1.0) || !(id < static_cast<double>(wrapperTable.size())))
        return -1;
    return static_cast<int>(id);
}

ALuint soundsource(double id) {
    const int index = soundindex(id);
    return index < 0 ? 0 : wrapperTable[static_cast<std::size_t>(index)].source;
}

std::size_t decodedAudioBytes() {
    return decodedBytes;
}

int soundcount() {
    return static_cast<int>(wrapperTable.size());
}

double playsound(double id) {
    if (soundindex(id) < 0)
        return -1;
    attachWaitingBuffer(wrapperTable[static_cast<std::size_t>(soundindex(id))]);
    const ALuint source = soundsource(id);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcePlay(source);
    return 1;
}

double loopsound(double id) {
    if (soundindex(id) < 0)
        return -1;
    attachWaitingBuffer(wrapperTable[static_cast<std::size_t>(soundindex(id))]);
    const ALuint source = soundsource(id);
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcePlay(source);
    return 1;
}

double setsoundvolume(double id, double value) {
    if (soundindex(id) < 0)
        return -1;
    if (value < 0)
        value = 0;
    alSourcef(soundsource(id), AL_GAIN, toALfloat(masterVolume * value / 10000));
    return 1;
}

double setsoundpitch(double id, double value) {
    if (soundindex(id) < 0)
        return -1;
    if (value < 0)
        value = 0;
    alSourcef(soundsource(id), AL_PITCH, toALfloat(value / 44100));
    return 1;
}
