// The real korvane on a display of its own, read over AT-SPI the way a screen reader reads it: the
// announcement and the status fields after Enter, and a name for every control of the three windows.
#include <atspi/atspi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "DesktopSession.h"

using namespace std::chrono_literals;

namespace {

// An upper limit, not a delay: PollUntil returns soon after its condition holds, so a passing run
// rarely spends much of it.
constexpr auto Patience = 20s;

// Owns one reference to an accessible object, or none. The constructor from a pointer takes over
// the reference that the library's getters hand out, a copy adds its own, and the destructor drops
// it. Test a Node as a bool before reading from it, because the readers pass Object straight to
// the library.
struct Node {
    AtspiAccessible* Object = nullptr;
    Node() = default;
    explicit Node(AtspiAccessible* object) : Object(object) {}
    Node(const Node& other) : Object(other.Object ? static_cast<AtspiAccessible*>(g_object_ref(other.Object)) : nullptr) {}
    // The parameter is already a copy holding its own reference, so the swap leaves the old object
    // in it to be released on return. Assigning a node to itself therefore works too.
    Node& operator=(Node other) {
        std::swap(Object, other.Object);
        return *this;
    }
    ~Node() {
        if (Object) g_object_unref(Object);
    }
    explicit operator bool() const { return Object != nullptr; }

    // The getter returns allocated text that the caller must free. Errors are not collected, so a
    // failed read gives null and comes back as "", the same as an object without a name.
    std::string Text(gchar* (*get)(AtspiAccessible*, GError**)) const {
        gchar* text = get(Object, nullptr);
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }
    std::string Name() const { return Text(atspi_accessible_get_name); }
    std::string Description() const { return Text(atspi_accessible_get_description); }
    std::string RoleName() const { return Text(atspi_accessible_get_role_name); }
    AtspiRole Role() const { return atspi_accessible_get_role(Object, nullptr); }
    int ChildCount() const { return atspi_accessible_get_child_count(Object, nullptr); }
    Node Child(int i) const { return Node(atspi_accessible_get_child_at_index(Object, i, nullptr)); }
    // The library hands over a state set that belongs to the caller, hence the unref once the
    // answer is copied out.
    bool Has(AtspiStateType state) const {
        AtspiStateSet* states = atspi_accessible_get_state_set(Object);
        const bool has = atspi_state_set_contains(states, state);
        g_object_unref(states);
        return has;
    }
};

// The first node below root, root included, that matches; depth first, in the order readers walk.
Node Find(const Node& root, const std::function<bool(const Node&)>& matches) {
    if (matches(root)) return root;
    // The count is asked for again on each pass because korvane keeps running and its tree can
    // change during the walk.
    for (int i = 0; i < root.ChildCount(); ++i) {
        // A child may be gone between the count and the fetch; the empty Node is then skipped and
        // the walk goes on.
        if (Node child = root.Child(i)) {
            if (Node found = Find(child, matches)) return found;
        }
    }
    return {};
}
Node FindRoleAndName(const Node& root, AtspiRole role, const std::string& name) {
    return Find(root, [&](const Node& n) { return n.Role() == role && n.Name() == name; });
}

// Appends the place of each nameless object as a chain of role names, for example
// "/application/frame/label", so a failure shows where to look. Separators may be nameless, but
// what lies below them is still visited.
void Collect(const Node& node, const std::string& path, std::vector<std::string>& nameless) {
    const std::string here = path + '/' + node.RoleName();
    if (node.Role() != ATSPI_ROLE_SEPARATOR && node.Name().empty()) nameless.push_back(here);
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (Node child = node.Child(i)) Collect(child, here, nameless);
    }
}

// Lets the library take in what the buses sent (events, the desktop's new applications) until the
// condition holds or the deadline passes.
bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = Patience) {
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // FALSE makes each iteration return at once when nothing is pending. OnAnnouncingEvent
        // runs inside this loop, on the test's own thread, so announcements needs no lock and
        // grows only while a test is polling.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        // Checked before the deadline, so the condition is tried at least once and gets a last
        // chance after the final sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
}

std::vector<std::string> announcements;  // what korvane asked readers to speak, in order

// Qt before 6.8 announces by showing a notification element, later Qt by an announcement event.
constexpr const char* AnnouncingEvents[] = {"object:state-changed:showing", "object:announcement"};

std::vector<std::string> focused;  // the names of the objects that took the focus, in order

