// xpixels: input-to-pixels timing at the X server. Given a window, it waits
// until the window's pixels have been still for a while, injects one input
// through XTest (a key with modifiers, wheel notches, a dragged scroll-bar
// thumb) and follows the server's damage reports on the window's area until
// its pixels settle again. Each report's area is read back and compared with
// the last image: a repaint that changes no pixel (WebKit repaints the window
// once more ~90 ms after a wheel scroll ends) is counted apart and is not a
// change. Times are the server's own (damage event timestamps against a
// property change made just before the input), in ms. Prints one JSON line:
//   {"first":…, "last":…, "frames":…, "max_gap":…, "unchanged":…, ...}
// frames are changes grouped when less than 4 ms apart; max_gap the longest
// time between two frames from the first to the last.
//
//   xpixels WINDOW [--quiet=MS] [--settle=MS] [--timeout=MS]
//           [--blank=X,Y,W,H] [--apart=X,Y,W,H]... ACTION
// --timeout: how long to wait for a still window, and for the first change.
//   ACTION: key SPEC          e.g. a, BackSpace, ctrl+a, Next, U1000 (a code point)
//           wheel X Y N down|up
//           drag X Y DY STEPS STEP_MS   (press at X,Y; move by DY in STEPS)
//           idle MS           (no input: changes seen in MS, e.g. a caret blinking)
//           still             (only wait for a still window)
// Coordinates are relative to the window. --blank: after the burst, the
// tallest band of pixel rows in that rectangle holding one colour only (rows
// without text in a list), as "blank_px"; and the frames that changed at
// least a quarter of that rectangle's pixel rows count as the list moving:
// "move_first", "move_last", "move_frames" and "move_gap" (the longest time
// between two of them). A row taking its hover colour once a scroll has
// ended, or the scroll bar alone, is a change but not a move.
// --apart (up to four): changes of pixels inside those rectangles only (a
// list's or the page's overlay scroll bar, which the engine shows and fades
// out when it becomes scrollable) are counted apart as "apart" and
// "apart_last", not as changes; the burst still lasts until they stop too.
// With XPIXELS_TRACE set, every damage report is printed to stderr with its
// time, its rectangle and whether it changed a pixel.
#define _DEFAULT_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Display *dpy;
static Window root, target, stamp_window;
static int win_x, win_y, win_w, win_h;  // the window's rectangle on the root
static uint32_t *image;                 // its last image, win_w x win_h
static int damage_event;
static Atom stamp_atom;
static int trace;  // XPIXELS_TRACE=1: every damage report to stderr
// The list's rectangle (--blank), and which of its pixel rows the damage
// report being read changed: a scroll frame changes a third or more of them
// (the rows holding text), a row taking its hover colour after a scroll ends
// only a row's height.
static int list_rect[4], has_list;
static unsigned char *row_changed;

static void die(const char *what) {
  fprintf(stderr, "xpixels: %s\n", what);
  exit(2);
}

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The server's time now: a property change reports it.
static Time server_time(void) {
  XChangeProperty(dpy, stamp_window, stamp_atom, XA_STRING, 8, PropModeReplace, NULL, 0);
  XEvent ev;
  XWindowEvent(dpy, stamp_window, PropertyChangeMask, &ev);
  return ev.xproperty.time;
}

// --apart: window-relative rectangles whose changes are counted on their own
// (an overlay scroll bar fading in and out), not as changes of the page. A
// report is apart when every pixel it changed lies in one of them: the server
// may join the damage of two scroll bars into one rectangle between them.
#define MAX_APART 4
static int apart_rect[MAX_APART][4], has_apart;
// Set by read_back when it changes a pixel outside every --apart rectangle.
static int changed_elsewhere;

static int in_apart(int x, int y) {
  for (int i = 0; i < has_apart; i++)
    if (x >= apart_rect[i][0] && y >= apart_rect[i][1] && x < apart_rect[i][0] + apart_rect[i][2] &&
        y < apart_rect[i][1] + apart_rect[i][3])
      return 1;
  return 0;
}

// Reads the window-relative rectangle back; returns whether any pixel differs
// from the last image, which it then updates.
static int read_back(int x, int y, int w, int h) {
  if (x < 0) w += x, x = 0;
  if (y < 0) h += y, y = 0;
  if (x + w > win_w) w = win_w - x;
  if (y + h > win_h) h = win_h - y;
  if (w <= 0 || h <= 0) return 0;
  XImage *img = XGetImage(dpy, root, win_x + x, win_y + y, w, h, AllPlanes, ZPixmap);
  if (!img) return 0;
  int changed = 0;
  for (int r = 0; r < h; r++) {
    uint32_t *dst = image + (size_t)(y + r) * win_w + x;
    const uint32_t *src = (const uint32_t *)(img->data + (size_t)r * img->bytes_per_line);
    for (int c = 0; c < w; c++) {
      uint32_t p = (img->bits_per_pixel == 32 ? src[c] : (uint32_t)XGetPixel(img, c, r)) & 0xffffff;
      if (dst[c] != p) {
        dst[c] = p;
        changed = 1;
        if (!changed_elsewhere && !in_apart(x + c, y + r)) changed_elsewhere = 1;
        if (has_list && x + c >= list_rect[0] && x + c < list_rect[0] + list_rect[2])
          row_changed[y + r] = 1;
      }
    }
  }
  XDestroyImage(img);
  return changed;
}

