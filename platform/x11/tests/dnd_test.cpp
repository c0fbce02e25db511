// Files dropped from another X client: the URI list read for local files, the drop handle's
// functions, and whole drops through a small XDND source of the test's own.
#include <shellapi.h>

#include "kernel/dospath.h"
#include "x11/dnd_files.h"
#include "x11/dnd_uri.h"
#include "x11/tests/display_fixture.h"

namespace zq::x11::test {
namespace {

struct UriCase {
    const char* list;
    std::vector<std::string> files;
};

const UriCase kUriCases[] = {
    {"file:///tmp/a.wav\r\n", {"/tmp/a.wav"}},
    {"file:///tmp/with%20space%C3%A9.mid\r\nfile:///b\r\n", {"/tmp/with space\xC3\xA9.mid", "/b"}},
    {"# a comment\r\nfile://localhost/x\r\nfile://thishost/y\r\n", {"/x", "/y"}},
    {"file:///no/line/end", {"/no/line/end"}},
    {"FILE:///upper/scheme\n", {"/upper/scheme"}},
    {"file:/short/form\r\n", {"/short/form"}},
    {"file:///cut?query#fragment\r\n", {"/cut"}},
    // Not local files: another host, another scheme, a relative name.
    {"file://elsewhere/z\r\nhttp://thishost/w\r\nfile:relative\r\n", {}},
    // Bad escapes and zero bytes leave the name out.
    {"file:///bad%2\r\nfile:///bad%zz\r\nfile:///nul%00byte\r\nfile:///ok\r\n", {"/ok"}},
};

TEST(DndUriTest, LocalFilesOfTheList) {
    for (const UriCase& c : kUriCases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(LocalFilesOfUriList(c.list, "thishost"), c.files);
    }
    EXPECT_EQ(LocalFilesOfUriList("file:///a\nfile:///b\nfile:///c\n", "h", 2).size(), 2u);
}

TEST(DropHandleTest, QueriesAreBoundedAndTheHandleDiesWithDragFinish) {
    const HDROP drop = MakeDropHandle({"C:\\A.WAV", "Z:\\TMP\\LONGNAME.TXT"}, {12, 34}, true);
    ASSERT_TRUE(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 19u);
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(DragQueryFile(drop, 1, buffer, 5), 4u);
    EXPECT_STREQ(buffer, "Z:\\T");
    EXPECT_EQ(DragQueryFile(drop, 0, buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "C:\\A.WAV");
    EXPECT_EQ(DragQueryFile(drop, 2, buffer, sizeof buffer), 0u);
    POINT p{};
    EXPECT_TRUE(DragQueryPoint(drop, &p));
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 34);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(drop, &p));
}

// The other end of a drag: another X client that offers a URI list.
class DndSource {
public:
    explicit DndSource(std::string list) : list_(std::move(list)) {
        d_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
        selection_ = XInternAtom(d_, "XdndSelection", False);
        uriList_ = XInternAtom(d_, "text/uri-list", False);
        copy_ = XInternAtom(d_, "XdndActionCopy", False);
        XSetSelectionOwner(d_, selection_, window_, CurrentTime);
        XSync(d_, False);
    }
    ~DndSource() {
        XDestroyWindow(d_, window_);
        XCloseDisplay(d_);
    }

    void Enter(::Window target) {
        target_ = target;
        Send("XdndEnter", 5L << 24, static_cast<long>(uriList_), 0, 0);
    }
    void Position(int rootX, int rootY) {
        status_ = -1;
        Send("XdndPosition", 0, (static_cast<long>(rootX) << 16) | rootY, CurrentTime, static_cast<long>(copy_));
    }
    void Drop() { Send("XdndDrop", 0, CurrentTime, 0, 0); }

    // Answers what the target asked; true once `done` is seen.
    void Service() {
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == ClientMessage) {
                const std::string name = AtomName(e.xclient.message_type);
                if (name == "XdndStatus") status_ = e.xclient.data.l[1] & 1;
                if (name == "XdndFinished") finished_ = (e.xclient.data.l[1] & 1) ? 1 : 0;
            } else if (e.type == SelectionRequest) {
                const XSelectionRequestEvent& r = e.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.target == uriList_) {
                    XChangeProperty(d_, r.requestor, r.property, uriList_, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(list_.data()), static_cast<int>(list_.size()));
                    reply.xselection.property = r.property;
                }
                XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
                XFlush(d_);
            }
        }
    }
    int status() const { return status_; }      // -1: none yet; 1 accepted, 0 refused
    int finished() const { return finished_; }  // -1: none yet; 1 accepted, 0 refused

private:
    void Send(const char* type, long l1, long l2, long l3, long l4) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target_;
        e.xclient.message_type = XInternAtom(d_, type, False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(window_);
        e.xclient.data.l[1] = l1;
        e.xclient.data.l[2] = l2;
        e.xclient.data.l[3] = l3;
        e.xclient.data.l[4] = l4;
        XSendEvent(d_, target_, False, NoEventMask, &e);
        XFlush(d_);
    }
    std::string AtomName(Atom a) {
        char* n = XGetAtomName(d_, a);
        std::string s = n ? n : "";
        if (n) XFree(n);
        return s;
    }

    Display* d_;
    ::Window window_, target_ = 0;
    Atom selection_, uriList_, copy_;
    std::string list_;
    int status_ = -1, finished_ = -1;
};

