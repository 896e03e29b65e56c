/*
 * Encodes a generated tone in memory and returns the bytes of a complete file, which tests write
 * to disk or pass to the engine as a buffer. Header packets go first, then blocks of audio become
 * packets, packets become pages, and the pages are appended to the result.
 */
#pragma once
// Writes small Ogg Vorbis files (a quiet sine) for the sound tests.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <string>

namespace moblibtest {

// frames counts samples per channel, so 22050 frames at rate 22050 last one second in mono or
// stereo. The result is empty if the encoder refuses the rate or channel count.
inline std::string EncodeOgg(int rate, int channels, long frames) {
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 7);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.append(reinterpret_cast<const char*>(p.header), static_cast<size_t>(p.header_len));
        out.append(reinterpret_cast<const char*>(p.body), static_cast<size_t>(p.body_len));
    };
    while (ogg_stream_flush(&os, &page)) append(page);

    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(frames));
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
    vorbis_analysis_wrote(&vd, static_cast<int>(frames));
    // A write of zero frames marks the end of the stream, so the encoder releases its last blocks.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &packet)) {
            ogg_stream_packetin(&os, &packet);
            while (ogg_stream_pageout(&os, &page)) append(page);
        }
    }
    while (ogg_stream_flush(&os, &page)) append(page);
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace moblibtest
