/* Preloaded into Double Commander by the integration tests: every X error of the process is
 * counted and told on standard error ("X error <code> ..."), then handed to the handler the
 * process installed (Qt's, which passes errors over in silence). Built without sanitizers. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

static XErrorHandler chained;
static int count;

static int Counting(Display* display, XErrorEvent* event) {
    ++count;
    fprintf(stderr, "X error %d (request %d.%d, resource 0x%lx), %d so far\n", event->error_code,
            event->request_code, event->minor_code, event->resourceid, count);
    return chained ? chained(display, event) : 0;
}

XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    static XErrorHandler (*real)(XErrorHandler);
    if (!real) {
        void* symbol = dlsym(RTLD_NEXT, "XSetErrorHandler");
        memcpy(&real, &symbol, sizeof symbol);
    }
    if (!real) return NULL;
    const XErrorHandler before = real(Counting);
    const XErrorHandler previous = chained ? chained : (before == Counting ? NULL : before);
    chained = handler == Counting ? NULL : handler;
    return previous;
}
