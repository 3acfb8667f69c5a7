/*
 * Encodes a mono signal to an Ogg Vorbis file in one pass. Samples go to the analysis in chunks,
 * which yields blocks, then packets, then pages, and the pages are written to disk. Each stage is
 * drained before the next chunk goes in. Encoder owns the library state, so each return path
 * releases it.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

// The libvorbis structures need matching clear calls however encoding ends.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set only once dsp, block and stream are initialised. An earlier return must clear just info
    // and comment.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            // The reverse of the set-up order: block refers to dsp and dsp to info, so info goes
            // last.
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// The page points into memory of the stream, so it must be written before the next page is
// requested.
bool writePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

} // namespace

bool writeOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    float quality, std::string& reason) {
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, 1, sampleRate, quality) != 0) {
        reason = "the encoder does not accept this rate and quality";
        return false;
    }
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "tarvik-soundgen");
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    // A fixed serial number keeps the output the same from run to run.
    ogg_stream_init(&enc.stream, 0x7a71);
    enc.analysing = true;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        reason = "cannot write the file";
        return false;
    }
    bool ok = true;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&enc.stream, &header);
    ogg_stream_packetin(&enc.stream, &commentHeader);
    ogg_stream_packetin(&enc.stream, &codeHeader);
    ogg_page page;
    // Flushing forces the three headers out now, so that audio starts on a fresh page as the
    // Vorbis format requires.
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        ok = ok && writePage(file, page);

    const std::size_t chunk = 1024;
    std::size_t done = 0;
    bool finished = false;
    while (!finished) {
        // 2500 samples go in as 1024, 1024 and 452, and the fourth round has count 0. Empty input
        // gets there at once.
        const std::size_t count = std::min(chunk, samples.size() - done);
        if (count == 0) {
            vorbis_analysis_wrote(&enc.dsp, 0); // marks the end of the stream
        } else {
            float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
            std::copy(samples.begin() + static_cast<long>(done),
                      samples.begin() + static_cast<long>(done + count), buffer[0]);
            vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
            done += count;
        }
        while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
                ogg_stream_packetin(&enc.stream, &packet);
                while (ogg_stream_pageout(&enc.stream, &page) != 0) {
                    // After a failed write ok stays false and nothing more is written, but the
                    // loops still drain the encoder.
                    ok = ok && writePage(file, page);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        if (count == 0)
            finished = true;
    }
    while (ogg_stream_flush(&enc.stream, &page) != 0)
        ok = ok && writePage(file, page);
    // Buffered data may reach the disk only here, so a failing close counts as a failed write.
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok)
        reason = "cannot write the file";
    return ok;
}