typedef struct {
  double first, last, max_gap, frame_start, last_frame, apart_last;
  int frames, changes, unchanged, apart;
  // Frames that moved the list (see --blank): most of its rows changed.
  double move_first, move_last, move_gap;
  int move_frames;
} Burst;

static int moved_rows(void) {
  int n = 0;
  for (int r = list_rect[1]; r < list_rect[1] + list_rect[3] && r < win_h; r++) n += row_changed[r];
  return n;
}

// Handles the damage reports queued now; `t0` is the server time of the input.
static void take_damage(Damage damage, XserverRegion parts, Time t0, Burst *b) {
  while (XPending(dpy)) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type != damage_event + XDamageNotify) continue;
    XDamageNotifyEvent *d = (XDamageNotifyEvent *)&ev;
    XDamageSubtract(dpy, damage, None, parts);
    int n = 0;
    XRectangle *rects = XFixesFetchRegion(dpy, parts, &n);
    int changed = 0;
    changed_elsewhere = 0;
    if (has_list) memset(row_changed, 0, (size_t)win_h);
    for (int i = 0; i < n; i++)
      changed |= read_back(rects[i].x - win_x, rects[i].y - win_y, rects[i].width, rects[i].height);
    const int apart = has_apart && !changed_elsewhere;
    double t = (double)(long)(d->timestamp - t0);
    if (trace)
      for (int i = 0; i < n; i++)
        fprintf(stderr, "xpixels: %6.0f ms %s %dx%d+%d+%d, list rows changed %d\n", t,
                changed ? "changed" : "same", rects[i].width, rects[i].height, rects[i].x - win_x,
                rects[i].y - win_y, has_list ? moved_rows() : -1);
    if (rects) XFree(rects);
    if (!changed) {
      b->unchanged++;
      continue;
    }
    if (apart) {
      b->apart++;
      b->apart_last = t;
      continue;
    }
    b->changes++;
    if (b->frames == 0) b->first = t;
    if (b->frames == 0 || t - b->last_frame >= 4) {
      if (b->frames > 0 && t - b->last_frame > b->max_gap) b->max_gap = t - b->last_frame;
      b->frames++;
      b->last_frame = t;
    }
    b->last = t;
    if (has_list && moved_rows() * 4 >= list_rect[3]) {
      if (b->move_frames == 0) b->move_first = t;
      if (b->move_frames == 0 || t - b->move_last >= 4) {
        if (b->move_frames > 0 && t - b->move_last > b->move_gap) b->move_gap = t - b->move_last;
        b->move_frames++;
      }
      b->move_last = t;
    }
  }
}

// Waits for damage for up to `ms`; returns when an event is queued or time is up.
static void wait_events(double ms) {
  if (XPending(dpy)) return;
  struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
  poll(&p, 1, ms < 0 ? 0 : (int)ms);
}

static KeyCode keycode_for(KeySym sym) {
  KeyCode code = XKeysymToKeycode(dpy, sym);
  if (code) return code;
  // Not on the keyboard (a Myanmar letter): put it on a spare keycode.
  int min, max, per;
  XDisplayKeycodes(dpy, &min, &max);
  KeySym *map = XGetKeyboardMapping(dpy, min, max - min + 1, &per);
  for (int k = max; k >= min; k--) {
    int empty = 1;
    for (int i = 0; i < per; i++)
      if (map[(k - min) * per + i] != NoSymbol) empty = 0;
    if (!empty) continue;
    KeySym syms[2] = {sym, sym};
    XChangeKeyboardMapping(dpy, k, 2, syms, 1);
    XSync(dpy, False);
    XFree(map);
    usleep(50000);  // clients pick up the new mapping
    return (KeyCode)k;
  }
  XFree(map);
  die("no spare keycode for a key outside the keyboard map");
  return 0;
}

static KeySym keysym_of(const char *name) {
  if (name[0] == 'U' && name[1]) return 0x1000000 + strtoul(name + 1, NULL, 16);
  KeySym sym = XStringToKeysym(name);
  if (sym == NoSymbol) {
    fprintf(stderr, "xpixels: unknown key '%s'\n", name);
    exit(2);
  }
  return sym;
}

