/* Test helper: a drag source that stops answering. It speaks XDND itself to
 * the window given: offers a file list (text/uri-list) at the window's point
 * X Y, waits until the window asks for the list, never sends it, and leaves.
 * It prints "asked" and then "left", and stays running, so the request is
 * never answered, until it is killed.
 *   xdnd_stall WINDOW X Y */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

static void send_xdnd(Display *display, Window target, const char *type, long l1, long l2, long l3,
                      long l4, Window source) {
  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = target;
  event.xclient.message_type = XInternAtom(display, type, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)source;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  XSendEvent(display, target, False, NoEventMask, &event);
  XFlush(display);
}

int main(int argc, char **argv) {
  if (argc != 4) return 2;
  Display *display = XOpenDisplay(NULL);
  if (!display) return 1;
  const Window target = (Window)strtoul(argv[1], NULL, 0);
  const Window root = DefaultRootWindow(display);
  const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(display, target, root, atoi(argv[2]), atoi(argv[3]), &x, &y, &child);

  XSetSelectionOwner(display, XInternAtom(display, "XdndSelection", False), source, CurrentTime);
  const long uri_list = (long)XInternAtom(display, "text/uri-list", False);
  const long copy = (long)XInternAtom(display, "XdndActionCopy", False);
  send_xdnd(display, target, "XdndEnter", 5L << 24, uri_list, 0, 0, source);
  send_xdnd(display, target, "XdndPosition", 0, ((long)x << 16) | y, CurrentTime, copy, source);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionRequest) break;
  }
  printf("asked\n");
  fflush(stdout);
  send_xdnd(display, target, "XdndLeave", 0, 0, 0, 0, source);
  printf("left\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
  }
}
