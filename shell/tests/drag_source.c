/* Test helper: a window at (1200, 100), 300 × 300, that drags a file list
 * (text/uri-list with the URI given as its argument) from anywhere in it, as
 * a file manager does. It prints "ready" once its window is mapped, and at
 * the end of each drag "drag ended: taken" or "drag ended: refused", as the
 * drop target finished it. A drop on itself is accepted and ignored, so a
 * drag can end back over it.
 *   drag_source URI */
#include <gtk/gtk.h>
#include <stdio.h>

static const char *uri;
static gboolean refused;

static void on_get(GtkWidget *w, GdkDragContext *c, GtkSelectionData *data, guint info, guint time,
                   gpointer p) {
  (void)w, (void)c, (void)info, (void)time, (void)p;
  gchar *uris[] = {(gchar *)uri, NULL};
  gtk_selection_data_set_uris(data, uris);
}

static gboolean on_failed(GtkWidget *w, GdkDragContext *c, GtkDragResult result, gpointer p) {
  (void)w, (void)c, (void)result, (void)p;
  refused = TRUE;
  return FALSE;
}

static void on_end(GtkWidget *w, GdkDragContext *c, gpointer p) {
  (void)w, (void)c, (void)p;
  printf("drag ended: %s\n", refused ? "refused" : "taken");
  fflush(stdout);
  refused = FALSE;
}

static gboolean on_mapped(GtkWidget *w, GdkEvent *e, gpointer p) {
  (void)w, (void)e, (void)p;
  printf("ready\n");
  fflush(stdout);
  return FALSE;
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  if (argc != 2) return 2;
  uri = argv[1];
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "drag source");
  gtk_window_set_default_size(GTK_WINDOW(window), 300, 300);
  gtk_window_move(GTK_WINDOW(window), 1200, 100);
  GtkWidget *area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);
  GtkTargetEntry targets[] = {{(gchar *)"text/uri-list", 0, 0}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
  gtk_drag_dest_set(area, GTK_DEST_DEFAULT_ALL, targets, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_get), NULL);
  g_signal_connect(area, "drag-failed", G_CALLBACK(on_failed), NULL);
  g_signal_connect(area, "drag-end", G_CALLBACK(on_end), NULL);
  g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
