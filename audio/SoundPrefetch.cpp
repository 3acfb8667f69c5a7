/*
 * Reads and decodes sound files on one worker thread and hands each result out at most once. The
 * worker walks the entries in order, fills one without holding the mutex, then publishes it by
 * setting done under the mutex. A take for that path waits on the condition variable until then,
 * and accepts the result only if the budget and the file's identity still match. Ending the
 * prefetch destroys the shared object, which stops and joins the worker.
 */
#include "SoundPrefetch.h"

#include "SoundEngine.h"
#include "TorvaFramework/FileIdentity.h"
#include "TorvaFramework/Resources.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Entry {
    std::string path;
    FileIdentity identity;
    std::size_t budgetValues = 0;
    bool done = false;
    bool taken = false;
    PrefetchedSound result;
};

class Prefetch {
  public:
    explicit Prefetch(std::vector<std::string> paths) {
        for (std::string& path : paths)
            entries.push_back(Entry{std::move(path), {}, 0, false, false, {}});
        // Started only once entries is full: the worker holds references into the vector, so it
        // must not grow afterwards.
        worker = std::thread([this] { run(); });
    }

    ~Prefetch() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        // The worker looks at stopping only between files, so this can wait for one whole read and
        // decode.
        worker.join();
    }

    std::optional<PrefetchedSound> take(const std::string& path, std::size_t budgetValues) {
        std::unique_lock<std::mutex> lock(mutex);
        for (Entry& entry : entries) {
            // A path listed twice has two entries; skipping the taken one lets a second take reach
            // the other.
            if (entry.path != path || entry.taken)
                continue;
            ready.wait(lock, [&] { return entry.done; });
            entry.taken = true;
            if (entry.budgetValues != budgetValues || !(entry.identity == fileIdentity(path)))
                return std::nullopt;
            // A file that could not be read or decoded also ends here, as a result with an empty
            // sound; nullopt instead means there is no usable prefetch.
            return std::move(entry.result);
        }
        return std::nullopt;
    }

  private:
    void run() {
        std::size_t decodedBytes = 0;
        for (Entry& entry : entries) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping)
                    break;
            }
            // Entry fields other than done are the worker's until done is set.
            entry.identity = fileIdentity(entry.path);
            // What the earlier sounds left of the limit, counted in samples: 1,000,000 bytes
            // already decoded lower it by 500,000 values.
            entry.budgetValues = (kMaxDecodedAudioBytes - decodedBytes) / sizeof(short);
            if (const std::optional<std::vector<char>> bytes =
                    readFile(entry.path, kMaxSoundFileBytes)) {
                entry.result.sound =
                    decodeOggVorbis(bytes->data(), bytes->size() - 1, entry.budgetValues,
                                    &entry.result.refusal); // minus readFile's zero
            }
            if (entry.result.sound)
                decodedBytes += entry.result.sound->samples.size() * sizeof(short);
            {
                std::lock_guard<std::mutex> lock(mutex);
                entry.done = true;
            }
            ready.notify_all();
        }
        // Whatever the worker did not get to is left to the main thread.
        std::lock_guard<std::mutex> lock(mutex);
        // After an early stop, done keeps a take from waiting for a file that will not come, and
        // taken makes it pass the entry over.
        for (Entry& entry : entries) {
            if (!entry.done) {
                entry.done = true;
                entry.taken = true;
            }
        }
        ready.notify_all();
    }

    std::vector<Entry> entries;
    std::mutex mutex;
    std::condition_variable ready;
    bool stopping = false;
    std::thread worker;
};

std::unique_ptr<Prefetch> g_prefetch;

} // namespace

void prefetchSounds(std::vector<std::string> paths) {
#ifdef __EMSCRIPTEN__
    // The web build has no threads (starting one throws); there every sound is read when
    // it is registered, as before.
    (void)paths;
#else
    if (!g_prefetch)
        g_prefetch = std::make_unique<Prefetch>(std::move(paths));
#endif
}

std::optional<PrefetchedSound> takePrefetchedSound(const std::string& path,
                                                   std::size_t budgetValues) {
    return g_prefetch ? g_prefetch->take(path, budgetValues) : std::nullopt;
}

void endSoundPrefetch() {
    g_prefetch.reset();
}