void OnFocusEvent(AtspiEvent* event, void*) {
    if (event->detail1 != 1) return;
    gchar* name = atspi_accessible_get_name(event->source, nullptr);
    focused.push_back(name ? name : "");
    g_free(name);
}

// Turns either kind of event into one entry of announcements, so the tests need not know which Qt
// is in use.
void OnAnnouncingEvent(AtspiEvent* event, void*) {
    // This kind carries its text in the event itself. A payload that is not a string is recorded
    // as "", so it still counts and fails the comparison.
    if (g_str_has_prefix(event->type, "object:announcement")) {
        const bool text = G_VALUE_HOLDS_STRING(&event->any_data);
        announcements.push_back(text ? g_value_get_string(&event->any_data) : "");
        return;
    }
    // A state change has detail1 at 1 when the state was gained and 0 when it was lost, so hiding
    // a notification adds nothing. Ordinary widgets raise the same event, hence the role check.
    if (event->detail1 != 1 || atspi_accessible_get_role(event->source, nullptr) != ATSPI_ROLE_NOTIFICATION) return;
    gchar* name = atspi_accessible_get_name(event->source, nullptr);
    announcements.push_back(name ? name : "");
    g_free(name);
}

class ScreenReaderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        session = new DesktopSession();
        if (!session->Error().empty()) return;
        // The library finds the accessibility bus through the display and the session bus.
        setenv("DISPLAY", session->Display().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", session->SessionBus().c_str(), 1);
        unsetenv("AT_SPI_BUS_ADDRESS");
        atspi_init();
        listener = atspi_event_listener_new(OnAnnouncingEvent, nullptr, nullptr);
        for (const char* type : AnnouncingEvents) atspi_event_listener_register(listener, type, nullptr);
        focusListener = atspi_event_listener_new(OnFocusEvent, nullptr, nullptr);
        atspi_event_listener_register(focusListener, "object:state-changed:focused", nullptr);

        workingDirectory = std::filesystem::temp_directory_path() / ("korvane-atspi-" + std::to_string(getpid()));
        std::filesystem::create_directories(workingDirectory);  // where config.ini would be written
        ChildOptions options;
        options.Environment = {{"DISPLAY", session->Display()},
                               {"DBUS_SESSION_BUS_ADDRESS", session->SessionBus()},
                               {"QT_QPA_PLATFORM", "xcb"},
                               {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"}};
        options.Unset = {"AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"};  // with the former, Qt never registers
        options.WorkingDirectory = workingDirectory.string();
        korvane = new ChildProcess({KORVANE_PROGRAM}, options);
    }
    static void TearDownTestSuite() {
        delete korvane;
        if (listener) {
            for (const char* type : AnnouncingEvents) atspi_event_listener_deregister(listener, type, nullptr);
            g_object_unref(listener);
            atspi_event_listener_deregister(focusListener, "object:state-changed:focused", nullptr);
            g_object_unref(focusListener);
            atspi_exit();
        }
        delete session;
        std::error_code ignored;
        std::filesystem::remove_all(workingDirectory, ignored);
    }

    // Looks the application up anew for each test. It reaches the bus some time after the process
    // starts, and its window may follow later still, so the wait also asks for a child.
    void SetUp() override {
        ASSERT_TRUE(session->Error().empty()) << session->Error();
        ASSERT_TRUE(PollUntil([&] {
            app = FindApplication();
            return app && app.ChildCount() > 0;
        })) << "korvane did not appear on the accessibility bus";
        atspi_accessible_set_cache_mask(app.Object, ATSPI_CACHE_NONE);  // read every value afresh
        frame = FindRoleAndName(app, ATSPI_ROLE_FRAME, "Korvane");
        ASSERT_TRUE(frame);
    }

    // The children of the desktop are the running applications. An empty Node means korvane has
    // not registered yet, and SetUp asks again.
    static Node FindApplication() {
        Node desktop(atspi_get_desktop(0));
        for (int i = 0; i < desktop.ChildCount(); ++i) {
            Node child = desktop.Child(i);
            if (child && child.Name() == "korvane") return child;
        }
        return {};
    }

    static AtspiRect Extents(const Node& node) {
        AtspiComponent* component = atspi_accessible_get_component_iface(node.Object);
        AtspiRect* box = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        const AtspiRect copy = *box;
        g_free(box);
        g_object_unref(component);
        return copy;
    }
    // The pointer over the node's middle, so that the X server gives its window the keys.
    static void PointAt(const Node& node) {
        const AtspiRect box = Extents(node);
        atspi_generate_mouse_event(box.x + box.width / 2, box.y + box.height / 2, "abs", nullptr);
    }
    static void Key(unsigned keysym) { atspi_generate_keyboard_event(keysym, nullptr, ATSPI_KEY_SYM, nullptr); }

    // A real Return key from the X server, to the window under the pointer.
    static void PressEnterIn(const Node& console) {
        PointAt(console);
        Key(0xff0d /* Return */);
    }
    // The pointer over the node, and the node given the focus.
    static void Focus(const Node& node) {
        PointAt(node);
        AtspiComponent* component = atspi_accessible_get_component_iface(node.Object);
        atspi_component_grab_focus(component, nullptr);
        g_object_unref(component);
        PollUntil([&] { return node.Has(ATSPI_STATE_FOCUSED); }, 5s);
    }
    static void DoAction(const Node& node) {
        AtspiAction* action = atspi_accessible_get_action_iface(node.Object);
        atspi_action_do_action(action, 0, nullptr);
        g_object_unref(action);
    }
    static double Value(const Node& node) {
        AtspiValue* value = atspi_accessible_get_value_iface(node.Object);
        const double current = value ? atspi_value_get_current_value(value, nullptr) : -1;
        if (value) g_object_unref(value);
        return current;
    }
    // Without a window manager nothing makes a window the active one, and only there do widgets take the
    // focus: the test does what a window manager would, through the X server.
    static bool ActivateCalculator() {
        ChildOptions options;
        options.Environment = {{"DISPLAY", session->Display()}};
        ChildProcess xdotool({"/usr/bin/xdotool", "search", "--name", "^Korvane$", "windowfocus", "--sync"}, options);
        return xdotool.WaitForExit(10s) == 0;
    }
    void ShowPanel(bool shown) const {
        Node toggle = FindRoleAndName(frame, ATSPI_ROLE_CHECK_BOX, "変数表示(C)");
        ASSERT_TRUE(toggle);
        if (toggle.Has(ATSPI_STATE_CHECKED) != shown) DoAction(toggle);
        ASSERT_TRUE(PollUntil([&] { return toggle.Has(ATSPI_STATE_CHECKED) == shown; }));
    }
    Node List() const { return FindRoleAndName(frame, ATSPI_ROLE_LIST, "変数画面"); }

    // The fields are told apart by their description, because their name is the changing text
    // itself. If none fits, the returned sentence fails the caller's comparison and explains why.
    std::string StatusField(const std::string& description) const {
        Node field = Find(frame, [&](const Node& n) { return n.Role() == ATSPI_ROLE_LABEL && n.Description() == description; });
        return field ? field.Name() : "(no field described as " + description + ")";
    }

    static DesktopSession* session;
    static ChildProcess* korvane;
    static AtspiEventListener* listener;
    static AtspiEventListener* focusListener;
    static std::filesystem::path workingDirectory;
    Node app, frame;
};
DesktopSession* ScreenReaderTest::session = nullptr;
ChildProcess* ScreenReaderTest::korvane = nullptr;
AtspiEventListener* ScreenReaderTest::listener = nullptr;
AtspiEventListener* ScreenReaderTest::focusListener = nullptr;
std::filesystem::path ScreenReaderTest::workingDirectory;

TEST_F(ScreenReaderTest, EnterAnnouncesTheResultAndTheErrorEachTime) {
    Node console = FindRoleAndName(frame, ATSPI_ROLE_TEXT, "数式画面");
    ASSERT_TRUE(console);
    AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(console.Object);
    ASSERT_NE(editable, nullptr);
    // The 5 is the length of the inserted text in bytes, which equals its characters here because
    // all are ASCII.
    atspi_editable_text_insert_text(editable, 0, "1/0+5", 5, nullptr);
    g_object_unref(editable);

    // The division by zero counts as 0, so the sum is 0+5 = 5, and the error follows the result
    // after a wide space.
    const std::string heard = "1/0+5 = 5\u3000０で除算しました";
    // Drops what was announced earlier, so the sizes below count only the two key presses.
    announcements.clear();
    PressEnterIn(console);
    // Exactly one: if a single Enter were announced twice in the same pass, the condition would
    // not hold and the wait would run out.
    ASSERT_TRUE(PollUntil([] { return announcements.size() == 1; }))
        << "no notification appeared; the status reads " << StatusField("直前の計算");
    EXPECT_EQ(announcements[0], heard);
    EXPECT_EQ(StatusField("直前の計算"), "1/0+5 = 5");
    EXPECT_EQ(StatusField("エラー"), "０で除算しました");

    // On the empty line below, Enter evaluates the same statement: the window's text stays as it was,
    // and the reader is told again.
    PressEnterIn(console);
    ASSERT_TRUE(PollUntil([] { return announcements.size() == 2; }));
    EXPECT_EQ(announcements[1], heard);
    Node notification = Find(frame, [](const Node& n) { return n.Role() == ATSPI_ROLE_NOTIFICATION; });
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification.Name(), heard);
}

