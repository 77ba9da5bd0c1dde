/*
 * Writes and reads 16-bit PCM WAV files byte by byte, so the machine's own byte order does not
 * matter. Open writes a header with a data size of zero, Write appends samples and counts frames,
 * and Close goes back to fill in the two sizes from that count. A failed write sets failed_, which
 * stops further writes and makes Close report failure. ReadWav stands apart from the writer and
 * loads the whole file before parsing it.
 */
#include "platform/audio/wav_writer.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data chunk heading.
constexpr long kHeaderBytes = 44;

// Lowest byte first: 0x1234 in 2 bytes becomes 34 12. Bits beyond `bytes` are dropped.
void PutLe(std::uint8_t* p, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetLe(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return v;
}

// Fills kHeaderBytes bytes at `h`. The RIFF size leaves out the first 8 bytes, hence 36 plus the
// data. Stereo at 48000 Hz has a block of 4 bytes and 192000 bytes a second.
void Header(std::uint8_t* h, int rate, int channels, std::uint32_t dataBytes) {
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * 2u;
    std::memcpy(h, "RIFF", 4);
    PutLe(h + 4, 36u + dataBytes, 4);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe(h + 16, 16, 4);  // the format chunk's size
    PutLe(h + 20, 1, 2);   // PCM
    PutLe(h + 22, static_cast<std::uint32_t>(channels), 2);
    PutLe(h + 24, static_cast<std::uint32_t>(rate), 4);
    PutLe(h + 28, static_cast<std::uint32_t>(rate) * blockAlign, 4);
    PutLe(h + 32, blockAlign, 2);
    PutLe(h + 34, 16, 2);
    std::memcpy(h + 36, "data", 4);
    PutLe(h + 40, dataBytes, 4);
}

}  // namespace

// An error here goes unseen, so call Close yourself to learn whether the file is complete.
WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string* error) {
    // Finishes a file still open from before, while its path, channels and frame count are still
    // in place.
    Close();
    path_ = path;
    channels_ = channels < 1 ? 1 : channels;
    frames_ = 0;
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::uint8_t h[kHeaderBytes];
    Header(h, sampleRate, channels_, 0);
    if (std::fwrite(h, 1, sizeof h, file_) != sizeof h) {
        // The file stays open but marked as failed: Write refuses it, and Close or the destructor
        // releases it.
        failed_ = true;
        if (error) *error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    // The header's rate is written now, so Close only needs the sizes.
    return true;
}

bool WavWriter::Write(const std::int16_t* samples, int frames) {
    if (!file_ || failed_) return false;
    if (frames <= 0) return true;
    const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    // The samples go out little-endian whatever the machine.
    std::uint8_t buffer[4096];
    std::size_t done = 0;
    while (done < count) {
        // The buffer takes 2048 samples at a time, so 5000 samples go out as 2048, 2048 and 904.
        const std::size_t n = std::min(count - done, sizeof buffer / 2);
        for (std::size_t i = 0; i < n; ++i) PutLe(buffer + 2 * i, static_cast<std::uint16_t>(samples[done + i]), 2);
        if (std::fwrite(buffer, 2, n, file_) != n) {
            failed_ = true;
            return false;
        }
        done += n;
    }
    // Counted only once the whole block is out, since Close derives the header's sizes from this.
    frames_ += static_cast<std::uint64_t>(frames);
    return true;
}

bool WavWriter::Close(std::string* error) {
    // With no file open, this repeats the last outcome, so closing twice does no harm.
    if (!file_) return !failed_;
    // The cap below leaves room for the 36 header bytes, so the RIFF size cannot wrap. Stereo at
    // 48000 Hz reaches it after about 6.2 hours.
    const std::uint64_t bytes = frames_ * static_cast<std::uint64_t>(channels_) * 2u;
    // A WAV's sizes are 32 bits: a longer run keeps its samples but says the most it can.
    const auto dataBytes =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max() - 36u));
    std::uint8_t size[4];
    bool ok = !failed_;
    // Offsets 4 and 40 are where Header puts the RIFF and data sizes; the two must stay in step.
    if (ok && std::fseek(file_, 4, SEEK_SET) == 0) {
        PutLe(size, 36u + dataBytes, 4);
        ok = std::fwrite(size, 1, 4, file_) == 4;
        PutLe(size, dataBytes, 4);
        ok = ok && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    } else {
        ok = false;
    }
    // Closing flushes buffered samples, so a full disk may show up only here. It runs after a
    // failure too, to release the file.
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (!ok) {
        failed_ = true;
        if (error) *error = "writing '" + path_ + "' failed: " + std::strerror(errno);
    }
    return ok;
}

// Stops at the first data chunk, which must follow the format chunk. On failure `out` may already
// hold the format fields.
bool ReadWav(const std::string& path, WavData& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = GetLe(bytes.data() + at + 4, 4);
        const std::uint8_t* body = bytes.data() + at + 8;
        // Bytes really left after the chunk's heading; the loop condition keeps this from going
        // below zero.
        const std::size_t room = bytes.size() - at - 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0) {
            if (size < 16 || room < 16) return fail("format chunk too short");
            if (GetLe(body, 2) != 1) return fail("not PCM");
            out.channels = static_cast<int>(GetLe(body + 2, 2));
            out.sampleRate = static_cast<int>(GetLe(body + 4, 4));
            out.bitsPerSample = static_cast<int>(GetLe(body + 14, 2));
            if (out.bitsPerSample != 16) return fail("not 16-bit");
            haveFormat = true;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (!haveFormat) return fail("data before the format chunk");
            // A data size larger than the file is cut to what is there, and an odd last byte is
            // dropped.
            const std::size_t count = std::min<std::size_t>(size, room) / 2;
            out.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) out.samples[i] = static_cast<std::int16_t>(GetLe(body + 2 * i, 2));
            return true;
        }
        at += 8 + size + (size & 1u);
    }
    return fail("no data chunk");
}

}  // namespace engine
