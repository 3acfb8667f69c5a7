#include "audio/SoundPrefetch.h"

#include "TorvaFramework/FileIdentity.h"
#include "TorvaFramework/Platform.h"
#include "TorvaFramework/Resources.h"
#include "audio/SoundEngine.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Sounds up to this many 16-bit values (three seconds of 44.1 kHz stereo) are decoded
// whole when they are checked; every effect of the game is far shorter, every song far
// longer.
constexpr std::size_t kLongSoundValues = std::size_t(1) << 18;

struct Entry {
    std::string path;
    // Written by the worker before `checked` is set, read by the main thread after.
    FileIdentity identity;
    std::size_t budgetValues = 0;
    PrefetchedSound result;
    // A long sound between its check and its decoding: the worker's alone.
    std::vector<char> bytes;
    OggDecoding decoding;
    // Under the mutex.
    bool checked = false; // result (short of a pending sound's samples) is ready
    bool taken = false;   // result handed out or dropped
    bool pending = false; // handed out as pending: the worker still decodes it
    bool asked = false;   // the main thread waits for its samples
    bool decoded = false; // samples ready in `samples`
    std::optional<DecodedSound> samples;
};

class Prefetch {
  public:
    explicit Prefetch(std::vector<std::string> paths) : entries(paths.size()) {
        for (std::size_t i = 0; i < paths.size(); ++i)
            entries[i].path = std::move(paths[i]);
        worker = std::thread([this] { run(); });
    }

    ~Prefetch() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        worker.join();
    }

    std::optional<PrefetchedSound> take(const std::string& path, std::size_t budgetValues) {
        std::unique_lock<std::mutex> lock(mutex);
        if (droppingUntaken)
            return std::nullopt;
        for (Entry& entry : entries) {
            if (entry.path != path || entry.taken)
                continue;
            ready.wait(lock, [&] { return entry.checked; });
            entry.taken = true;
            if (entry.budgetValues != budgetValues || !(entry.identity == fileIdentity(path))) {
                entry.samples.reset(); // a song decoded ahead that nobody will take
                return std::nullopt;
            }
            entry.pending = entry.result.pendingValues > 0;
            return std::move(entry.result);
        }
        return std::nullopt;
    }

    std::optional<DecodedSound> finish(const std::string& path) {
        std::unique_lock<std::mutex> lock(mutex);
        for (Entry& entry : entries) {
            if (entry.path != path || !entry.pending)
                continue;
            entry.asked = true;
            ready.wait(lock, [&] { return entry.decoded; });
            entry.pending = false;
            return std::move(entry.samples);
        }
        return std::nullopt;
    }

    void dropUntaken() {
        std::lock_guard<std::mutex> lock(mutex);
        droppingUntaken = true;
        for (Entry& entry : entries)
            if (!entry.taken)
                entry.samples.reset();
    }

  private:
    bool isStopping() {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Reads and checks one file; a short sound is decoded whole, a long one only started.
    void check(Entry& entry, std::size_t& decodedBytes) {
        entry.budgetValues = decodedAudioBudgetValues(decodedBytes);
        std::optional<std::vector<char>> bytes =
            readFile(entry.path, kMaxSoundFileBytes, &entry.identity);
        if (!bytes)
            return;
        entry.bytes = std::move(*bytes);
        if (!entry.decoding.start(entry.bytes.data(), entry.bytes.size() - 1, // minus the zero
                                  entry.budgetValues, &entry.result.refusal)) {
            entry.bytes = {};
            return;
        }
        if (entry.decoding.values() > kLongSoundValues) {
            entry.result.pendingValues = entry.decoding.values();
            decodedBytes += entry.decoding.values() * sizeof(short);
            return;
        }
        entry.result.sound = entry.decoding.finish();
        entry.bytes = {};
        decodedBytes += entry.result.sound->samples.size() * sizeof(short);
    }

    // Whether a long sound's samples may still be asked for: it was handed out as
    // pending, or may yet be. Under the mutex.
    bool isWanted(const Entry& entry) const {
        return entry.pending || (!entry.taken && !droppingUntaken);
    }

    // The long sound to decode next: the one the main thread waits for, else the first
    // still wanted; none once every one is done, or when stopping.
    Entry* nextLongSound() {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return nullptr;
        Entry* next = nullptr;
        for (Entry& entry : entries) {
            if (entry.result.pendingValues == 0 || entry.decoded)
                continue;
            if (entry.pending && entry.asked)
                return &entry;
            if (isWanted(entry) && !next)
                next = &entry;
        }
        return next;
    }

    void run() {
        std::size_t decodedBytes = 0;
        for (Entry& entry : entries) {
            if (isStopping())
                break;
            check(entry, decodedBytes);
            {
                std::lock_guard<std::mutex> lock(mutex);
                entry.checked = true;
            }
            ready.notify_all();
        }
        // Whatever the worker did not get to is left to the main thread.
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (Entry& entry : entries) {
                if (!entry.checked) {
                    entry.checked = true;
                    entry.taken = true;
                }
            }
        }
        ready.notify_all();

        while (Entry* entry = nextLongSound()) {
            std::optional<DecodedSound> samples = entry->decoding.finish();
            entry->bytes = {};
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A song dropped while it was being decoded is not kept.
                if (isWanted(*entry))
                    entry->samples = std::move(samples);
                entry->decoded = true;
            }
            ready.notify_all();
        }
        // Songs left undecoded give their bytes back.
        for (Entry& entry : entries)
            entry.bytes = {};
    }

    std::vector<Entry> entries;
    std::mutex mutex;
    std::condition_variable ready; // a check or a decoding is done
    bool stopping = false;
    bool droppingUntaken = false;
    std::thread worker;
};

std::unique_ptr<Prefetch> g_prefetch;

} // namespace

void prefetchSounds(std::vector<std::string> paths) {
    if (!g_prefetch && Torva::workersAvailable())
        g_prefetch = std::make_unique<Prefetch>(std::move(paths));
}

std::optional<PrefetchedSound> takePrefetchedSound(const std::string& path,
                                                   std::size_t budgetValues) {
    return g_prefetch ? g_prefetch->take(path, budgetValues) : std::nullopt;
}

std::optional<DecodedSound> finishPrefetchedSound(const std::string& path) {
    return g_prefetch ? g_prefetch->finish(path) : std::nullopt;
}

void endSoundPrefetch() {
    if (g_prefetch)
        g_prefetch->dropUntaken();
}
