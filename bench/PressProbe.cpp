// Presses the board's cells of a window in the X server of $DISPLAY through XTest, as a player's
// mouse would, and times each press to the moment its pixels are in the X server (X DAMAGE on
// the window, then the cell read back and compared with its pixels before the press).
//   press_probe [--quiet PID,...] [--across-rows] TITLE PRESSES PAUSE_MS
//     presses PRESSES (at most 224) empty cells, row by row from the second (the game's first
//     is its current cell, where a press opens the cell's editor), each once the last one's
//     cell has changed and PAUSE_MS after; prints presses=N median_ms=M p99_ms=P max_ms=X.
//     With --quiet, each press waits besides until those processes have rested (less than
//     1 ms of CPU in 200 ms): a screen reader done with the last press, and the program done
//     with its questions. With --across-rows (at most 209 presses), each press is on another
//     row than the last, as two players' turns mostly are: the rows are taken in pairs, and
//     the presses go column by column from one row of the pair to the other.
//   press_probe --cycle PID EVERY TITLE PRESSES PAUSE_MS
//     presses the cells round and round, each once the window has drawn anything after the
//     last press, and prints presses=K rss_kb=R of process PID every EVERY presses.
// The window is the first mapped one whose WM_NAME is TITLE; its board's client area is where
// tests/support/BoardGeometry.h puts the game's (and bench/ReferenceWindow.cpp the reference's).
#include "tests/support/BoardGeometry.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <dirent.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "press_probe: %s\n", message.c_str());
    std::exit(2);
}

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply>
Owned<Reply> Own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

std::string WindowName(xcb_connection_t* x, xcb_window_t window)
{
    const auto reply = Own(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr));
    if (!reply)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
}

