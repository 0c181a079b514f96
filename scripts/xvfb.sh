# Sourced by the run and test scripts: start_xvfb starts a private X server on
# a free display number that the server picks itself (-displayfd, so two runs
# starting at once cannot pick the same one) and exports DISPLAY; stop_xvfb
# stops exactly that server by its process id. The server does not reset when
# its last client leaves (-noreset): a program connecting during a reset, as
# one test ends and the next starts, would be refused.
#
# start_a11y_bus starts a private accessibility bus and exports its address
# as AT_SPI_BUS_ADDRESS, which GTK and WebKit take before anything else. Left
# to find one, they would ask the session bus for at-spi-bus-launcher's, whose
# socket is named after the display number in ~/.cache/at-spi and so is shared
# with every run on the machine that uses the same number; when another run's
# launcher ends it removes the socket, and GTK warns "Couldn't connect to
# accessibility bus". The private bus is a dbus-daemon with the accessibility
# bus's own configuration, on a socket in a directory of its own; the registry
# it starts when a program first asks finds the bus through the same variable.
# stop_a11y_bus stops it by its process id.
xvfb_pid=""
a11y_bus_pid=""
a11y_bus_dir=""

start_xvfb() {
  local fifo n=""
  fifo=$(mktemp -u /tmp/lexivane-xvfb.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 n <"$fifo" || true
  rm -f "$fifo"
  [ -n "$n" ] && [ -e "/tmp/.X11-unix/X$n" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  unset WAYLAND_DISPLAY
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

start_a11y_bus() {
  local address started=""
  local config=/usr/share/defaults/at-spi2/accessibility.conf
  [ -f "$config" ] || { echo "no $config (Debian package at-spi2-core)" >&2; return 1; }
  a11y_bus_dir=$(mktemp -d /tmp/lexivane-a11y.XXXXXX)
  address="unix:path=$a11y_bus_dir/bus"
  AT_SPI_BUS_ADDRESS=$address dbus-daemon --config-file="$config" --address="$address" --nofork \
    --print-address=3 3>"$a11y_bus_dir/ready" >/dev/null 2>&1 &
  a11y_bus_pid=$!
  for _ in $(seq 100); do
    [ -s "$a11y_bus_dir/ready" ] && { started=yes; break; }
    kill -0 "$a11y_bus_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$started" ] || { echo "the accessibility bus (dbus-daemon) did not start" >&2; return 1; }
  export AT_SPI_BUS_ADDRESS=$address
}

stop_a11y_bus() {
  if [ -n "$a11y_bus_pid" ]; then
    kill "$a11y_bus_pid" 2>/dev/null || true
    wait "$a11y_bus_pid" 2>/dev/null || true
    a11y_bus_pid=""
    unset AT_SPI_BUS_ADDRESS
  fi
  [ -z "$a11y_bus_dir" ] || rm -rf "$a11y_bus_dir"
  a11y_bus_dir=""
}