// Keys from the X server move the focused bar: the list's bottom stays, its top moves by the key's distance,
// and a mouse drag of that distance from the bar brings it back to where it was.
TEST_F(ScreenReaderTest, TheBarMovedByKeysMovesTheListAsADragOfTheSameDistance) {
    ASSERT_TRUE(ActivateCalculator());
    ShowPanel(true);
    Node bar = FindRoleAndName(frame, ATSPI_ROLE_SPLIT_PANE, "分割バー");
    Node list = List();
    ASSERT_TRUE(bar && list);
    Focus(bar);
    ASSERT_TRUE(bar.Has(ATSPI_STATE_FOCUSED));
    const AtspiRect before = Extents(list);
    const double valueBefore = Value(bar);
    Key(0xff52 /* Up */);
    ASSERT_TRUE(PollUntil([&] { return Extents(list).y != before.y; }));
    const AtspiRect moved = Extents(list);
    const int distance = before.y - moved.y;
    EXPECT_GT(distance, 0);
    EXPECT_EQ(moved.y + moved.height, before.y + before.height);
    EXPECT_LT(Value(bar), valueBefore);

    // Pressed on the bar's lowest row, just above the list, and let go where the list began.
    const int x = moved.x + moved.width / 2;
    atspi_generate_mouse_event(x, moved.y - 1, "b1p", nullptr);
    atspi_generate_mouse_event(x, before.y, "abs", nullptr);
    atspi_generate_mouse_event(x, before.y, "b1r", nullptr);
    ASSERT_TRUE(PollUntil([&] { return Extents(list).y == before.y; }));
    EXPECT_EQ(Extents(list).height, before.height);
    EXPECT_EQ(Value(bar), valueBefore);
    ShowPanel(false);
}

