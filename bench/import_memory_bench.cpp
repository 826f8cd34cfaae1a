// The import's peak memory: the program itself imports a PNG that declares 8192 x 8192 pixels
// (64 million grey samples in a file of some hundred kilobytes, a decompression bomb) in a process
// of its own, under an address-space limit of 200 MB (ulimit -v 200000). The counters are that
// process's peak resident memory and the file's size; a run that fails under the limit is an
// error of the benchmark. The target is at most 32 MB whatever the picture declares.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr png_uint_32 kSide = 8192;
constexpr rlim_t kAddressSpaceLimit = 200000ull * 1024;

// A grey gradient of the whole size, written row by row at the highest compression.
bool WriteBomb(const fs::path& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(kSide);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < kSide; ++y) {
    for (png_uint_32 x = 0; x < kSide; ++x) row[x] = static_cast<png_byte>((x + y) >> 6);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// Runs the import under the limit; its peak resident memory in kilobytes, or -1 when it failed.
long ImportPeakKilobytes(const fs::path& picture, const fs::path& relief) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{kAddressSpaceLimit, kAddressSpaceLimit};
    setrlimit(RLIMIT_AS, &limit);
    // The import's line about its range is not the benchmark's output.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    execl(VRCHOVAR_PROGRAM_PATH, VRCHOVAR_PROGRAM_PATH, "import", picture.c_str(), relief.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void ImportPeakMemory(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("vrchovar-import-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path picture = folder / "bomb.png";
  const fs::path relief = folder / "bomb.rds";
  if (!WriteBomb(picture)) state.SkipWithError("the picture could not be written");
  long peak = 0;
  for (auto _ : state) {
    fs::remove(relief);
    peak = ImportPeakKilobytes(picture, relief);
    if (peak < 0) {
      state.SkipWithError("the import failed under the 200 MB limit");
      break;
    }
  }
  state.counters["peak_resident_MB"] = static_cast<double>(peak) / 1024.0;
  state.counters["file_KB"] = static_cast<double>(fs::file_size(picture)) / 1024.0;
  fs::remove_all(folder);
}

BENCHMARK(ImportPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