class DropTest : public DisplayTest {
protected:
    // Drags the list over a client point of `h` and drops it; whether the target took it.
    bool DragAndDrop(HWND h, POINT client, const std::string& list, bool drop = true) {
        DndSource source(list);
        const ::Window xid = XWindowOf(h);
        POINT screen = client;
        ClientToScreen(h, &screen);
        // Screen points of the window system are root points of the X window's place.
        RECT r;
        GetWindowRect(h, &r);
        const POINT at = RootPosition(xid);
        const int rootX = at.x + screen.x - r.left - 4, rootY = at.y + screen.y - r.top - 23;
        source.Enter(xid);
        source.Position(rootX, rootY);
        EXPECT_TRUE(PumpUntil([&] {
            source.Service();
            return source.status() >= 0;
        }));
        if (!drop) return source.status() == 1;
        source.Drop();
        EXPECT_TRUE(PumpUntil([&] {
            source.Service();
            return source.finished() >= 0;
        }));
        Pump(30);
        return source.finished() == 1;
    }

    static std::string Property(::Window xid, const char* name) {
        std::string out;
        RunProgram({"xprop", "-id", std::to_string(xid), name}, &out);
        return out;
    }
};

TEST_F(DropTest, FilesDroppedOnAnAcceptingWindowArriveAsWmDropFiles) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, "Drop", WS_EX_ACCEPTFILES);
    ShowAndWait(h);
    EXPECT_NE(Property(XWindowOf(h), "XdndAware").find("XdndAware(ATOM)"), std::string::npos);
    Log().clear();
    ASSERT_TRUE(DragAndDrop(h, {40, 50}, "file:///tmp/one%20two.wav\r\nhttp://example/x\r\nfile://localhost/etc/hosts\r\n"));
    const Sent* dropped = Last(WM_DROPFILES);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->hwnd, h);
    const HDROP drop = HDROP(static_cast<WORD>(dropped->wParam));
    ASSERT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
    char name[260];
    DragQueryFile(drop, 0, name, sizeof name);
    EXPECT_EQ(std::string(name), kernel::NativeToDos("/tmp/one two.wav"));
    DragQueryFile(drop, 1, name, sizeof name);
    EXPECT_EQ(std::string(name), kernel::NativeToDos("/etc/hosts"));
    POINT p{};
    EXPECT_TRUE(DragQueryPoint(drop, &p));
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 50);
    DragFinish(drop);
}

TEST_F(DropTest, OnlyWindowsThatAcceptFilesTakeThem) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, "No drop");
    HWND child = CreateWindowEx(WS_EX_ACCEPTFILES, ClassName(), "", WS_CHILD | WS_VISIBLE, 150, 20, 100, 100, h, HMENU(3),
                                HINSTANCE(), nullptr);
    ShowAndWait(h);
    // A drop beside the child is refused; on it, the child takes it.
    Log().clear();
    EXPECT_FALSE(DragAndDrop(h, {20, 20}, "file:///tmp/x.wav\r\n"));
    EXPECT_EQ(Count(WM_DROPFILES), 0u);
    EXPECT_TRUE(DragAndDrop(h, {170, 40}, "file:///tmp/x.wav\r\n"));
    const Sent* dropped = Last(WM_DROPFILES);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->hwnd, child);
    POINT p{};
    const HDROP drop = HDROP(static_cast<WORD>(dropped->wParam));
    DragQueryPoint(drop, &p);
    EXPECT_EQ(p.x, 20);
    EXPECT_EQ(p.y, 20);
    DragFinish(drop);
    // A list with no local file is refused too.
    EXPECT_FALSE(DragAndDrop(h, {170, 40}, "http://example/x\r\n"));
}

TEST_F(DropTest, DragAcceptFilesSwitchesTheWindowOnAndOff) {
    HWND h = Make(WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, "Switch");
    ShowAndWait(h);
    const ::Window xid = XWindowOf(h);
    EXPECT_EQ(Property(xid, "XdndAware").find("XdndAware(ATOM)"), std::string::npos);
    EXPECT_FALSE(DragAndDrop(h, {40, 40}, "file:///tmp/x.wav\r\n", false));
    DragAcceptFiles(h, TRUE);
    Pump(30);
    EXPECT_NE(Property(xid, "XdndAware").find("XdndAware(ATOM)"), std::string::npos);
    EXPECT_TRUE(DragAndDrop(h, {40, 40}, "file:///tmp/x.wav\r\n", false));
    DragAcceptFiles(h, FALSE);
    Pump(30);
    EXPECT_EQ(Property(xid, "XdndAware").find("XdndAware(ATOM)"), std::string::npos);
}

}  // namespace
}  // namespace zq::x11::test
