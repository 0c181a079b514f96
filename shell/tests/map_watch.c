/* Test helper: prints "mapped WINDOW-ID TITLE" for every top-level window
 * mapped on the display while it runs, so that a test can tell whether a
 * process ever showed a window (X destroys a process's windows when it
 * exits, so looking afterwards proves nothing). Override-redirect windows,
 * such as the hidden probe window WebKit maps off screen, are printed as
 * "popup WINDOW-ID". Prints "ready" once it is listening, and "mark" whenever
 * the root window's LEXIVANE_MARK property is set: the display sends events
 * in order, so every map made before the mark is printed by then. Ends when
 * killed.  Usage: map_watch */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

// A window can be gone again by the time its map is read (a process that
// shows one and fails at once): asking for its title then fails with
// BadWindow, which must not end the watch as Xlib's default handler would.
static int ignore_error(Display* display, XErrorEvent* error) {
  (void)display, (void)error;
  return 0;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "map_watch: cannot open display\n");
    return 1;
  }
  XSetErrorHandler(ignore_error);
  const Atom mark = XInternAtom(display, "LEXIVANE_MARK", False);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | PropertyChangeMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.override_redirect) {
      printf("popup 0x%lx\n", (unsigned long)event.xmap.window);
      fflush(stdout);
    } else if (event.type == MapNotify) {
      // Its title, when it still has one, helps to tell what appeared.
      char* name = NULL;
      XFetchName(display, event.xmap.window, &name);
      printf("mapped 0x%lx %s\n", (unsigned long)event.xmap.window, name ? name : "");
      if (name) XFree(name);
      fflush(stdout);
    } else if (event.type == PropertyNotify && event.xproperty.atom == mark) {
      printf("mark\n");
      fflush(stdout);
    }
  }
}
