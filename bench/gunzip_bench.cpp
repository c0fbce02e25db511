// Setup's decompression of a 50 MB file (GunzipFile, through the platform's DOS files)
// against the gzip program decompressing the same file to a file in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gunzip.h"
#include "kernel/dospath.h"
#include "ratio_report.h"
#include "testsupport/run_program.h"

namespace {
namespace fs = std::filesystem;

constexpr size_t kSize = 50u << 20;

bool g_workMade = false;

// A folder with the 50 MB of sample text (log-like lines, about 4:1 under gzip) and its
// gzip form, made once.
const fs::path& Work() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("zq_gunzip_bench_" + std::to_string(getpid()));
        fs::create_directories(d);
        g_workMade = true;
        std::ofstream out(d / "sample.dat", std::ios::binary);
        std::string chunk;
        unsigned x = 12345;
        size_t written = 0;
        char line[96];
        while (written < kSize) {
            x = x * 1103515245u + 12345u;
            const int n = std::snprintf(line, sizeof line, "%08X track %u level %u mixer %u.%02u\r\n", x, x >> 24,
                                        (x >> 16) & 0xFF, (x >> 8) & 0x3F, x & 0x7F);
            chunk.append(line, static_cast<size_t>(n));
            if (chunk.size() >= 1 << 16) {
                out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                written += chunk.size();
                chunk.clear();
            }
        }
        out.close();
        if (zq::test::RunProgramToFile({"gzip", "-c", "-6", (d / "sample.dat").string()}, (d / "sample.gz").string()) != 0)
            std::abort();
        fs::remove(d / "sample.dat");
        return d;
    }();
    return dir;
}

// The reference: gzip -dc of the same file.
void BM_GzipProgram(benchmark::State& state) {
    const std::string in = (Work() / "sample.gz").string(), out = (Work() / "gzip.out").string();
    for (auto _ : state)
        if (zq::test::RunProgramToFile({"gzip", "-dc", in}, out) != 0) state.SkipWithError("gzip -dc failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(out)));
}
BENCHMARK(BM_GzipProgram)->Name("gzip -dc")->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_GunzipFile(benchmark::State& state) {
    const std::string in = zq::kernel::NativeToDos((Work() / "sample.gz").string());
    const std::string out = zq::kernel::NativeToDos((Work() / "setup.out").string());
    for (auto _ : state)
        if (GunzipFile(in.c_str(), out.c_str()) != GUNZIP_OK) state.SkipWithError("GunzipFile failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(Work() / "setup.out")));
}
BENCHMARK(BM_GunzipFile)->Name("GunzipFile")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int status = zq::bench::RunWithRatios(argc, argv, "gzip -dc/real_time");
    std::error_code ec;
    if (g_workMade) fs::remove_all(Work(), ec);
    return status;
}
