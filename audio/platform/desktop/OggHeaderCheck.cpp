/*
 * Checks that a memory block is one unbroken run of Ogg pages whose first stream opens with the
 * three Vorbis headers, without decoding any audio. The whole block is given to libogg at once,
 * which splits it into pages and verifies their checksums. Pages of the first stream are fed to
 * the header parser until it has its three packets; later pages are only checked and counted.
 */
#include "audio/OggHeaderCheck.h"

#include <climits>
#include <cstring>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

bool oggVorbisLooksIntact(const char* data, std::size_t size) {
    // libogg takes sizes as long, so a larger size would not survive the casts below.
    if (size == 0 || size > LONG_MAX)
        return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
    if (!buffer) {
        ogg_sync_clear(&sync);
        return false;
    }
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));

    ogg_stream_state stream;
    bool streamStarted = false;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_comment comment;
    vorbis_comment_init(&comment);

    bool intact = true;
    int headers = 0;
    std::size_t pageBytes = 0;
    ogg_page page;
    while (intact) {
        const int found = ogg_sync_pageout(&sync, &page);
        if (found == 0)
            break; // no further whole page
        if (found < 0) {
            intact = false; // bytes skipped: no page there, or its checksum is wrong
            break;
        }
        pageBytes += static_cast<std::size_t>(page.header_len + page.body_len);
        if (headers == 3)
            continue;
        if (!streamStarted) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamStarted = true;
        }
        if (ogg_stream_pagein(&stream, &page) != 0)
            continue; // a page of another stream
        ogg_packet packet;
        while (headers < 3) {
            const int got = ogg_stream_packetout(&stream, &packet);
            // No whole packet yet: a header may continue on the next page, so the outer loop
            // fetches another.
            if (got == 0)
                break;
            if (got < 0 || vorbis_synthesis_headerin(&info, &comment, &packet) != 0) {
                intact = false;
                break;
            }
            ++headers;
        }
    }
    // Trailing bytes that form no page mean a cut or damaged end.
    intact = intact && headers == 3 && pageBytes == size;

    // The stream is only initialised once a first page was found; clearing it before that would
    // read indeterminate memory.
    if (streamStarted)
        ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return intact;
}
