// The bus's wire format, listings and parameter table, without a display: what arrives
// from another process is checked before it is used.
#include <windows.h>

#include <gtest/gtest.h>

#include "x11/bus_listing.h"
#include "x11/bus_wire.h"
#include "x11/params_table.h"

namespace zq::x11 {
namespace {

TEST(BusWire, RequestsSurviveThePacking) {
    const Request cases[] = {
        {1, BusOp::Message, 0, false, 0x400001, {0x01230045, 0xFFFF1234, 0xFFFFFFFF}},
        {0xFFFF, BusOp::Call, 14, true, 0x1FFFFF, {0, 0, 0x80000000}},
        {7, BusOp::Dock, kNoSlot, false, 0xE00003, {0x12345678, 2u << 16, 0}},
    };
    for (const Request& r : cases) {
        long words[5];
        PackRequest(r, words);
        std::optional<Request> back = UnpackRequest(words);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->id, r.id);
        EXPECT_EQ(back->op, r.op);
        EXPECT_EQ(back->slot, r.slot);
        EXPECT_EQ(back->payload, r.payload);
        EXPECT_EQ(back->sender, r.sender);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(back->words[i], r.words[i]);
    }
    long words[5] = {static_cast<long>(static_cast<uint32_t>(BusOp::Last) << 16), 1, 0, 0, 0};
    EXPECT_FALSE(UnpackRequest(words)) << "an unknown operation is refused";
}

TEST(BusWire, HandleDescriptorsKeepOriginAndKind) {
    WireHandle in[kPositions] = {{Origin::Sender, false}, {Origin::Third, true}, {Origin::Receiver, false}};
    const uint16_t d = PackDescriptor(in, true);
    EXPECT_TRUE(d & kDescriptorPayload);
    WireHandle out[kPositions];
    UnpackDescriptor(d, out);
    for (int i = 0; i < kPositions; ++i) {
        EXPECT_EQ(out[i].origin, in[i].origin);
        EXPECT_EQ(out[i].menu, in[i].menu);
    }
}

TEST(BusWire, PayloadsRoundTripAndMalformedOnesAreRefused) {
    RequestPayload p;
    p.thirdBus[1] = 0xABCDEF;
    p.thirdHandle[1] = 0x1234;
    p.args[5] = -7;
    p.hasRect = true;
    p.rect[2] = -300;
    p.hasText = true;
    p.text = std::string("with\0nul", 8);
    const std::vector<uint8_t> bytes = EncodeRequestPayload(p);
    std::optional<RequestPayload> back = DecodeRequestPayload(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->thirdBus[1], p.thirdBus[1]);
    EXPECT_EQ(back->thirdHandle[1], p.thirdHandle[1]);
    EXPECT_EQ(back->args[5], -7);
    EXPECT_EQ(back->rect[2], -300);
    EXPECT_EQ(back->text, p.text);

    // Every cut short, a text length that claims more than there is, and bytes after it.
    for (size_t n = 0; n < bytes.size(); ++n) EXPECT_FALSE(DecodeRequestPayload(bytes.data(), n)) << n;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeRequestPayload(longer.data(), longer.size()));
    std::vector<uint8_t> lying = bytes;
    lying[lying.size() - p.text.size() - 1] = 0x7F;  // the length's high byte
    EXPECT_FALSE(DecodeRequestPayload(lying.data(), lying.size()));
    std::vector<uint8_t> magic = bytes;
    magic[0] ^= 1;
    EXPECT_FALSE(DecodeRequestPayload(magic.data(), magic.size()));
}

TEST(BusWire, AnOversizedTextIsCutToWhatAReceiverReads) {
    RequestPayload p;
    p.hasText = true;
    p.text.assign(kMaxPayload * 2, 'x');
    const std::vector<uint8_t> bytes = EncodeRequestPayload(p);
    EXPECT_LE(bytes.size(), kMaxPayload);
    std::optional<RequestPayload> back = DecodeRequestPayload(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    EXPECT_LT(back->text.size(), kMaxPayload);
}

TEST(BusListing, RoundTripsAndChecksEveryLength) {
    const std::vector<ListedWindow> windows = {
        {0x20, true, "ZQ:RackMain", "Tunestack"},
        {0x4567, false, "ZQ:Mixer", ""},
        {0xFFEF, true, std::string(300, 'c'), std::string(5000, 't')},
    };
    const std::vector<uint8_t> bytes = EncodeListing(windows);
    std::optional<std::vector<ListedWindow>> back = DecodeListing(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0], windows[0]);
    EXPECT_EQ((*back)[1], windows[1]);
    EXPECT_EQ((*back)[2].className.size(), 255u) << "class names are cut";
    EXPECT_EQ((*back)[2].title.size(), kMaxListedTitle) << "titles are cut";

    for (size_t n = 0; n < bytes.size(); n += 7) EXPECT_FALSE(DecodeListing(bytes.data(), n)) << n;
    std::vector<uint8_t> lying = bytes;
    lying[6 + 4] = 0xFF;  // the first title's length
    lying[6 + 5] = 0xFF;
    EXPECT_FALSE(DecodeListing(lying.data(), lying.size()));
}

TEST(MessageParams, SystemMessagesAreBuiltInAndProgramsAddTheirOwn) {
    EXPECT_EQ(ParamsOf(WM_COMMAND).lParam, static_cast<UINT>(ZQMP_HWND));
    EXPECT_EQ(ParamsOf(WM_INITMENU).wParam, static_cast<UINT>(ZQMP_HMENU));
    EXPECT_EQ(ParamsOf(WM_GETTEXT).lParam, static_cast<UINT>(ZQMP_STRING_OUT));
    EXPECT_FALSE(ParamsOf(WM_CREATE).Crosses());
    EXPECT_FALSE(ParamsOf(WM_DRAWITEM).Crosses());
    EXPECT_EQ(ParamsOf(0x03E0).wParam, static_cast<UINT>(ZQMP_HWND)) << "WM_DDE_INITIATE";
    EXPECT_EQ(ParamsOf(WM_USER + 77).wParam, static_cast<UINT>(ZQMP_VALUE)) << "user messages are plain";

    EXPECT_TRUE(ZqRegisterMessageParams(WM_USER + 1001, ZQMP_HWND, ZQMP_VALUE));
    EXPECT_EQ(ParamsOf(WM_USER + 1001).wParam, static_cast<UINT>(ZQMP_HWND));
    EXPECT_TRUE(ZqRegisterMessageParams(0xC123, ZQMP_VALUE, ZQMP_STRING_IN)) << "registered messages too";
    EXPECT_FALSE(ZqRegisterMessageParams(WM_COMMAND, ZQMP_VALUE, ZQMP_VALUE)) << "the system's stay";
    EXPECT_FALSE(ZqRegisterMessageParams(0x10000, ZQMP_VALUE, ZQMP_VALUE)) << "16-bit numbers only";
    EXPECT_FALSE(ZqRegisterMessageParams(WM_USER, ZQMP_STRING_IN, ZQMP_VALUE)) << "no string in a word";
    EXPECT_FALSE(ZqRegisterMessageParams(WM_USER, ZQMP_VALUE, 99));
}

}  // namespace
}  // namespace zq::x11
