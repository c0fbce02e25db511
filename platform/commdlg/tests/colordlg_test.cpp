// The colour dialog driven as a user drives it: the basic colours by mouse and keyboard,
// opening the mixing half, typing numbers, the field and the bar, adding custom colours,
// the hook, and what the caller's structure holds afterwards.
#include <cstdio>

#include "commdlg/colordlg_hls.h"
#include "commdlg_fixture.h"

namespace zq::commdlg::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class ColorDialogTest : public CommonDialogTest {
protected:
    CHOOSECOLOR Cc(DWORD flags = 0, COLORREF initial = 0) {
        if (!owner_) owner_ = Owner();
        for (COLORREF& c : custom_) c = kWhite;
        CHOOSECOLOR cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = owner_;
        cc.hInstance = Instance();
        cc.rgbResult = initial;
        cc.lpCustColors = custom_;
        cc.Flags = flags;
        return cc;
    }
    static HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }
    static int Number(HWND dlg, int id) { return static_cast<int>(GetDlgItemInt(dlg, id, nullptr, FALSE)); }
    static std::vector<int> Numbers(HWND dlg) {
        std::vector<int> out;
        for (int id : {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE}) out.push_back(Number(dlg, id));
        return out;
    }
    // The centre of a colour box, in screen coordinates.
    static POINT BoxPoint(HWND dlg, int grid, int index) {
        const HWND control = Item(dlg, grid);
        RECT client;
        GetClientRect(control, &client);
        const int rows = grid == COLOR_BOX1 ? 6 : 2;
        POINT at{client.right * (2 * (index % 8) + 1) / 16, client.bottom * (2 * (index / 8) + 1) / (2 * rows)};
        ClientToScreen(control, &at);
        return at;
    }
    static int Width(HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r.right - r.left;
    }

    HWND owner_;
    COLORREF custom_[16] = {};
};

TEST_F(ColorDialogTest, AClickOnABasicColourAndOkChooseIt) {
    CHOOSECOLOR cc = Cc();
    Idle([&](HWND dlg) {
        EXPECT_EQ(Text(dlg), "Color");
        EXPECT_EQ(GetFocus(), Item(dlg, COLOR_BOX1));
        EXPECT_FALSE(IsWindowVisible(Item(dlg, COLOR_RAINBOW)));
        EXPECT_FALSE(IsWindowVisible(Item(dlg, pshHelp)));
        EXPECT_TRUE(IsWindowEnabled(Item(dlg, COLOR_MIX)));
        // Black when no colour is given: no hue of its own, no saturation, no luminosity.
        EXPECT_EQ(Numbers(dlg), (std::vector<int>{160, 0, 0, 0, 0, 0}));
        Click(BoxPoint(dlg, COLOR_BOX1, 8));  // red
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Numbers(dlg), (std::vector<int>{0, 240, 120, 255, 0, 0}));
        Click(CentreOf(Item(dlg, IDOK)));
    });
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));
    for (COLORREF c : custom_) EXPECT_EQ(c, kWhite);
}

TEST_F(ColorDialogTest, TheArrowKeysMoveThroughTheBoxesAndEnterChooses) {
    CHOOSECOLOR cc = Cc(CC_RGBINIT, RGB(255, 255, 128));  // the second basic colour
    Idle([&](HWND dlg) {
        EXPECT_EQ(Numbers(dlg)[3], 255);
        InjectKeyPress(VK_RIGHT);
        InjectKeyPress(VK_DOWN);
        InjectKeyPress(VK_DOWN);
    });
    Idle([&](HWND) { InjectKeyPress(VK_RETURN); });
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(0, 255, 0));  // third row, third column
}

