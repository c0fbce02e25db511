// Owner-drawn list boxes: fixed items measured once, variable ones each as they come, the
// draw actions and states a change of selection and focus gives, sorting by the owner's
// WM_COMPAREITEM, and WM_DELETEITEM for every item that goes.
#include <vector>

#include "listbox_fixture.h"

namespace zq::user::test {
namespace {

struct Drawn {
    UINT item;
    UINT action;
    UINT state;
    DWORD data;
};

class OwnerDrawTest : public ListBoxTest {
protected:
    void SetUp() override {
        ListBoxTest::SetUp();
        drawn().clear();
        deleted().clear();
        CurrentHandler() = [](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            switch (message) {
            case WM_MEASUREITEM: {
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                EXPECT_EQ(mis->CtlType, UINT(ODT_LISTBOX));
                EXPECT_EQ(mis->CtlID, UINT(kListId));
                measured().push_back(mis->itemID);
                mis->itemHeight = mis->itemData ? mis->itemData / 10 : 20;
                result = TRUE;
                return true;
            }
            case WM_DRAWITEM: {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                EXPECT_EQ(dis->CtlType, UINT(ODT_LISTBOX));
                drawn().push_back({dis->itemID, dis->itemAction, dis->itemState, dis->itemData});
                result = TRUE;
                return true;
            }
            case WM_DELETEITEM:
                deleted().push_back(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->itemData);
                result = TRUE;
                return true;
            case WM_COMPAREITEM: {
                auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
                result = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
                return true;
            }
            default: return false;
            }
        };
    }
    static std::vector<Drawn>& drawn() {
        static std::vector<Drawn> d;
        return d;
    }
    static std::vector<DWORD>& deleted() {
        static std::vector<DWORD> d;
        return d;
    }
    static std::vector<UINT>& measured() {
        static std::vector<UINT> m;
        return m;
    }
};

TEST_F(OwnerDrawTest, FixedItemsAreMeasuredOnceAndDrawnWithTheirStates) {
    measured().clear();
    HWND lb = List(LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT);
    EXPECT_EQ(measured(), (std::vector<UINT>{0}));
    EXPECT_EQ(ItemHeight(lb), 20);
    for (DWORD data : {100u, 200u, 300u}) SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_EQ(measured().size(), 1u);
    drawn().clear();
    PumpMessages();
    ASSERT_EQ(drawn().size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn()[i].item, i);
        EXPECT_EQ(drawn()[i].action, UINT(ODA_DRAWENTIRE));
        EXPECT_EQ(drawn()[i].data, 100 * (i + 1));
    }

    drawn().clear();
    SetFocus(lb);
    Click(At(lb, 1));
    const std::vector<std::pair<UINT, UINT>> expected = {
        {0, ODA_FOCUS},   // the focus comes
        {0, ODA_FOCUS},   // and leaves item 0 for item 1,
        {1, ODA_SELECT},  // which is selected,
        {1, ODA_FOCUS},   // then takes the focus
    };
    ASSERT_EQ(drawn().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(drawn()[k].item, expected[k].first) << k;
        EXPECT_EQ(drawn()[k].action, expected[k].second) << k;
    }
    EXPECT_EQ(drawn()[0].state, UINT(ODS_FOCUS));
    EXPECT_EQ(drawn()[1].state, 0u);
    EXPECT_EQ(drawn()[2].state, UINT(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(drawn()[3].data, 200u);

    // The item is its data: LB_GETTEXT gives its four bytes, LB_FINDSTRING compares them.
    DWORD data = 0;
    EXPECT_EQ(SendMessage(lb, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&data)), 4);
    EXPECT_EQ(data, 300u);
    EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), 200), 1);

    EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(deleted(), (std::vector<DWORD>{100}));
    DestroyWindow(lb);
    EXPECT_EQ(deleted(), (std::vector<DWORD>{100, 200, 300}));
}

TEST_F(OwnerDrawTest, VariableItemsAreMeasuredEachAsTheyCome) {
    HWND lb = List(LBS_OWNERDRAWVARIABLE);
    measured().clear();
    for (DWORD data : {100u, 250u, 120u}) SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(data));
    EXPECT_EQ(measured(), (std::vector<UINT>{0, 1, 2}));
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 10 + 25);
    EXPECT_EQ(r.bottom, 10 + 25 + 12);
    EXPECT_EQ(SendMessage(lb, LB_GETITEMHEIGHT, 1, 0), 25);
}

TEST_F(OwnerDrawTest, SortedItemsWithoutStringsAreOrderedByTheOwner) {
    HWND lb = List(LBS_OWNERDRAWFIXED | LBS_SORT);
    std::vector<LRESULT> indices;
    for (DWORD data : {30u, 10u, 20u, 40u}) indices.push_back(SendMessage(lb, LB_ADDSTRING, 0, static_cast<LPARAM>(data)));
    EXPECT_EQ(indices, (std::vector<LRESULT>{0, 0, 1, 3}));
    std::vector<LRESULT> order;
    for (int i = 0; i < 4; ++i) order.push_back(SendMessage(lb, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    EXPECT_EQ(order, (std::vector<LRESULT>{10, 20, 30, 40}));
}

}  // namespace
}  // namespace zq::user::test
