#!/usr/bin/env bash
# Starts GrantGrid on the demo database under a private Xvfb display, chooses the DEMO alias,
# logs in as the proposed user and saves a PNG of the window, for people to look at.
# Usage: scripts/screenshot.sh [out.png] [USER [X Y]]   (default: build/grantgrid.png)
#   USER: type this name under "add new user" and manage it;
#   X Y:  then rest the pointer there (window coordinates) until the hint shows.
# The environment may also set:
#   GRANTGRID_PROGRAM=FILE     the program to run, as it is (nothing is built): another build's
#   GRANTGRID_SHOT_SQL=FILE    another catalog than the demo's, a script in the demo script's form
#   GRANTGRID_SHOT_SIZE=WxH    the window's size when the picture is taken
#   GRANTGRID_SHOT_AT_START=1  the picture is taken before any alias is chosen
#   GRANTGRID_SHOT_GRANTEE=G   started with --alias DEMO --user G (any script, no typing)
#   GRANTGRID_SHOT_KEYS="K..." keys pressed in the window before the picture (xdotool names)
#   GRANTGRID_SHOT_SCREEN=WxH  the picture is of the screen's top-left WxH (windows beside the main one)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${GRANTGRID_BUILD_DIR:-$here/build}"
out="$(realpath -m "${1:-$build/grantgrid.png}")"
program="${GRANTGRID_PROGRAM:-}"

for tool in Xvfb xdotool xwd xwininfo convert; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

if [ -z "$program" ]; then
  cmake -S "$here" -B "$build" >/dev/null
  cmake --build "$build" -j 2 --target grantgrid >/dev/null
  program="$build/src/app/grantgrid"
fi

work="$(mktemp -d)"
xvfb_pid=""
app_pid=""
cleanup() {
  # The program ends before its display goes: Qt aborts when the X connection breaks under it.
  if [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; then
    for _ in $(seq 50); do
      kill -0 "$app_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/scripts/demo/firebird-lock.sh"
aliases="$(bash "$here/scripts/demo/make-demo-db.sh" "$work/demo" ${GRANTGRID_SHOT_SQL:+"$GRANTGRID_SHOT_SQL"})"

# Xvfb picks a display number nobody uses and writes it down: two runs at once never share one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
for _ in $(seq 300); do
  display="$(tr -d '[:space:]' <"$work/display")"
  [ -n "$display" ] && break
  sleep 0.1
done
[ -n "$display" ] || { echo "screenshot: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
display_up=no
for _ in $(seq 300); do
  if xwininfo -root >/dev/null 2>&1; then
    display_up=yes
    break
  fi
  sleep 0.1
done
[ "$display_up" = yes ] || { echo "screenshot: Xvfb did not start on $display" >&2; cat "$work/xvfb.log" >&2; exit 1; }

# A settings folder of its own: the window proposes nothing remembered from another run.
args=()
[ -n "${GRANTGRID_SHOT_GRANTEE:-}" ] && args=(--alias DEMO --user "$GRANTGRID_SHOT_GRANTEE")
XDG_CONFIG_HOME="$work/config" GRANTGRID_ALIASES="$aliases" "$program" "${args[@]}" >"$work/app.log" 2>&1 &
app_pid=$!

# Waits until a visible window whose title matches appears; prints its id.
wait_window() {
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "screenshot: no window \"$1\" appeared" >&2
  cat "$work/app.log" >&2
  return 1
}

win="$(wait_window '^GrantGrid ')"
sleep 0.5
if [ "${GRANTGRID_SHOT_AT_START:-}" = 1 ]; then
  xwd -silent -id "$win" | convert xwd:- "png:$out"
  echo "$out"
  exit 0
fi
if [ -z "${GRANTGRID_SHOT_GRANTEE:-}" ]; then
  # The alias button " ..." (Button3D5): Panel1 (4, 28) > Text3DPanel36 (4, 4) > button (188, 3), 21 x 19.
  xdotool mousemove --window "$win" 206 44 click 1
  sleep 0.5
  # The open list holds the INTRBASE aliases only: DEMO.
  xdotool key Down Return
fi
login="$(wait_window '^Database Login')"
sleep 0.3
# SYSDBA is proposed; the embedded demo takes any password.
xdotool windowfocus --sync "$login" 2>/dev/null || true
xdotool key Return
sleep 1.5
xdotool mousemove 0 0

if [ -n "${2:-}" ]; then
  # "add new user" (e_user) and its "+" button (Button3D8).
  xdotool mousemove --window "$win" 370 72 click 1
  xdotool type --delay 20 "$2"
  xdotool mousemove --window "$win" 431 72 click 1
  sleep 1.5
  xdotool mousemove 0 0
fi
if [ -n "${GRANTGRID_SHOT_SIZE:-}" ]; then
  xdotool windowmove --sync "$win" 0 0 2>/dev/null || true
  xdotool windowsize --sync "$win" "${GRANTGRID_SHOT_SIZE%x*}" "${GRANTGRID_SHOT_SIZE#*x}" 2>/dev/null || true
  sleep 1
fi
if [ -n "${GRANTGRID_SHOT_KEYS:-}" ]; then
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  # shellcheck disable=SC2086
  xdotool key --delay 150 $GRANTGRID_SHOT_KEYS
  sleep 1
fi
if [ -n "${GRANTGRID_SHOT_SCREEN:-}" ]; then
  xwd -silent -root | convert xwd:- -crop "${GRANTGRID_SHOT_SCREEN}+0+0" "png:$out"
  echo "$out"
  exit 0
fi
xwd -silent -id "$win" | convert xwd:- "png:$out"

if [ -n "${4:-}" ]; then
  # A click on the grid's empty corner makes the window active, which hints need.
  xdotool mousemove --window "$win" 330 300 click 1
  xdotool mousemove --window "$win" "$3" "$4"
  sleep 0.2
  xdotool mousemove --window "$win" "$(($3 + 1))" "$4"
  sleep 2
  xwd -silent -id "$win" | convert xwd:- "png:$out"
  # The hint is a window of its own; Xvfb's root image does not show its contents, so it is put
  # onto the window's picture where it stands.
  read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
  for id in $(xwininfo -root -children | awk '/"GrantGrid/ {print $1}'); do
    [ "$((id))" -eq "$((win))" ] && continue
    info="$(xwininfo -id "$id")"
    grep -q IsViewable <<<"$info" || continue
    hx=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    hy=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    xwd -silent -id "$id" | convert xwd:- "$work/hint.png"
    convert "$out" "$work/hint.png" -geometry "+$((hx - wx))+$((hy - wy))" -composite "png:$out"
  done
fi
echo "$out"
