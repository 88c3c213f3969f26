#pragma once
// A content folder of its own for a test: files written into it, removed again afterwards.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace torvane_test {

class TempContentDir {
 public:
  TempContentDir() {
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("torvane-content-" + std::to_string(device()) + "-" + std::to_string(device()));
    std::filesystem::create_directories(path_ / "scenes");
    std::filesystem::create_directories(path_ / "templates");
  }
  ~TempContentDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempContentDir(const TempContentDir&) = delete;
  TempContentDir& operator=(const TempContentDir&) = delete;

  std::string path() const { return path_.string(); }

  void write(const std::string& relative, const std::string& bytes) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // A silent 8-bit mono PCM WAV of the given length at 8 kHz (8 000 bytes per second).
  void writeWav(const std::string& relative, double seconds) const {
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string b = "RIFF";
    put32(b, 36 + samples);
    b += "WAVEfmt ";
    put32(b, 16);
    put16(b, 1);     // PCM
    put16(b, 1);     // mono
    put32(b, rate);  // sample rate
    put32(b, rate);  // byte rate
    put16(b, 1);     // block align
    put16(b, 8);     // bits per sample
    b += "data";
    put32(b, samples);
    b.append(samples, static_cast<char>(128));
    write(relative, b);
  }

 private:
  static void put16(std::string& b, std::uint16_t v) {
    b += static_cast<char>(v & 0xff);
    b += static_cast<char>(v >> 8);
  }
  static void put32(std::string& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xff);
  }
  std::filesystem::path path_;
};

}  // namespace torvane_test