TEST_F(ColorDialogTest, DefineCustomColorsOpensTheMixingHalfUnlessPrevented) {
    struct Case {
        const char* what;
        DWORD flags;
        bool clickMix;
        bool open;
    };
    const Case cases[] = {
        {"narrow at first", 0, false, false},
        {"opened by the button", 0, true, true},
        {"open from the start", CC_FULLOPEN, false, true},
        {"the button disabled", CC_PREVENTFULLOPEN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHOOSECOLOR cc = Cc(c.flags | CC_SHOWHELP);
        int narrow = 0;
        Idle([&](HWND dlg) {
            narrow = Width(dlg);
            EXPECT_TRUE(IsWindowVisible(Item(dlg, pshHelp)));
            EXPECT_EQ(IsWindowEnabled(Item(dlg, COLOR_MIX)) != FALSE, !(c.flags & (CC_PREVENTFULLOPEN | CC_FULLOPEN)));
            if (c.clickMix) Click(CentreOf(Item(dlg, COLOR_MIX)));
        });
        Idle([&](HWND dlg) {
            EXPECT_EQ(IsWindowVisible(Item(dlg, COLOR_RAINBOW)) != FALSE, c.open);
            EXPECT_EQ(IsWindowVisible(Item(dlg, COLOR_ADD)) != FALSE, c.open);
            RECT mix, window;
            GetWindowRect(Item(dlg, COLOR_MIX), &mix);
            GetWindowRect(dlg, &window);
            if (c.open) {
                EXPECT_FALSE(IsWindowEnabled(Item(dlg, COLOR_MIX)));
                RECT add;
                GetWindowRect(Item(dlg, COLOR_ADD), &add);
                EXPECT_GT(window.right, add.right);
            } else {
                // A margin right of the buttons as wide as the one left of them.
                EXPECT_EQ(window.right - mix.right, mix.left - window.left);
            }
            if (c.clickMix && c.open) {
                EXPECT_GT(Width(dlg), narrow);
                EXPECT_EQ(GetFocus(), Item(dlg, COLOR_HUE));
            }
            InjectKeyPress(VK_ESCAPE);
        });
        EXPECT_FALSE(ChooseColor(&cc));
    }
}

TEST_F(ColorDialogTest, TypedNumbersMixTheColourAndTheOtherFieldsFollow) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> typed;
        std::vector<int> numbers;  // hue, sat, lum, red, green, blue afterwards
    };
    const Case cases[] = {
        {"red, green and blue", {{COLOR_RED, "0"}, {COLOR_GREEN, "128"}, {COLOR_BLUE, "255"}},
         {140, 240, 120, 0, 128, 255}},
        {"hue, saturation and luminosity", {{COLOR_HUE, "80"}, {COLOR_SAT, "240"}, {COLOR_LUM, "120"}},
         {80, 240, 120, 0, 255, 0}},
        {"a number past the largest", {{COLOR_RED, "300"}}, {0, 240, 120, 255, 0, 0}},
        {"a grey", {{COLOR_RED, "128"}, {COLOR_GREEN, "128"}, {COLOR_BLUE, "128"}}, {160, 0, 120, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHOOSECOLOR cc = Cc(CC_FULLOPEN | CC_RGBINIT, RGB(0, 0, 0));
        // Keys go to the field that has the focus when they are read: one field a step.
        for (const auto& [id, text] : c.typed) Idle([id = id, text = text](HWND dlg) { Retype(Item(dlg, id), text); });
        Idle([&](HWND dlg) {
            EXPECT_EQ(Numbers(dlg), c.numbers);
            InjectKeyPress(VK_RETURN);
        });
        ASSERT_TRUE(ChooseColor(&cc));
        EXPECT_EQ(cc.rgbResult, RGB(c.numbers[3], c.numbers[4], c.numbers[5]));
    }
}

TEST_F(ColorDialogTest, TheFieldSetsHueAndSaturationAndTheBarSetsLuminosity) {
    CHOOSECOLOR cc = Cc(CC_FULLOPEN | CC_RGBINIT, RGB(128, 128, 128));
    Idle([&](HWND dlg) {
        RECT field;
        GetWindowRect(Item(dlg, COLOR_RAINBOW), &field);
        // The top left corner inside the border: red at full saturation.
        Click({field.left + 2, field.top + 2});
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Numbers(dlg), (std::vector<int>{0, 240, 120, 255, 0, 0}));
        // Dragged to the bottom: grey, whatever the hue.
        RECT field;
        GetWindowRect(Item(dlg, COLOR_RAINBOW), &field);
        const HWND f = Item(dlg, COLOR_RAINBOW);
        SendMessage(f, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 10));
        SendMessage(f, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, field.bottom - field.top - 3));
        SendMessage(f, WM_LBUTTONUP, 0, MAKELPARAM(40, field.bottom - field.top - 3));
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Number(dlg, COLOR_SAT), 0);
        EXPECT_EQ(Number(dlg, COLOR_LUM), 120);
        RECT bar;
        GetWindowRect(Item(dlg, COLOR_LUMSCROLL), &bar);
        Click({bar.left + 6, bar.top + 2});  // above the bar's top: white
    });
    Idle([&](HWND dlg) {
        EXPECT_EQ(Number(dlg, COLOR_LUM), 240);
        EXPECT_EQ(Number(dlg, COLOR_RED), 255);
        InjectKeyPress(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(128, 128, 128));
}

TEST_F(ColorDialogTest, AddToCustomColorsFillsTheChosenBoxAndMovesOnAndOkGivesThemBack) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        CHOOSECOLOR cc = Cc(CC_FULLOPEN);
        // Keys go to the field that has the focus when they are read: one field a step.
        Idle([](HWND dlg) { Retype(Item(dlg, COLOR_RED), "10"); });
        Idle([](HWND dlg) { Click(CentreOf(Item(dlg, COLOR_ADD))); });
        Idle([](HWND dlg) { Retype(Item(dlg, COLOR_GREEN), "20"); });
        Idle([](HWND dlg) { Click(CentreOf(Item(dlg, COLOR_ADD))); });
        Idle([](HWND dlg) { Click(BoxPoint(dlg, COLOR_CUSTOM1, 9)); });
        Idle([](HWND dlg) { Retype(Item(dlg, COLOR_BLUE), "30"); });
        Idle([](HWND dlg) { Click(CentreOf(Item(dlg, COLOR_ADD))); });
        Idle([](HWND dlg) { Click(BoxPoint(dlg, COLOR_CUSTOM1, 1)); });
        Idle([&](HWND dlg) {
            EXPECT_EQ(Numbers(dlg), (std::vector<int>{Number(dlg, COLOR_HUE), Number(dlg, COLOR_SAT),
                                                      Number(dlg, COLOR_LUM), 10, 20, 0}));
            InjectKeyPress(ok ? VK_RETURN : VK_ESCAPE);
        });
        EXPECT_EQ(ChooseColor(&cc), ok ? TRUE : FALSE);
        if (ok) {
            EXPECT_EQ(cc.rgbResult, RGB(10, 20, 0));
            EXPECT_EQ(custom_[0], RGB(10, 0, 0));
            EXPECT_EQ(custom_[1], RGB(10, 20, 0));
            EXPECT_EQ(custom_[9], RGB(255, 255, 30));  // the white box chosen, then its blue typed
            EXPECT_EQ(custom_[2], kWhite);
        } else {
            for (COLORREF c : custom_) EXPECT_EQ(c, kWhite);
        }
    }
}

