/* Test helper: a window at (1200, 100), 300 × 300, that drags a file list
 * (text/uri-list with the URI given as its argument) from anywhere in it, as
 * a file manager does. It prints "ready" once shown. A drop on itself is
 * accepted and ignored, so a drag can end back over it.
 *   drag_source URI */
#include <gtk/gtk.h>
#include <stdio.h>

static const char *uri;

static void on_get(GtkWidget *w, GdkDragContext *c, GtkSelectionData *data, guint info, guint time,
                   gpointer p) {
  (void)w, (void)c, (void)info, (void)time, (void)p;
  gchar *uris[] = {(gchar *)uri, NULL};
  gtk_selection_data_set_uris(data, uris);
}

static gboolean on_shown(gpointer p) {
  (void)p;
  printf("ready\n");
  fflush(stdout);
  return G_SOURCE_REMOVE;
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
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  g_timeout_add(300, on_shown, NULL);
  gtk_main();
  return 0;
}