// Entered from the console with Ctrl+Tab, the list selects its first row, which has the focus last and is told
// with its place; the copy from its pop-up and the clear command are confirmed.
TEST_F(ScreenReaderTest, EnteringTheListFocusesItsFirstRowAndCopyAndClearAreConfirmed) {
    ASSERT_TRUE(ActivateCalculator());
    ShowPanel(true);
    Node console = FindRoleAndName(frame, ATSPI_ROLE_TEXT, "数式画面");
    ASSERT_TRUE(console);
    Focus(console);
    focused.clear();
    constexpr int ControlKeycode = 37;  // Control_L on the X server's default keyboard
    atspi_generate_keyboard_event(ControlKeycode, nullptr, ATSPI_KEY_PRESS, nullptr);
    Key(0xff09 /* Tab */);
    atspi_generate_keyboard_event(ControlKeycode, nullptr, ATSPI_KEY_RELEASE, nullptr);
    ASSERT_TRUE(PollUntil([] { return !focused.empty() && focused.back() == "pi = 3.1415926535"; }))
        << (focused.empty() ? "no focus event" : "the focus went last to " + focused.back());
    Node row = FindRoleAndName(List(), ATSPI_ROLE_LIST_ITEM, "pi = 3.1415926535");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row.Has(ATSPI_STATE_SELECTED));
    // The row's place among the rows (pi, e, the empty last row) is told with it.
    EXPECT_TRUE(PollUntil([] { return !announcements.empty() && announcements.back() == "pi = 3.1415926535, 1 の 3"; }))
        << (announcements.empty() ? "nothing announced" : "last announced: " + announcements.back());

    // The list's pop-up from the keyboard, its copy command current.
    announcements.clear();
    Key(0xff67 /* Menu */);
    ASSERT_TRUE(PollUntil([&] { return !focused.empty() && focused.back() == "コピー"; }));
    Key(0xff0d /* Return */);
    ASSERT_TRUE(PollUntil([] { return !announcements.empty(); }));
    EXPECT_EQ(announcements.back(), "「pi」をコピーしました");
    Node clear = FindRoleAndName(frame, ATSPI_ROLE_MENU_ITEM, "クリア(C)");
    ASSERT_TRUE(clear);
    DoAction(clear);
    ASSERT_TRUE(PollUntil([] { return announcements.size() == 2; }));
    EXPECT_EQ(announcements.back(), "クリアしました");
    ShowPanel(false);
}

