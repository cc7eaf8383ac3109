// Preloaded into a program under callgrind: ends the process as soon as the first drawing into
// a mapped window has been sent to the X server, so that the instructions counted are those from
// exec to the first frame, the same run after run. Built with FIRST_FRAME_STOP, it stops the
// process there instead (SIGSTOP), for a test to see what the program had done by its first
// frame; SIGCONT lets it go on.
//
// It wraps the X calls that Qt's xcb backing store draws with: a shared-memory image, an image
// sent in the request, or a copy from a pixmap. Only a window that has been mapped counts;
// drawing into a pixmap or an unmapped window is part of the way to the frame.
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <mutex>
#include <set>
#include <utility>

// The MIT-SHM segment id, as xcb/shm.h names it; that header needs a package of its own.
using xcb_shm_seg_t = uint32_t;

namespace {

std::mutex guard;
std::set<xcb_window_t>& Mapped()
{
    static std::set<xcb_window_t> windows;
    return windows;
}

// The real function, from the library that Qt's platform plugin loaded: those libraries are
// not in the global scope, where RTLD_NEXT would look.
template <typename Function>
Function Next(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void* function = handle ? dlsym(handle, name) : nullptr;
    if (!function) {
        std::fprintf(stderr, "first_frame_exit: no %s in %s\n", name, library);
        _exit(3);
    }
    return reinterpret_cast<Function>(function);
}

constexpr const char* Xcb = "libxcb.so.1";

// After a drawing into a mapped window: the request is flushed, and the process ends without
// running exit handlers, which would count the shutdown too, or stops, once.
void AtFrame(xcb_connection_t* connection, xcb_drawable_t drawable)
{
    {
        std::lock_guard lock(guard);
        if (!Mapped().contains(drawable))
            return;
#ifdef FIRST_FRAME_STOP
        static bool stopped = false;
        if (std::exchange(stopped, true))
            return;
#endif
    }
    // A round trip: the server has the drawing when its answer comes.
    static const auto request =
        Next<xcb_get_input_focus_cookie_t (*)(xcb_connection_t*)>(Xcb, "xcb_get_input_focus");
    static const auto reply = Next<xcb_get_input_focus_reply_t* (*)(xcb_connection_t*, xcb_get_input_focus_cookie_t,
                                                                   xcb_generic_error_t**)>(
        Xcb, "xcb_get_input_focus_reply");
    free(reply(connection, request(connection), nullptr));
#ifdef FIRST_FRAME_STOP
    raise(SIGSTOP);
#else
    _exit(0);
#endif
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_map_window(xcb_connection_t* connection, xcb_window_t window)
{
    static const auto next = Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_window_t)>(Xcb, "xcb_map_window");
    {
        std::lock_guard lock(guard);
        Mapped().insert(window);
    }
    return next(connection, window);
}

xcb_void_cookie_t xcb_copy_area(xcb_connection_t* connection, xcb_drawable_t source, xcb_drawable_t destination,
                                xcb_gcontext_t gc, int16_t sourceX, int16_t sourceY, int16_t destinationX,
                                int16_t destinationY, uint16_t width, uint16_t height)
{
    static const auto next =
        Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_drawable_t, xcb_gcontext_t, int16_t,
                                   int16_t, int16_t, int16_t, uint16_t, uint16_t)>(Xcb, "xcb_copy_area");
    const xcb_void_cookie_t cookie =
        next(connection, source, destination, gc, sourceX, sourceY, destinationX, destinationY, width, height);
    AtFrame(connection, destination);
    return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* connection, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t x, int16_t y,
                                uint8_t leftPad, uint8_t depth, uint32_t length, const uint8_t* data)
{
    static const auto next =
        Next<xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_drawable_t, xcb_gcontext_t, uint16_t,
                                   uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint32_t, const uint8_t*)>(
            Xcb, "xcb_put_image");
    const xcb_void_cookie_t cookie =
        next(connection, format, drawable, gc, width, height, x, y, leftPad, depth, length, data);
    AtFrame(connection, drawable);
    return cookie;
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* connection, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t totalWidth, uint16_t totalHeight, uint16_t sourceX, uint16_t sourceY,
                                    uint16_t sourceWidth, uint16_t sourceHeight, int16_t destinationX,
                                    int16_t destinationY, uint8_t depth, uint8_t format, uint8_t sendEvent,
                                    xcb_shm_seg_t segment, uint32_t offset)
{
    static const auto next =
        Next<xcb_void_cookie_t (*)(xcb_connection_t*, xcb_drawable_t, xcb_gcontext_t, uint16_t, uint16_t, uint16_t,
                                   uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t,
                                   xcb_shm_seg_t, uint32_t)>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie =
        next(connection, drawable, gc, totalWidth, totalHeight, sourceX, sourceY, sourceWidth, sourceHeight,
             destinationX, destinationY, depth, format, sendEvent, segment, offset);
    AtFrame(connection, drawable);
    return cookie;
}

} // extern "C"