UINT CALLBACK VetoingHook(HWND dlg, UINT message, WPARAM, LPARAM lParam) {
    static int refusals = 0;
    if (message == WM_INITDIALOG) {
        refusals = 1;
        EXPECT_EQ(reinterpret_cast<CHOOSECOLOR*>(lParam)->lCustData, 77);
        // The hook shows a colour of its own.
        SendMessage(dlg, RegisterWindowMessage(SETRGBSTRING), 0, RGB(0, 0, 255));
        return TRUE;
    }
    if (message == RegisterWindowMessage(COLOROKSTRING)) {
        EXPECT_EQ(reinterpret_cast<CHOOSECOLOR*>(lParam)->rgbResult, RGB(0, 0, 255));
        return refusals-- > 0;
    }
    return FALSE;
}

TEST_F(ColorDialogTest, TheHookMaySetTheColourAndRefuseOk) {
    CHOOSECOLOR cc = Cc(CC_ENABLEHOOK);
    cc.lpfnHook = VetoingHook;
    cc.lCustData = 77;
    Idle([&](HWND dlg) {
        EXPECT_EQ(Numbers(dlg), (std::vector<int>{160, 240, 120, 0, 0, 255}));
        InjectKeyPress(VK_RETURN);
    });
    Idle([&](HWND) { InjectKeyPress(VK_RETURN); });  // refused once: still there
    ASSERT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
}

