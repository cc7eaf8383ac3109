// Starts a program in the X server of $DISPLAY and reports what its start costs, as one line of
// name=value pairs:
//   first_frame_ms   from exec to the first drawing into its first mapped top-level window
//   peak_rss_kb      the most resident memory it had (VmHWM) at the end of the idle period
//   idle_rss_kb      its resident memory at the end of the idle period
//   idle_cpu_ticks   user and system clock ticks it used during the idle period
//   libraries        shared libraries it had loaded, and libraries_kb their size on disk
//   gl_libraries     how many of them are OpenGL, EGL, Mesa or LLVM
// usage: startup_probe IDLE_SECONDS PROGRAM [ARGUMENT...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
    std::exit(2);
}

long StatusKb(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return -1;
}

long CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stol(field);
        if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

struct Libraries {
    int count = 0, gl = 0;
    long kb = 0;
};

Libraries LoadedLibraries(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
            paths.insert(line.substr(slash));
    }
    Libraries libraries;
    for (const std::string& path : paths) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0)
            libraries.kb += info.st_size / 1024;
        ++libraries.count;
        for (const char* gl : {"libGL", "libEGL", "libOpenGL", "mesa", "libLLVM", "libgbm", "dri/"})
            if (path.find(gl) != std::string::npos) {
                ++libraries.gl;
                break;
            }
    }
    return libraries;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        Fail("usage: startup_probe IDLE_SECONDS PROGRAM [ARGUMENT...]");
    const int idleSeconds = std::atoi(argv[1]);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        Fail("cannot connect to the X server");
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present)
        Fail("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    // Every top-level window gets a damage object when it is created, so that its first
    // drawing is seen however soon after mapping it comes.
    std::set<xcb_window_t> mapped;
    double firstFrameMs = -1;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (firstFrameMs < 0) {
        xcb_generic_event_t* event = xcb_poll_for_event(connection);
        if (!event) {
            if (poll(&descriptor, 1, 30'000) <= 0)
                Fail("no window was drawn within 30 seconds");
            continue;
        }
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                              XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(connection);
        } else if (type == XCB_MAP_NOTIFY) {
            mapped.insert(reinterpret_cast<xcb_map_notify_event_t*>(event)->window);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto* drawn = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            if (mapped.contains(drawn->drawable))
                firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        free(event);
    }

    // Let start-up finish its last steps before the idle period is measured.
    usleep(500'000);
    const long ticksBefore = CpuTicks(pid);
    sleep(static_cast<unsigned>(idleSeconds));
    const long idleTicks = CpuTicks(pid) - ticksBefore;
    const long peak = StatusKb(pid, "VmHWM"), idle = StatusKb(pid, "VmRSS");
    const Libraries libraries = LoadedLibraries(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    xcb_disconnect(connection);

    std::printf("first_frame_ms=%.1f peak_rss_kb=%ld idle_rss_kb=%ld idle_cpu_ticks=%ld libraries=%d "
                "libraries_kb=%ld gl_libraries=%d\n",
                firstFrameMs, peak, idle, idleTicks, libraries.count, libraries.kb, libraries.gl);
    return 0;
}
