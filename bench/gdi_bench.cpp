// Speed of the rasterizer on a player's face (632 x 100, colour): fills, lines, text and
// blits, each against a plain copy of the face's pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "ratio_report.h"
#include "windows.h"

namespace {

constexpr int kFaceWidth = 632, kFaceHeight = 100;
constexpr int kCellWidth = 16, kCellHeight = 21;  // a dot-matrix glyph cell

// The DCs every benchmark draws with, made once on first use.
struct Scene {
    HDC face = HDC(), source = HDC(), glyph = HDC();
    HBRUSH brush = HBRUSH();

    Scene() {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        face = CreateCompatibleDC(screen);
        source = CreateCompatibleDC(screen);
        glyph = CreateCompatibleDC(screen);
        SelectObject(face, CreateCompatibleBitmap(screen, kFaceWidth, kFaceHeight));
        SelectObject(source, CreateCompatibleBitmap(screen, kFaceWidth, kFaceHeight));
        DeleteDC(screen);
        RECT all{0, 0, kFaceWidth, kFaceHeight};
        HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(source, &all, grey);
        DeleteObject(grey);
        // A glyph cell: 5 x 7 dots of 2 x 2 pixels, every other one set.
        std::vector<BYTE> bits(static_cast<size_t>(kCellHeight) * 2, 0);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if ((r + c) % 2 == 0)
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx) {
                            int x = 1 + 3 * c + dx, y = 1 + 3 * r + dy;
                            bits[static_cast<size_t>(y) * 2 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                        }
        SelectObject(glyph, CreateBitmap(kCellWidth, kCellHeight, 1, 1, bits.data()));
        brush = CreateSolidBrush(RGB(0, 255, 255));
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The reference: copying the face's bytes once.
void BM_Memcpy(benchmark::State& state) {
    std::vector<uint32_t> from(static_cast<size_t>(kFaceWidth) * kFaceHeight, 0x00C0C0C0), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Name("memcpy");

void BM_FillRect(benchmark::State& state) {
    Scene& s = TheScene();
    RECT all{0, 0, kFaceWidth, kFaceHeight};
    for (auto _ : state) FillRect(s.face, &all, s.brush);
}
BENCHMARK(BM_FillRect)->Name("FillRect/face");

// 200 lines from a fixed set of ends: all directions, short and long.
void BM_Lines(benchmark::State& state) {
    Scene& s = TheScene();
    HPEN pen = CreatePen(PS_SOLID, static_cast<int>(state.range(0)), RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(s.face, pen);
    std::vector<POINT> ends;
    unsigned seed = 12345;
    auto next = [&](int limit) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(limit));
    };
    for (int i = 0; i < 400; ++i) ends.push_back({next(kFaceWidth), next(kFaceHeight)});
    for (auto _ : state)
        for (size_t i = 0; i < ends.size(); i += 2) {
            MoveToEx(s.face, ends[i].x, ends[i].y, nullptr);
            LineTo(s.face, ends[i + 1].x, ends[i + 1].y);
        }
    SelectObject(s.face, old);
    DeleteObject(pen);
}
BENCHMARK(BM_Lines)->Name("Lines200/width")->Arg(1)->Arg(2);

void BM_TextOut(benchmark::State& state, int height, int weight) {
    Scene& s = TheScene();
    HFONT font = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ old = SelectObject(s.face, font);
    SetBkMode(s.face, TRANSPARENT);
    static const char kLine[] = "02 Nocturne in E flat major, Op. 9 No. 2 - 4:33";
    for (auto _ : state) TextOut(s.face, 4, 40, kLine, static_cast<int>(sizeof kLine - 1));
    SelectObject(s.face, old);
    DeleteObject(font);
}
BENCHMARK_CAPTURE(BM_TextOut, arial_9, -9, FW_NORMAL)->Name("TextOut/Arial-9");
BENCHMARK_CAPTURE(BM_TextOut, arial_14_bold, 14, FW_BOLD)->Name("TextOut/Arial14bold");

void BM_BitBltCopy(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) BitBlt(s.face, 0, 0, kFaceWidth, kFaceHeight, s.source, 0, 0, SRCCOPY);
}
BENCHMARK(BM_BitBltCopy)->Name("BitBlt/SRCCOPY/face");

void BM_MergeCopyCell(benchmark::State& state) {
    Scene& s = TheScene();
    HGDIOBJ old = SelectObject(s.face, s.brush);
    for (auto _ : state) BitBlt(s.face, 100, 40, kCellWidth, kCellHeight, s.glyph, 0, 0, MERGECOPY);
    SelectObject(s.face, old);
}
BENCHMARK(BM_MergeCopyCell)->Name("BitBlt/MERGECOPY/cell");

}  // namespace

int main(int argc, char** argv) { return zq::bench::RunWithRatios(argc, argv, "memcpy"); }