TEST_F(ColorDialogTest, ErrorsInTheCallersStructureKeepTheDialogAway) {
    CHOOSECOLOR cc = Cc(CC_ENABLEHOOK);
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
    cc = Cc();
    cc.lStructSize = 40;
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    cc = Cc(CC_ENABLETEMPLATE);
    cc.lpTemplateName = "NOSUCHCOLORS";
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_FINDRESFAILURE));
    // The 16-bit size, as the programs write it, is taken.
    cc = Cc(CC_RGBINIT, RGB(1, 2, 3));
    cc.lStructSize = CHOOSECOLOR_SIZE16;
    Idle([&](HWND) { InjectKeyPress(VK_RETURN); });
    EXPECT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ColorDialogTest, PicturesOfTheNarrowAndTheFullDialog) {
    const std::string dir = testing::TempDir();
    CHOOSECOLOR cc = Cc(CC_RGBINIT, RGB(0, 128, 128));
    custom_[0] = RGB(200, 100, 50);
    Idle([&](HWND dlg) {
        EXPECT_TRUE(ZqSaveWindowAsPng(dlg, (dir + "commdlg_color.png").c_str()));
        Click(CentreOf(Item(dlg, COLOR_MIX)));
    });
    Idle([&](HWND dlg) {
        EXPECT_TRUE(ZqSaveWindowAsPng(dlg, (dir + "commdlg_color_full.png").c_str()));
        InjectKeyPress(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseColor(&cc));
    std::printf("pictures in %s\n", dir.c_str());
}

TEST(ColorModel, ColoursConvertToTheDialogsHueLuminosityAndSaturationAndBack) {
    struct Case {
        COLORREF rgb;
        Hls hls;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), {0, 120, 240}},       {RGB(0, 255, 0), {80, 120, 240}},
        {RGB(0, 0, 255), {160, 120, 240}},     {RGB(255, 255, 255), {160, 240, 0}},
        {RGB(0, 0, 0), {160, 0, 0}},           {RGB(128, 128, 128), {160, 120, 0}},
        {RGB(255, 255, 0), {40, 120, 240}},    {RGB(255, 0, 255), {200, 120, 240}},
        {RGB(128, 0, 0), {0, 60, 240}},        {RGB(255, 128, 128), {0, 180, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        EXPECT_EQ(RgbToHls(c.rgb), c.hls);
        EXPECT_EQ(HlsToRgb(c.hls), c.rgb);
    }
    // Every basic colour comes back within one step of each component.
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 17) {
                const COLORREF back = HlsToRgb(RgbToHls(RGB(r, g, b)));
                ASSERT_NEAR(GetRValue(back), r, 2) << r << "," << g << "," << b;
                ASSERT_NEAR(GetGValue(back), g, 2) << r << "," << g << "," << b;
                ASSERT_NEAR(GetBValue(back), b, 2) << r << "," << g << "," << b;
            }
}

}  // namespace
}  // namespace zq::commdlg::test
