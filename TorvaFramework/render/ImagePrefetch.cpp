/*
 * Keeps at most one picture being read and decoded ahead, and hands it over only if path and file
 * identity still match. The worker fills an ImageRead, and take() checks it on the caller's side.
 */
#include "ImagePrefetch.h"

#include "Texture.h"
#include "TorvaFramework/FileIdentity.h"
#include "TorvaFramework/Resources.h"
#include "TorvaFramework/WorkAhead.h"

#include <memory>
#include <utility>

namespace {

// What the worker read: the file's identity at the read, and its picture.
struct ImageRead {
    FileIdentity identity;
    std::optional<PngImage> image;
};

class Prefetch {
  public:
    explicit Prefetch(std::string file) : path(std::move(file)) {
        work.start([path = path] {
            ImageRead read;
            if (const std::optional<std::vector<char>> bytes =
                    readFile(path, kMaxImageFileBytes, &read.identity))
                read.image = decodePng(reinterpret_cast<const unsigned char*>(bytes->data()),
                                       bytes->size() - 1, kMaxImageSide); // minus readFile's zero
            return read;
        });
    }

    std::optional<PrefetchedImage> take(const std::string& wanted, std::int32_t maxSide) {
        // Asking for another path leaves the work untouched, so the right caller can still take
        // it.
        if (wanted != path)
            return std::nullopt;
        std::optional<ImageRead> read = work.take();
        if (!read || !(read->identity == fileIdentity(path)))
            return std::nullopt;
        // The worker checked only kMaxImageSide; the caller's limit applies here. Returning a
        // value with no image reports a failure instead of sending the caller back to the file.
        if (read->image && (read->image->width > maxSide || read->image->height > maxSide))
            read->image.reset();
        return PrefetchedImage{std::move(read->image)};
    }

  private:
    std::string path;
    Torva::WorkAhead<ImageRead> work;
};

std::unique_ptr<Prefetch> g_prefetch;

} // namespace

void prefetchImage(const std::string& path) {
    // A taken result still leaves its Prefetch in place, so another picture can start only after
    // endImagePrefetch().
    if (!g_prefetch)
        g_prefetch = std::make_unique<Prefetch>(path);
}

std::optional<PrefetchedImage> takePrefetchedImage(const std::string& path, std::int32_t maxSide) {
    return g_prefetch ? g_prefetch->take(path, maxSide) : std::nullopt;
}

void endImagePrefetch() {
    g_prefetch.reset();
}