TEST_F(ScreenReaderTest, EveryControlOfTheThreeWindowsHasAName) {
    // The dialogs open through their menu items' actions, as a reader's command would.
    for (const char* item : {"オプション(O)", "バージョン情報(V)"}) {
        Node command = FindRoleAndName(frame, ATSPI_ROLE_MENU_ITEM, item);
        ASSERT_TRUE(command) << item;
        AtspiAction* action = atspi_accessible_get_action_iface(command.Object);
        ASSERT_NE(action, nullptr);
        atspi_action_do_action(action, 0, nullptr);
        g_object_unref(action);
    }
    Node options, about;
    ASSERT_TRUE(PollUntil([&] {
        options = FindRoleAndName(app, ATSPI_ROLE_DIALOG, "オプション");
        about = FindRoleAndName(app, ATSPI_ROLE_DIALOG, "バージョン情報");
        return options && about && options.Has(ATSPI_STATE_SHOWING) && about.Has(ATSPI_STATE_SHOWING);
    }));

    std::vector<std::string> nameless;
    Collect(app, "", nameless);
    EXPECT_EQ(nameless, std::vector<std::string>());

    EXPECT_EQ(about.Description(), "Korvane ver1.1\u3000本ソフトは無保証です");
    Node swatch = Find(options, [](const Node& n) { return n.Role() == ATSPI_ROLE_PUSH_BUTTON && n.Name().starts_with("数式画面の画面色"); });
    ASSERT_TRUE(swatch);
    EXPECT_EQ(swatch.Name(), "数式画面の画面色：赤 255、緑 255、青 255");
    Node toggle = FindRoleAndName(frame, ATSPI_ROLE_CHECK_BOX, "変数表示(C)");
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle.Has(ATSPI_STATE_CHECKED));
}

// In the options dialog: Space on a focused swatch opens the colour picker; Up in a size box changes its value.
TEST_F(ScreenReaderTest, ASwatchOpensBySpaceAndASizeBoxTellsItsValue) {
    Node command = FindRoleAndName(frame, ATSPI_ROLE_MENU_ITEM, "オプション(O)");
    ASSERT_TRUE(command);
    DoAction(command);
    Node options;
    ASSERT_TRUE(PollUntil([&] {
        options = FindRoleAndName(app, ATSPI_ROLE_DIALOG, "オプション");
        return options && options.Has(ATSPI_STATE_SHOWING);
    }));
    Node size = FindRoleAndName(options, ATSPI_ROLE_SPIN_BUTTON, "数式画面の文字サイズ");
    ASSERT_TRUE(size);
    Focus(size);
    const double shown = Value(size);
    Key(0xff52 /* Up */);
    EXPECT_TRUE(PollUntil([&] { return Value(size) == shown + 1; })) << Value(size);

    Node swatch = Find(options, [](const Node& n) {
        return n.Role() == ATSPI_ROLE_PUSH_BUTTON && n.Name().starts_with("数式画面の画面色：");
    });
    ASSERT_TRUE(swatch);
    Focus(swatch);
    ASSERT_TRUE(swatch.Has(ATSPI_STATE_FOCUSED));
    Key(0x20 /* space */);
    Node picker;
    ASSERT_TRUE(PollUntil([&] {
        picker = Find(app, [&](const Node& n) { return n.Role() == ATSPI_ROLE_DIALOG && n.Name() != "オプション" && n.Has(ATSPI_STATE_SHOWING); });
        return bool(picker);
    })) << "no colour picker opened";
    Key(0xff1b /* Escape */);  // the picker, modal, is the active window
    EXPECT_TRUE(PollUntil([&] { return !picker.Has(ATSPI_STATE_SHOWING); }));
}

}  // namespace
