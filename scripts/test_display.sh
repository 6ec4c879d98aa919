# Sourced by the test scripts: tests that open a window or a GL context get a
# private X server (the first free display from $1 to $2), stopped when the
# script exits; audio goes to SDL's dummy driver unless set, and OpenGL to
# Mesa's llvmpipe software driver unless set.
xvfb_pid=
cleanup_test_display() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup_test_display EXIT
if command -v Xvfb >/dev/null; then
  for n in $(seq "$1" "$2"); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export GALLIUM_DRIVER=${GALLIUM_DRIVER:-llvmpipe}
