# Sourced by the run and test scripts: start_xvfb starts a private X server on
# a free display number that the server picks itself (-displayfd, so two runs
# starting at once cannot pick the same one) and exports DISPLAY; stop_xvfb
# stops exactly that server by its process id. The server does not reset when
# its last client leaves (-noreset): a program connecting during a reset, as
# one test ends and the next starts, would be refused.
xvfb_pid=""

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
