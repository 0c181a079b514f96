/* Test helper: prints "damage X Y W H" for every area of WINDOW that the X
 * server reports drawn while it runs, relative to the window. With WebKit's
 * non-composited renderer the page is painted straight into the window, so
 * these are the areas the page repainted. Prints "ready" once it is
 * listening, and "mark" whenever the root window's LEXIVANE_MARK property is
 * set: the display sends events in order, so every drawing reported before
 * the mark is printed by then. Ends when killed.
 *   Usage: damage_watch WINDOW-ID */
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: damage_watch WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "damage_watch: cannot open display\n");
    return 1;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "damage_watch: the display has no DAMAGE extension\n");
    return 1;
  }
  const Window window = (Window)strtoul(argv[1], NULL, 0);
  const Window root = DefaultRootWindow(display);
  const Atom mark = XInternAtom(display, "LEXIVANE_MARK", False);
  XSelectInput(display, root, PropertyChangeMask);
  /* Raw rectangles: each drawing as it was made, not merged into one region
   * with everything drawn before. */
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == damage_event + XDamageNotify) {
      const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
      printf("damage %d %d %d %d\n", damage->area.x, damage->area.y, damage->area.width,
             damage->area.height);
      fflush(stdout);
    } else if (event.type == PropertyNotify && event.xproperty.atom == mark) {
      printf("mark\n");
      fflush(stdout);
    }
  }
}
