#pragma once
// Writes a 16-bit PCM WAV file as the samples come: the header's sizes are filled in on Close.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or replaces) the file. False with the reason in *error.
    bool Open(const std::string& path, int sampleRate, int channels, std::string* error);
    // Appends `frames` frames of interleaved samples. False once a write has failed.
    bool Write(const std::int16_t* samples, int frames);
    // Fills in the sizes and closes the file. False (with the reason) when anything failed.
    bool Close(std::string* error = nullptr);

    bool isOpen() const { return file_ != nullptr; }
    std::uint64_t framesWritten() const { return frames_; }

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 2;
    std::uint64_t frames_ = 0;
    bool failed_ = false;
};

// What a 16-bit PCM WAV file holds, read back (tests and tools).
struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;  // interleaved
};
// False with the reason when the file is not a 16-bit PCM WAV.
bool ReadWav(const std::string& path, WavData& out, std::string* error);

}  // namespace engine
