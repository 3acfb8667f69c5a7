#include "ImagePrefetch.h"

#include "Texture.h"
#include "TorvaFramework/FileIdentity.h"
#include "TorvaFramework/Resources.h"

#include <memory>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

#ifndef __EMSCRIPTEN__
class Prefetch {
  public:
    explicit Prefetch(std::string file) : path(std::move(file)) {
        worker = std::thread([this] { run(); });
    }

    ~Prefetch() {
        if (worker.joinable())
            worker.join();
    }

    std::optional<PrefetchedImage> take(const std::string& wanted, std::int32_t maxSide) {
        if (wanted != path || taken)
            return std::nullopt;
        // The worker writes only before it ends; joining hands its result over.
        worker.join();
        taken = true;
        if (!(identity == fileIdentity(path)))
            return std::nullopt;
        if (result.image && (result.image->width > maxSide || result.image->height > maxSide))
            result.image.reset();
        return std::move(result);
    }

  private:
    void run() {
        if (const std::optional<std::vector<char>> bytes =
                readFile(path, kMaxImageFileBytes, &identity))
            result.image = decodePng(reinterpret_cast<const unsigned char*>(bytes->data()),
                                     bytes->size() - 1, kMaxImageSide); // minus readFile's zero
    }

    std::string path;
    FileIdentity identity;
    PrefetchedImage result;
    bool taken = false;
    std::thread worker;
};

std::unique_ptr<Prefetch> g_prefetch;
#endif

} // namespace

void prefetchImage(const std::string& path) {
#ifdef __EMSCRIPTEN__
    // The web build has no threads; there the picture is read when its texture loads.
    (void)path;
#else
    if (!g_prefetch)
        g_prefetch = std::make_unique<Prefetch>(path);
#endif
}

std::optional<PrefetchedImage> takePrefetchedImage(const std::string& path, std::int32_t maxSide) {
#ifdef __EMSCRIPTEN__
    (void)path;
    (void)maxSide;
    return std::nullopt;
#else
    return g_prefetch ? g_prefetch->take(path, maxSide) : std::nullopt;
#endif
}

void endImagePrefetch() {
#ifndef __EMSCRIPTEN__
    g_prefetch.reset();
#endif
}
