// LAME and libvorbisenc wrappers. Each encoder instance is local to the call, so clips can be
// encoded on several threads at once.
#include "content/gen/AudioEncode.h"

#include <lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// Turns a mono float clip into a complete MP3 or Ogg Vorbis file held in memory. Both encoders set
// up their library, feed it pieces of at most kChunk samples, then drain what it still holds
// before releasing its state. The MP3 path first converts the samples to 16 bits, while the Vorbis
// path passes the floats on unchanged. A refused setup gives an empty vector.
constexpr int kChunk = 4096;
constexpr int kOggSerial = 0x45564F47;  // fixed so the same clip always gives the same bytes

// Full scale is 32767 on both sides, so -1 gives -32767 and 0.5 rounds to 16384. The clamp comes
// first because a sample beyond full scale would not fit a short.
std::vector<short> ToPcm16(const AudioClip& clip) {
  std::vector<short> pcm(clip.samples.size());
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<short>(std::lround(std::clamp(clip.samples[i], -1.f, 1.f) * 32767.f));
  return pcm;
}

}  // namespace

std::vector<uint8_t> EncodeMp3(const AudioClip& clip, int kbps) {
  std::vector<uint8_t> out;
  lame_global_flags* lame = lame_init();
  if (!lame) return out;
  lame_set_num_channels(lame, 1);
  lame_set_in_samplerate(lame, clip.rate);
  lame_set_out_samplerate(lame, clip.rate);
  lame_set_mode(lame, MONO);
  lame_set_brate(lame, kbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_bWriteVbrTag(lame, 0);
  lame_set_quality(lame, 5);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return out;
  }
  std::vector<short> pcm = ToPcm16(clip);
  // LAME's worst case for one call is 1.25 bytes a sample plus 7200, here 5120 + 7200 = 12320
  // bytes; the flush fits in the same buffer.
  std::vector<unsigned char> buf(kChunk * 5 / 4 + 7200);
  for (size_t at = 0; at < pcm.size(); at += kChunk) {
    int n = static_cast<int>(std::min<size_t>(kChunk, pcm.size() - at));
    int bytes =
        lame_encode_buffer(lame, pcm.data() + at, nullptr, n, buf.data(), static_cast<int>(buf.size()));
    if (bytes > 0) out.insert(out.end(), buf.begin(), buf.begin() + bytes);
  }
  // LAME holds samples back until it can finish a frame, so the tail of the clip comes out only
  // here.
  int bytes = lame_encode_flush(lame, buf.data(), static_cast<int>(buf.size()));
  if (bytes > 0) out.insert(out.end(), buf.begin(), buf.begin() + bytes);
  lame_close(lame);
  return out;
}

std::vector<uint8_t> EncodeOgg(const AudioClip& clip, float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, clip.rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, kOggSerial);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  // A Vorbis stream must open with these three packets in this order. The flush below closes their
  // page, so audio starts on a fresh one.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  // A page points into memory of the stream state, so its bytes are copied before the next call on
  // the stream.
  auto putPage = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &page)) putPage(page);

  size_t at = 0;
  bool ended = false;
  while (!ended) {
    size_t n = std::min<size_t>(kChunk, clip.samples.size() - at);
    if (n == 0) {
      // Zero samples mark the end of the input, so the last packet carries the end-of-stream flag.
      // An empty clip gets here on the first pass.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      std::copy(clip.samples.begin() + static_cast<long>(at),
                clip.samples.begin() + static_cast<long>(at + n), buffer[0]);
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          putPage(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (n == 0 && !ended) {
      // The end-of-stream page is out once the last packet went in; flush whatever is left.
      while (ogg_stream_flush(&os, &page)) putPage(page);
      ended = true;
    }
  }
  // The block refers to the dsp state and that to vi, so they are cleared in that order.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace content