// A key with its modifiers, resolved to keycodes before the clock starts (a
// key outside the keyboard map is first put on a spare keycode).
typedef struct {
  KeyCode held[4], key;
  int nheld;
} Chord;

static Chord chord_of(const char *spec) {
  Chord k = {{0}, 0, 0};
  char buf[128];
  snprintf(buf, sizeof buf, "%s", spec);
  char *part = buf, *plus;
  while ((plus = strchr(part, '+')) && plus[1]) {
    *plus = 0;
    const char *mod = !strcmp(part, "ctrl")    ? "Control_L"
                      : !strcmp(part, "shift") ? "Shift_L"
                      : !strcmp(part, "alt")   ? "Alt_L"
                                               : part;
    if (k.nheld < 4) k.held[k.nheld++] = keycode_for(keysym_of(mod));
    part = plus + 1;
  }
  k.key = keycode_for(keysym_of(part));
  return k;
}

static void press_chord(const Chord *k) {
  for (int i = 0; i < k->nheld; i++) XTestFakeKeyEvent(dpy, k->held[i], True, 0);
  XTestFakeKeyEvent(dpy, k->key, True, 0);
  XTestFakeKeyEvent(dpy, k->key, False, 0);
  for (int i = k->nheld - 1; i >= 0; i--) XTestFakeKeyEvent(dpy, k->held[i], False, 0);
  XFlush(dpy);
}

// The tallest band of rows in the rectangle with one colour throughout.
static int blank_band(int x, int y, int w, int h) {
  int best = 0, run = 0;
  for (int r = y; r < y + h && r < win_h; r++) {
    const uint32_t *row = image + (size_t)r * win_w;
    int plain = 1;
    for (int c = x + 1; c < x + w && c < win_w; c++)
      if (row[c] != row[x]) {
        plain = 0;
        break;
      }
    run = plain ? run + 1 : 0;
    if (run > best) best = run;
  }
  return best;
}

