/*
 * Builds Ogg Vorbis files in memory for the audio tests. The tone encoder passes sine samples
 * through libvorbis analysis, turns finished blocks into packets and lets libogg gather those into
 * pages, which are appended to a string. The silence variant uses the encoder only for its three
 * header packets and supplies hand-made audio packets itself. Page checksums can be recomputed in
 * place after a test has altered the bytes.
 */
#include "OggFixture.h"

#include "TestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisenc.h>

namespace {

// The page's pointers refer to memory owned by the stream, so the bytes are copied out before the
// next call on that stream.
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header),
               static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// The identification header holds the sample rate as a little-endian 32-bit value right
// after "\x01vorbis", the version and the channel count.
void patchSampleRate(ogg_packet& identification, long rate) {
    // The rate occupies bytes 12 to 15: one type byte, six of "vorbis", four of version and one of
    // channel count come first. 22050 is 0x5622 and is stored as 22 56 00 00.
    if (identification.bytes < 16)
        return;
    for (int i = 0; i < 4; ++i)
        identification.packet[12 + i] = static_cast<unsigned char>((rate >> (8 * i)) & 0xff);
}

} // namespace

std::string encodeOggTone(const OggTone& tone) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, tone.channels, tone.sampleRate, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A constant serial number, where a random one would make the pages differ between runs.
    ogg_stream_init(&stream, 7);

    std::string out;
    ogg_packet identification, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    // The patch must come before packetin, which copies the packet into the stream. Only the
    // stated rate changes; the tone is still encoded at sampleRate.
    if (tone.headerSampleRate >= 0)
        patchSampleRate(identification, tone.headerSampleRate);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // Flushing ends the header pages here, because Vorbis requires audio to begin on a new page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // Every finished block goes straight out as pages.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(out, page);
            }
        }
    };
    constexpr double kTwoPi = 6.283185307179586;
    for (long written = 0; written < tone.frames;) {
        // Samples go in by blocks of at most 1024: the default 11025 frames make ten full blocks
        // and one of 785. With zero frames the loop is skipped and only the end mark follows.
        const long count = std::min(1024L, tone.frames - written);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (int c = 0; c < tone.channels; ++c) {
            const double frequency = tone.frequency * std::pow(1.5, c);
            // The phase is computed from the position in the whole tone, so the sine runs on
            // unbroken from one block to the next.
            for (long i = 0; i < count; ++i)
                buffer[c][i] = static_cast<float>(
                    0.5 * std::sin(kTwoPi * frequency * double(written + i) / tone.sampleRate));
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        written += count;
        drain();
    }
    // Writing zero samples marks the end of the input. The encoder then releases its last blocks
    // and sets the end-of-stream flag, so one more drain is needed.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // The block and the analysis state go before the info they were set up from.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

void resealOggPages(std::string& bytes) {
    std::size_t at = 0;
    // 27 bytes is the fixed part of a page header, whose last byte counts the entries of the
    // segment table. The walk stops at the first position that holds no page.
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        const auto segments = static_cast<unsigned char>(bytes[at + 26]);
        const std::size_t headerLength = 27 + std::size_t(segments);
        if (at + headerLength > bytes.size())
            return;
        std::size_t bodyLength = 0;
        // The body's length is the sum of the segment table: entries 255, 255 and 10 give 520
        // bytes.
        for (std::size_t i = 0; i < segments; ++i)
            bodyLength += static_cast<unsigned char>(bytes[at + 27 + i]);
        if (at + headerLength + bodyLength > bytes.size())
            return;
        ogg_page page;
        page.header = reinterpret_cast<unsigned char*>(&bytes[at]);
        page.header_len = static_cast<long>(headerLength);
        page.body = reinterpret_cast<unsigned char*>(&bytes[at + headerLength]);
        page.body_len = static_cast<long>(bodyLength);
        // Computes the checksum over header and body and stores it in the header. As the page
        // points into the caller's string, this changes the string itself.
        ogg_page_checksum_set(&page);
        at += headerLength + bodyLength;
    }
}

std::string writeOggTone(const std::string& path, const OggTone& tone) {
    writeFile(path, encodeOggTone(tone));
    return path;
}

std::string encodeOggSilenceBomb(long packets, long statedFrames) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, 22050, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 9);

    std::string out;
    ogg_packet identification, commentPacket, codebooks;
    // No samples are ever submitted to this encoder; the headers it writes describe the modes and
    // codebooks that the one-byte packets below rely on.
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // Bit 0: an audio packet; bit 1: mode 1, the long block of the encoder's two modes;
    // bits 2 and 3: the neighbouring windows; bit 4: the channel's floor is unused, so
    // the block is silence. Nothing more needs to be read.
    unsigned char silence = 0x02;
    const long blockFrames = 1024;
    for (long i = 0; i < packets; ++i) {
        ogg_packet packet{};
        // One byte serves for every packet, as packetin copies it.
        packet.packet = &silence;
        packet.bytes = 1;
        // The three header packets are numbers 0 to 2.
        packet.packetno = 3 + i;
        packet.e_o_s = i + 1 == packets ? 1 : 0;
        const long honest = (i + 1) * blockFrames;
        // Positions grow by 1024 per packet until they reach statedFrames and then stay there.
        // With statedFrames at 3000 they read 1024, 2048, 3000, 3000, although each further packet
        // still decodes to a full block.
        packet.granulepos = std::min(honest, statedFrames);
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0)
            appendPage(out, page);
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