bool Viewable(xcb_connection_t* x, xcb_window_t window)
{
    const auto reply = Own(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Breadth first, so that a window manager's frame is passed through to the client it holds.
xcb_window_t FindWindow(xcb_connection_t* x, xcb_window_t root, const std::string& title)
{
    std::deque<xcb_window_t> waiting{root};
    while (!waiting.empty()) {
        const xcb_window_t window = waiting.front();
        waiting.pop_front();
        if (window != root && WindowName(x, window) == title && Viewable(x, window))
            return window;
        const auto tree = Own(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        waiting.insert(waiting.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    return XCB_NONE;
}

long RssKb(long pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    Fail("process " + std::to_string(pid) + " has ended");
}

// The run time of the process's threads, summed.
std::chrono::nanoseconds Cpu(long pid)
{
    long long total = 0;
    const std::string task = "/proc/" + std::to_string(pid) + "/task";
    DIR* threads = opendir(task.c_str());
    if (!threads)
        Fail("process " + std::to_string(pid) + " has ended");
    while (const dirent* entry = readdir(threads)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(task + "/" + entry->d_name + "/schedstat");
        long long ran = 0;
        if (stat >> ran)
            total += ran;
    }
    closedir(threads);
    return std::chrono::nanoseconds(total);
}

void WaitUntilRested(const std::vector<long>& pids)
{
    const auto cpu = [&] {
        std::chrono::nanoseconds sum{0};
        for (long pid : pids)
            sum += Cpu(pid);
        return sum;
    };
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    for (auto before = cpu(); Clock::now() < deadline;) {
        usleep(200'000);
        const auto now = cpu();
        if (now - before < std::chrono::milliseconds(1))
            return;
        before = now;
    }
    Fail("the processes did not rest within 120 s of a press");
}

struct Cell {
    int Col, Row;
};

// The cell of the press'th press, from 1.
Cell PressedCell(int press, bool acrossRows)
{
    if (!acrossRows)
        return {press % board::Cells, press / board::Cells};
    constexpr int PairCells = 2 * board::Cells;
    const int inPair = press % PairCells;
    return {inPair / 2, 2 * (press / PairCells) + inPair % 2};
}

class Probe {
public:
    Probe(xcb_connection_t* x, const std::string& title) : x_(x)
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        for (const xcb_query_extension_reply_t* extension :
             {xcb_get_extension_data(x, &xcb_damage_id), xcb_get_extension_data(x, &xcb_test_id)})
            if (!extension || !extension->present)
                Fail("the X server lacks DAMAGE or XTEST");
        damageEvent_ = xcb_get_extension_data(x, &xcb_damage_id)->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
        window_ = FindWindow(x, root_, title);
        if (window_ == XCB_NONE)
            Fail("no mapped window is titled " + title);
        damage_ = xcb_generate_id(x);
        xcb_damage_create(x, damage_, window_, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(x);
    }

    // Milliseconds from the press to the cell's new pixels in the X server.
    double PressUntilCellChanges(int col, int row)
    {
        MoveTo(col, row);
        const std::vector<uint8_t> before = CellPixels(col, row);
        const Clock::time_point pressed = Press();
        while (WaitForDrawing(pressed + std::chrono::seconds(30)))
            if (CellPixels(col, row) != before)
                return std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
        Fail("cell " + std::to_string(col) + "," + std::to_string(row) + " did not change within 30 s of its press");
    }

    // Whether the window drew anything within 2 s of the press.
    bool PressUntilDrawn(int col, int row)
    {
        MoveTo(col, row);
        return WaitForDrawing(Press() + std::chrono::seconds(2));
    }

private:
    // The pointer on the cell, and whatever the window draws of that done with, before the press.
    void MoveTo(int col, int row)
    {
        const auto at = Own(xcb_translate_coordinates_reply(
            x_,
            xcb_translate_coordinates(x_, window_, root_, static_cast<int16_t>(board::ClientLeft + board::CellMiddle(col)),
                                      static_cast<int16_t>(board::ClientTop + board::CellMiddle(row))),
            nullptr));
        if (!at)
            Fail("the window has gone");
        xcb_test_fake_input(x_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, at->dst_x, at->dst_y, 0);
        Sync();
        usleep(5'000);
        Repair();
    }

    Clock::time_point Press()
    {
        const Clock::time_point now = Clock::now();
        xcb_test_fake_input(x_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(x_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(x_);
        return now;
    }

    // Waits for the window's damage to become non-empty again; it is repaired at once, so that
    // any drawing after that is told anew.
    bool WaitForDrawing(Clock::time_point deadline)
    {
        pollfd descriptor{xcb_get_file_descriptor(x_), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const bool drawn = (event->response_type & 0x7F) == damageEvent_;
                std::free(event);
                if (drawn) {
                    Repair();
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            poll(&descriptor, 1, static_cast<int>(left));
            if (xcb_connection_has_error(x_))
                Fail("the X connection broke");
        }
    }

    void Repair()
    {
        xcb_damage_subtract(x_, damage_, XCB_NONE, XCB_NONE);
        Sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_))
            std::free(event);
    }

    void Sync() { std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }

    std::vector<uint8_t> CellPixels(int col, int row)
    {
        const auto image = Own(xcb_get_image_reply(
            x_,
            xcb_get_image(x_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_,
                          static_cast<int16_t>(board::ClientLeft + board::CellStart(col)),
                          static_cast<int16_t>(board::ClientTop + board::CellStart(row)), board::CellSize,
                          board::CellSize, ~0u),
            nullptr));
        if (!image)
            Fail("the cell's pixels could not be read");
        const uint8_t* data = xcb_get_image_data(image.get());
        return {data, data + xcb_get_image_data_length(image.get())};
    }

    xcb_connection_t* x_;
    xcb_window_t root_ = XCB_NONE, window_ = XCB_NONE;
    xcb_damage_damage_t damage_ = XCB_NONE;
    uint8_t damageEvent_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    long rssPid = 0;
    int rssEvery = 0;
    std::vector<long> quiet;
    const bool cycle = !arguments.empty() && arguments[0] == "--cycle";
    if (cycle) {
        if (arguments.size() < 3)
            Fail("--cycle needs a PID and a number of presses");
        rssPid = std::stol(arguments[1]);
        rssEvery = std::stoi(arguments[2]);
        arguments.erase(arguments.begin(), arguments.begin() + 3);
    } else if (!arguments.empty() && arguments[0] == "--quiet") {
        if (arguments.size() < 2)
            Fail("--quiet needs PIDs");
        std::istringstream list(arguments[1]);
        for (std::string pid; std::getline(list, pid, ',');)
            quiet.push_back(std::stol(pid));
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    const bool acrossRows = !cycle && !arguments.empty() && arguments[0] == "--across-rows";
    if (acrossRows)
        arguments.erase(arguments.begin());
    if (arguments.size() != 3)
        Fail("usage: press_probe [--cycle PID EVERY | [--quiet PID,...] [--across-rows]] TITLE PRESSES PAUSE_MS");
    const int presses = std::stoi(arguments[1]);
    const auto pause = std::chrono::milliseconds(std::stoi(arguments[2]));
    constexpr int Cells = board::Cells * board::Cells;
    if (presses < 1 || (!cycle && presses >= Cells))
        Fail("a number of presses from 1 to 224, each on an empty cell other than the first");
    if (acrossRows && presses >= (board::Cells - 1) * board::Cells)
        Fail("at most 209 presses across the rows, which go in pairs of rows");

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x))
        Fail("cannot connect to the X server");
    Probe probe(x, arguments[0]);

    if (cycle) {
        int silent = 0; // presses in a row after which nothing was drawn
        for (int press = 1; press <= presses; ++press) {
            const int cell = press % Cells; // from the second, as above
            silent = probe.PressUntilDrawn(cell % board::Cells, cell / board::Cells) ? 0 : silent + 1;
            if (silent == 10)
                Fail("the window drew nothing after 10 presses in a row");
            if (press % rssEvery == 0) {
                std::printf("presses=%d rss_kb=%ld\n", press, RssKb(rssPid));
                std::fflush(stdout);
            }
            usleep(static_cast<useconds_t>(pause.count() * 1000));
        }
    } else {
        std::vector<double> latencies;
        for (int press = 1; press <= presses; ++press) {
            const Cell cell = PressedCell(press, acrossRows);
            latencies.push_back(probe.PressUntilCellChanges(cell.Col, cell.Row));
            if (!quiet.empty())
                WaitUntilRested(quiet);
            usleep(static_cast<useconds_t>(pause.count() * 1000));
        }
        std::sort(latencies.begin(), latencies.end());
        // Nearest rank: the smallest latency that at least that share of the presses had.
        const auto rank = [&](double share) {
            return latencies[static_cast<std::size_t>(std::ceil(share * static_cast<double>(latencies.size()))) - 1];
        };
        std::printf("presses=%d median_ms=%.2f p99_ms=%.2f max_ms=%.2f\n", presses, rank(0.5), rank(0.99),
                    latencies.back());
    }
    xcb_disconnect(x);
    return 0;
}