int main(int argc, char **argv) {
  trace = getenv("XPIXELS_TRACE") != NULL;
  double quiet = 300, settle = 700, timeout = 5000;
  int blank[4] = {0, 0, 0, 0}, check_blank = 0;
  int i = 2;
  if (argc < 3) die("usage: xpixels WINDOW [options] ACTION (see the source's header)");
  for (; i < argc && !strncmp(argv[i], "--", 2); i++) {
    if (!strncmp(argv[i], "--quiet=", 8))
      quiet = atof(argv[i] + 8);
    else if (!strncmp(argv[i], "--settle=", 9))
      settle = atof(argv[i] + 9);
    else if (!strncmp(argv[i], "--timeout=", 10))
      timeout = atof(argv[i] + 10);
    else if (!strncmp(argv[i], "--apart=", 8) && has_apart < MAX_APART &&
             sscanf(argv[i] + 8, "%d,%d,%d,%d", &apart_rect[has_apart][0],
                    &apart_rect[has_apart][1], &apart_rect[has_apart][2],
                    &apart_rect[has_apart][3]) == 4)
      has_apart++;
    else if (!strncmp(argv[i], "--blank=", 8) &&
             sscanf(argv[i] + 8, "%d,%d,%d,%d", &blank[0], &blank[1], &blank[2], &blank[3]) == 4)
      check_blank = 1;
    else
      die("unknown option");
  }
  if (i >= argc) die("no action given");
  if (check_blank) memcpy(list_rect, blank, sizeof blank), has_list = 1;
  const char *action = argv[i];
  char **args = argv + i + 1;
  int nargs = argc - i - 1;

  if (!(dpy = XOpenDisplay(NULL))) die("cannot open the display named by DISPLAY");
  root = DefaultRootWindow(dpy);
  target = (Window)strtoul(argv[1], NULL, 0);
  int ev_base, err_base, major, minor;
  if (!XDamageQueryExtension(dpy, &damage_event, &err_base)) die("the X server has no DAMAGE");
  if (!XFixesQueryExtension(dpy, &ev_base, &err_base)) die("the X server has no XFIXES");
  if (!XTestQueryExtension(dpy, &ev_base, &err_base, &major, &minor))
    die("the X server has no XTEST");
  XWindowAttributes attr;
  if (!XGetWindowAttributes(dpy, target, &attr)) die("no such window");
  Window child;
  XTranslateCoordinates(dpy, target, root, 0, 0, &win_x, &win_y, &child);
  win_w = attr.width;
  win_h = attr.height;
  image = calloc((size_t)win_w * win_h, sizeof *image);
  row_changed = calloc((size_t)win_h, 1);
  stamp_window = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(dpy, stamp_window, PropertyChangeMask);
  stamp_atom = XInternAtom(dpy, "XPIXELS_STAMP", False);

  // The root's damage covers every window drawn on it (no compositor here).
  Damage damage = XDamageCreate(dpy, root, XDamageReportNonEmpty);
  XserverRegion parts = XFixesCreateRegion(dpy, NULL, 0);
  read_back(0, 0, win_w, win_h);
  XDamageSubtract(dpy, damage, None, None);

  Chord chord = {{0}, 0, 0};
  if (!strcmp(action, "key") && nargs == 1) chord = chord_of(args[0]);

  // A still window: no changed pixel for `quiet` ms.
  Burst pre = {0};
  double start = now_ms(), still_since = start;
  int seen = 0;
  for (;;) {
    take_damage(damage, parts, server_time(), &pre);
    if (pre.changes + pre.apart != seen) seen = pre.changes + pre.apart, still_since = now_ms();
    if (now_ms() - still_since >= quiet) break;
    if (now_ms() - start > timeout) {
      printf("{\"error\":\"the window never stood still for %.0f ms\"}\n", quiet);
      return 1;
    }
    wait_events(quiet - (now_ms() - still_since));
  }
  if (!strcmp(action, "still")) {
    printf("{\"still_after\":%.0f}\n", now_ms() - start);
    return 0;
  }

  Time t0 = server_time();
  double sent = now_ms();
  Burst b = {0};
  double watch = 0;  // for "idle": how long to watch
  if (!strcmp(action, "key") && nargs == 1) {
    press_chord(&chord);
  } else if (!strcmp(action, "wheel") && nargs == 4) {
    int button = !strcmp(args[3], "up") ? 4 : 5;
    XTestFakeMotionEvent(dpy, -1, win_x + atoi(args[0]), win_y + atoi(args[1]), 0);
    for (int n = 0; n < atoi(args[2]); n++) {
      XTestFakeButtonEvent(dpy, button, True, 0);
      XTestFakeButtonEvent(dpy, button, False, 0);
    }
    XFlush(dpy);
  } else if (!strcmp(action, "drag") && nargs == 5) {
    int x = win_x + atoi(args[0]), y = win_y + atoi(args[1]), dy = atoi(args[2]);
    int steps = atoi(args[3]), step_ms = atoi(args[4]);
    XTestFakeMotionEvent(dpy, -1, x, y, 0);
    XFlush(dpy);
    usleep(300000);  // the scroll bar shows under the pointer
    take_damage(damage, parts, t0, &b);
    b = (Burst){0};
    t0 = server_time();
    sent = now_ms();
    XTestFakeButtonEvent(dpy, 1, True, 0);
    XFlush(dpy);
    for (int s = 1; s <= steps; s++) {
      double due = sent + (double)s * step_ms;
      while (now_ms() < due) {
        wait_events(due - now_ms());
        take_damage(damage, parts, t0, &b);
      }
      XTestFakeMotionEvent(dpy, -1, x, y + (int)((double)dy * s / steps), 0);
      XFlush(dpy);
    }
    XTestFakeButtonEvent(dpy, 1, False, 0);
    XFlush(dpy);
  } else if (!strcmp(action, "idle") && nargs == 1) {
    watch = atof(args[0]);
  } else {
    die("unknown action or wrong arguments");
  }

  // The burst: until no pixel has changed for `settle` ms (or `watch` ms passed).
  double last_change = now_ms();
  int changes = 0;
  for (;;) {
    take_damage(damage, parts, t0, &b);
    if (b.changes + b.apart != changes) changes = b.changes + b.apart, last_change = now_ms();
    double t = now_ms();
    // Before the first change, wait for it up to the timeout (a loaded
    // machine may take longer than `settle` to draw anything).
    int seen_any = b.frames > 0 || b.apart > 0;
    if (watch > 0 ? t - sent >= watch : seen_any && t - last_change >= settle) break;
    if (t - sent > timeout) break;
    wait_events(watch > 0 ? watch - (t - sent) : seen_any ? settle - (t - last_change) : 50);
  }
  printf(
      "{\"first\":%.0f,\"last\":%.0f,\"frames\":%d,\"max_gap\":%.0f,\"changes\":%d,"
      "\"unchanged\":%d,\"still_after\":%.0f",
      b.frames ? b.first : -1, b.frames ? b.last : -1, b.frames, b.max_gap, b.changes, b.unchanged,
      sent - start);
  if (has_apart) printf(",\"apart\":%d,\"apart_last\":%.0f", b.apart, b.apart ? b.apart_last : -1);
  if (check_blank)
    printf(
        ",\"blank_px\":%d,\"move_first\":%.0f,\"move_last\":%.0f,\"move_frames\":%d,\"move_gap\":%."
        "0f",
        blank_band(blank[0], blank[1], blank[2], blank[3]), b.move_frames ? b.move_first : -1,
        b.move_frames ? b.move_last : -1, b.move_frames, b.move_gap);
  printf("}\n");
  return 0;
}
