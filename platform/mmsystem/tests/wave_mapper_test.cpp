// Recording compressed formats through the wave mapper, as the Wave Player does: the null
// device records a sine from a WAV file, the program's buffers get whole encoded units, the
// result is written with mmio into a RIFF WAVE file (fmt, fact, data) and read back with
// libsndfile, and the tools of other makers accept the file.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mmsystem/wave_mapper_stream.h"
#include "msacm.h"
#include "wave_test_support.h"

namespace zq::mm::test {
namespace {

// A format as the program holds it: a WAVEFORMATEX and its extra bytes.
struct ProgramFormat {
    unsigned char bytes[64] = {};
    WAVEFORMATEX& wfx() { return *reinterpret_cast<WAVEFORMATEX*>(bytes); }
    const WAVEFORMAT* wf() const { return reinterpret_cast<const WAVEFORMAT*>(bytes); }
    WORD samplesPerBlock() const { return static_cast<WORD>(bytes[18] | bytes[19] << 8); }
};

// The compression manager's format of a tag for 16-bit PCM of this rate and channels.
ProgramFormat Suggested(WORD tag, unsigned rate, unsigned channels) {
    const WORD align = static_cast<WORD>(2 * channels);
    WAVEFORMATEX pcm{WAVE_FORMAT_PCM, static_cast<WORD>(channels), rate, rate * align, align, 16, 0};
    ProgramFormat f;
    f.wfx().wFormatTag = tag;
    EXPECT_EQ(acmFormatSuggest(HACMDRIVER(), &pcm, &f.wfx(), sizeof f.bytes, ACM_FORMATSUGGESTF_WFORMATTAG),
              MMSYSERR_NOERROR);
    return f;
}

// Channel c is a sine of 440 * (c + 1) Hz, so that swapped channels show.
std::vector<int16_t> Source(unsigned rate, unsigned channels, double seconds) {
    const size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<int16_t> out(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
            out[i * channels + c] =
                static_cast<int16_t>(std::lround(16000 * std::sin(2 * M_PI * 440 * (c + 1) * double(i) / rate)));
    return out;
}

std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out(samples.size() * 2);
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

// Frames of a sound file as libsndfile decodes them; empty when it cannot be read.
std::vector<int16_t> Decode(const std::string& path, SF_INFO& info) {
    info = {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<int16_t> out(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t n = sf_readf_short(f, out.data(), info.frames);
    out.resize(static_cast<size_t>(n) * static_cast<size_t>(info.channels));
    sf_close(f);
    return out;
}

// A WAV file of `frames` frames of the samples written by libsndfile's own encoder.
void WriteWithLibsndfile(const std::string& path, int subtype, unsigned rate, unsigned channels,
                         const std::vector<int16_t>& samples, size_t frames) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = static_cast<int>(channels);
    info.format = SF_FORMAT_WAV | subtype;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_short(f, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(f);
}

// The bytes of a WAVE file's data chunk, read with mmio.
std::vector<uint8_t> DataChunk(const std::string& path) {
    HMMIO io = mmioOpen(const_cast<LPSTR>(path.c_str()), nullptr, MMIO_READ);
    if (!io) return {};
    MMCKINFO riff{}, data{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    std::vector<uint8_t> out;
    if (mmioDescend(io, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
        mmioDescend(io, &data, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
        out.resize(data.cksize);
        out.resize(static_cast<size_t>(
            std::max<LONG>(0, mmioRead(io, reinterpret_cast<char*>(out.data()), static_cast<LONG>(out.size())))));
    }
    mmioClose(io, 0);
    return out;
}

// The file the Wave Player writes: RIFF WAVE with fmt (18 + cbSize bytes), fact and data.
void WriteRecording(const std::string& path, ProgramFormat& format, DWORD samples, const std::vector<uint8_t>& data) {
    HMMIO io = mmioOpen(const_cast<LPSTR>(path.c_str()), nullptr, MMIO_CREATE | MMIO_WRITE | MMIO_ALLOCBUF);
    ASSERT_TRUE(io);
    MMCKINFO riff{}, chunk{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(mmioCreateChunk(io, &riff, MMIO_CREATERIFF), MMSYSERR_NOERROR);
    const auto put = [&](FOURCC id, const void* bytes, LONG size) {
        chunk = {};
        chunk.ckid = id;
        ASSERT_EQ(mmioCreateChunk(io, &chunk, 0), MMSYSERR_NOERROR);
        ASSERT_EQ(mmioWrite(io, static_cast<const char*>(bytes), size), size);
        ASSERT_EQ(mmioAscend(io, &chunk, 0), MMSYSERR_NOERROR);
    };
    put(mmioFOURCC('f', 'm', 't', ' '), format.bytes, LONG(sizeof(WAVEFORMATEX) + format.wfx().cbSize));
    put(mmioFOURCC('f', 'a', 'c', 't'), &samples, 4);
    put(mmioFOURCC('d', 'a', 't', 'a'), data.data(), static_cast<LONG>(data.size()));
    ASSERT_EQ(mmioAscend(io, &riff, 0), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioClose(io, 0), MMSYSERR_NOERROR);
}

double SnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& decoded, size_t samples) {
    double signal = 0, noise = 0;
    for (size_t i = 0; i < samples; ++i) {
        const double s = reference[i], d = decoded[i];
        signal += s * s;
        noise += (s - d) * (s - d);
    }
    return noise == 0 ? 1000 : 10 * std::log10(signal / noise);
}

struct Case {
    const char* name;
    WORD tag;
    unsigned rate, channels;
    int subtype;      // libsndfile's, for the check of the file
    bool sameBytes;   // the data is what libsndfile's own writer makes of the samples recorded
    double minSnrDb;  // of the decoded samples against the source; 0: not checked
};

// GSM 6.10 is a speech coder: a pure tone comes through recognisably but not finely (about
// 20 dB here; IMA ADPCM about 25 to 30 dB).
const Case kCases[] = {
    {"MuLawMono8000", WAVE_FORMAT_MULAW, 8000, 1, SF_FORMAT_ULAW, true, 0},
    {"ALawStereo22050", WAVE_FORMAT_ALAW, 22050, 2, SF_FORMAT_ALAW, true, 0},
    {"ImaAdpcmMono11025", WAVE_FORMAT_IMA_ADPCM, 11025, 1, SF_FORMAT_IMA_ADPCM, true, 20},
    // 1024-byte blocks: a size libsndfile's own writer does not use for this format.
    {"ImaAdpcmStereo22050", WAVE_FORMAT_IMA_ADPCM, 22050, 2, SF_FORMAT_IMA_ADPCM, false, 20},
    {"Gsm610Mono8000", WAVE_FORMAT_GSM610, 8000, 1, SF_FORMAT_GSM610, true, 15},
};

class WaveMapperRecordTest : public NullDeviceTest, public testing::WithParamInterface<Case> {};

DWORD Position(HWAVEIN in, UINT type) {
    MMTIME t{};
    t.wType = type;
    EXPECT_EQ(waveInGetPosition(in, &t, sizeof t), MMSYSERR_NOERROR);
    EXPECT_EQ(t.wType, type);
    return t.u.sample;
}

TEST_P(WaveMapperRecordTest, RecordsAFileOthersDecode) {
    const Case& c = GetParam();
    const std::vector<int16_t> source = Source(c.rate, c.channels, 0.6);
    WriteWav(Path("source.wav"), c.rate, c.channels, 16, Bytes(source));
    UseInput(Path("source.wav"));
    ProgramFormat format = Suggested(c.tag, c.rate, c.channels);
    const WAVEFORMATEX& w = format.wfx();
    const unsigned unit = w.nBlockAlign;
    const unsigned unitFrames = w.cbSize ? format.samplesPerBlock() : 1;

    HWAVEIN in{};
    ASSERT_EQ(waveInOpen(&in, WAVE_MAPPER, format.wf(), 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    // A buffer too small for one block can never be filled: it comes back at once, empty.
    if (unit > 1) {
        std::vector<char> small(unit - 1);
        WAVEHDR h{};
        h.lpData = small.data();
        h.dwBufferLength = unit - 1;
        ASSERT_EQ(waveInPrepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(in, &h, sizeof h), MMSYSERR_NOERROR);
        EXPECT_TRUE(h.dwFlags & WHDR_DONE);
        EXPECT_EQ(h.dwBytesRecorded, 0u);
        EXPECT_EQ(waveInUnprepareHeader(in, &h, sizeof h), MMSYSERR_NOERROR);
    }
    // Buffers that are not a whole number of units, so that each comes back with whole
    // units only; room for half a second.
    const size_t bufferBytes = unit > 1 ? unit * 3 + unit / 2 : 1001;
    const size_t usable = bufferBytes / unit * unit;
    const size_t count = (w.nAvgBytesPerSec / 2 + usable - 1) / usable;
    std::vector<std::vector<char>> data(count, std::vector<char>(bufferBytes));
    std::vector<WAVEHDR> headers(count);
    for (size_t i = 0; i < count; ++i) {
        headers[i].lpData = data[i].data();
        headers[i].dwBufferLength = static_cast<DWORD>(bufferBytes);
        ASSERT_EQ(waveInPrepareHeader(in, &headers[i], sizeof headers[i]), MMSYSERR_NOERROR);
        ASSERT_EQ(waveInAddBuffer(in, &headers[i], sizeof headers[i]), MMSYSERR_NOERROR);
    }

    ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Position(in, TIME_SAMPLES) < c.rate * 3 / 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
    const DWORD samples = Position(in, TIME_SAMPLES);
    const DWORD bytes = Position(in, TIME_BYTES);
    EXPECT_EQ(Position(in, TIME_MS), samples * 1000ull / c.rate);
    ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
    EXPECT_EQ(Position(in, TIME_SAMPLES), 0u);
    EXPECT_EQ(Position(in, TIME_BYTES), 0u);

    std::vector<uint8_t> recorded;
    for (size_t i = 0; i < headers.size(); ++i) {
        const WAVEHDR& h = headers[i];
        EXPECT_TRUE(h.dwFlags & WHDR_DONE) << "buffer " << i;
        EXPECT_EQ(h.dwBytesRecorded % unit, 0u) << "buffer " << i;
        recorded.insert(recorded.end(), h.lpData, h.lpData + h.dwBytesRecorded);
        EXPECT_EQ(waveInUnprepareHeader(in, &headers[i], sizeof h), MMSYSERR_NOERROR);
    }
    EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
    ASSERT_EQ(recorded.size(), bytes);
    // The position counts the real samples: all but the padding of the last unit.
    const size_t units = recorded.size() / unit;
    ASSERT_GE(samples, c.rate * 3 / 10);
    ASSERT_LE(samples, units * unitFrames);
    EXPECT_GT(samples, (units - 1) * unitFrames);

    WriteRecording(Path("take.wav"), format, samples, recorded);
    SF_INFO info;
    const std::vector<int16_t> decoded = Decode(Path("take.wav"), info);
    ASSERT_EQ(info.format, SF_FORMAT_WAV | c.subtype);
    ASSERT_EQ(info.channels, static_cast<int>(c.channels));
    ASSERT_EQ(info.samplerate, static_cast<int>(c.rate));
    ASSERT_GE(decoded.size(), samples * c.channels);
    if (c.sameBytes) {
        // libsndfile pads a last block with silence as it closes the file.
        WriteWithLibsndfile(Path("expected.wav"), c.subtype, c.rate, c.channels, source, samples);
        const std::vector<uint8_t> expected = DataChunk(Path("expected.wav"));
        ASSERT_EQ(recorded.size(), expected.size());
        size_t same = 0;
        while (same < recorded.size() && recorded[same] == expected[same]) ++same;
        EXPECT_EQ(same, recorded.size()) << "the first byte that differs";
        SF_INFO expectedInfo;
        EXPECT_EQ(Decode(Path("expected.wav"), expectedInfo), decoded);
    }
    if (c.minSnrDb > 0) {
        EXPECT_GT(SnrDb(source, decoded, samples * c.channels), c.minSnrDb);
    }

    std::string out;
    EXPECT_EQ(RunProgram({"/usr/bin/sndfile-info", Path("take.wav")}, &out), 0) << out;
    EXPECT_EQ(RunProgram({"/usr/bin/sox", "--i", Path("take.wav")}, &out), 0) << out;
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveMapperRecordTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class WaveMapperFormatTest : public NullDeviceTest {};

BOOL CALLBACK CollectFormat(HACMDRIVERID, LPACMFORMATDETAILS pafd, DWORD_PTR instance, DWORD) {
    ProgramFormat f;
    std::memcpy(f.bytes, pafd->pwfx, std::min<size_t>(pafd->cbwfx, sizeof f.bytes));
    reinterpret_cast<std::vector<ProgramFormat>*>(instance)->push_back(f);
    return TRUE;
}

MMRESULT Query(UINT device, const ProgramFormat& f, DWORD flags = 0) {
    return waveInOpen(nullptr, device, f.wf(), 0, 0, WAVE_FORMAT_QUERY | flags);
}

// The mapper records every format the compression manager offers; a device itself takes
// PCM only, as do the mapper told not to convert and the devices asked directly.
TEST_F(WaveMapperFormatTest, TheMapperTakesEveryOfferedFormat) {
    std::vector<ProgramFormat> offered;
    unsigned char buffer[64] = {};
    ACMFORMATDETAILS d{};
    d.cbStruct = sizeof d;
    d.pwfx = reinterpret_cast<WAVEFORMATEX*>(buffer);
    d.cbwfx = sizeof buffer;
    ASSERT_EQ(acmFormatEnum(HACMDRIVER(), &d, CollectFormat, reinterpret_cast<DWORD_PTR>(&offered), 0),
              MMSYSERR_NOERROR);
    size_t compressed = 0;
    for (ProgramFormat& f : offered) {
        const WORD tag = f.wfx().wFormatTag;
        const MMRESULT direct = tag == WAVE_FORMAT_PCM ? MMSYSERR_NOERROR : WAVERR_BADFORMAT;
        compressed += tag != WAVE_FORMAT_PCM;
        SCOPED_TRACE(testing::Message() << "tag " << tag << ", " << f.wfx().nSamplesPerSec << " Hz, "
                                        << f.wfx().nChannels << " channels");
        EXPECT_EQ(Query(WAVE_MAPPER, f), MMSYSERR_NOERROR);
        EXPECT_EQ(Query(0, f, WAVE_MAPPED), MMSYSERR_NOERROR);
        EXPECT_EQ(Query(0, f), direct);
        EXPECT_EQ(Query(WAVE_MAPPER, f, WAVE_FORMAT_DIRECT), direct);
    }
    EXPECT_EQ(compressed, 25u);

    HWAVEIN in{};
    ProgramFormat gsm = Suggested(WAVE_FORMAT_GSM610, 8000, 1);
    EXPECT_EQ(waveInOpen(&in, 0, gsm.wf(), 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT);
}

// Formats that are near to offered ones but not what the compression manager gives.
TEST_F(WaveMapperFormatTest, RefusesWhatIsNotOffered) {
    struct Change {
        const char* what;
        WORD tag;
        void (*apply)(ProgramFormat&);
    };
    const Change changes[] = {
        {"another block size", WAVE_FORMAT_IMA_ADPCM, [](ProgramFormat& f) { f.wfx().nBlockAlign = 512; }},
        {"no samples per block", WAVE_FORMAT_IMA_ADPCM, [](ProgramFormat& f) { f.wfx().cbSize = 0; }},
        {"samples per block that do not fill the block", WAVE_FORMAT_IMA_ADPCM,
         [](ProgramFormat& f) { f.bytes[18]--; }},
        {"another byte rate", WAVE_FORMAT_GSM610, [](ProgramFormat& f) { f.wfx().nAvgBytesPerSec++; }},
        {"GSM 6.10 at another rate", WAVE_FORMAT_GSM610, [](ProgramFormat& f) { f.wfx().nSamplesPerSec = 11025; }},
        {"u-law of 16 bits", WAVE_FORMAT_MULAW, [](ProgramFormat& f) { f.wfx().wBitsPerSample = 16; }},
        {"A-law above the devices' rates", WAVE_FORMAT_ALAW,
         [](ProgramFormat& f) { f.wfx().nSamplesPerSec = f.wfx().nAvgBytesPerSec = 96000; }},
        {"a tag that is not offered", WAVE_FORMAT_MULAW,
         [](ProgramFormat& f) { f.wfx().wFormatTag = WAVE_FORMAT_ADPCM; }},
    };
    for (const Change& c : changes) {
        ProgramFormat f = Suggested(c.tag, 8000, 1);
        ASSERT_EQ(Query(WAVE_MAPPER, f), MMSYSERR_NOERROR) << c.what;
        c.apply(f);
        EXPECT_EQ(Query(WAVE_MAPPER, f), WAVERR_BADFORMAT) << c.what;
    }
}

}  // namespace
}  // namespace zq::mm::test

namespace zq::mm::test {
namespace {

// A device stream that has exactly the frames the test gives it, so that where a
// recording stops is known.
class ScriptedInput final : public InputStream {
public:
    explicit ScriptedInput(unsigned channels) : channels_(channels) {}
    void Give(const std::vector<int16_t>& samples) { held_.insert(held_.end(), samples.begin(), samples.end()); }
    bool Start() override { return true; }
    void Stop() override { held_.clear(); }
    size_t Readable() override { return held_.size() / channels_; }
    long Read(uint8_t* data, size_t frames) override {
        const size_t n = std::min(frames, Readable()) * channels_;
        std::memcpy(data, held_.data(), n * sizeof(int16_t));
        held_.erase(held_.begin(), held_.begin() + static_cast<long>(n));
        return static_cast<long>(n / channels_);
    }

private:
    const unsigned channels_;
    std::vector<int16_t> held_;
};

struct BlockCase {
    const char* name;
    WORD tag;
    unsigned rate, channels;
};

class MappedStreamTest : public testing::TestWithParam<BlockCase> {};

// A stop in the middle of a block: the block is completed with silence and its real frames
// are counted; the next recording starts a block of its own.
TEST_P(MappedStreamTest, FlushPadsTheLastBlockAndCountsItsRealFrames) {
    const BlockCase& c = GetParam();
    MappedFormat format;
    ASSERT_TRUE(MappedFormatOf(Suggested(c.tag, c.rate, c.channels).wf(), format));
    const size_t block = format.unitFrames, ch = c.channels;
    auto* input = new ScriptedInput(c.channels);
    MappedInputStream stream(format, std::unique_ptr<InputStream>(input), MakeWaveEncoder(format));

    std::vector<int16_t> tone = Source(c.rate, c.channels, 4.0 * block / c.rate);
    tone.resize(3 * block * ch);
    const size_t first = 2 * block + block / 3;
    std::vector<uint8_t> got(3 * format.unitBytes);
    ASSERT_TRUE(stream.Start());
    input->Give({tone.begin(), tone.begin() + static_cast<long>(first * ch)});
    ASSERT_EQ(stream.Readable(), 2u);
    ASSERT_EQ(stream.Read(got.data(), 2), 2);
    EXPECT_EQ(stream.FramesOfLastRead(), 2 * block);
    stream.Flush();
    ASSERT_EQ(stream.Readable(), 1u);
    ASSERT_EQ(stream.Read(got.data() + 2 * format.unitBytes, 1), 1);
    EXPECT_EQ(stream.FramesOfLastRead(), first - 2 * block);
    stream.Stop();

    ASSERT_TRUE(stream.Start());
    input->Give({tone.begin() + static_cast<long>(first * ch), tone.end()});
    ASSERT_EQ(stream.Readable(), 0u) << "a block of its own: not yet complete";
    stream.Flush();
    ASSERT_EQ(stream.Readable(), 1u);
    std::vector<uint8_t> second(format.unitBytes);
    ASSERT_EQ(stream.Read(second.data(), 1), 1);
    EXPECT_EQ(stream.FramesOfLastRead(), 3 * block - first);
    got.insert(got.end(), second.begin(), second.end());

    // One encoder given the same frames with the silence in the same places.
    std::vector<int16_t> padded(tone.begin(), tone.begin() + static_cast<long>(first * ch));
    padded.resize(3 * block * ch, 0);
    padded.insert(padded.end(), tone.begin() + static_cast<long>(first * ch), tone.end());
    padded.resize(4 * block * ch, 0);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(MakeWaveEncoder(format)->Encode(padded.data(), 4 * block, expected));
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, MappedStreamTest,
                         testing::Values(BlockCase{"ImaAdpcmStereo22050", WAVE_FORMAT_IMA_ADPCM, 22050, 2},
                                         BlockCase{"Gsm610Mono8000", WAVE_FORMAT_GSM610, 8000, 1}),
                         [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zq::mm::test
