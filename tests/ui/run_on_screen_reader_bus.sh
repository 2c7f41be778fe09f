#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs a test program the way a desktop session with a screen reader would:
# on a private Xvfb display and a private D-Bus session bus, both gone when it
# ends. Exits 77 (a skipped test) with a clear message only when no X server
# can be started here; a missing package is a failure.
set -u
# Only the private bus started below is asked.
unset AT_SPI_BUS_ADDRESS
for tool in xvfb-run xauth dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAILED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 1
  fi
done

# The X authority files and the display's number live in a folder of this run's own.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/harvela-screen-reader.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

# xvfb-run does not wait for its server to end. Until it has, -a may hand the
# same number to the next server, whose socket the old one then removes: so
# each server started here is waited for (at most 5 s).
wait_until_display_ended() {
  local number=$1
  for _ in $(seq 50); do
    [[ -e "/tmp/.X11-unix/X$number" || -e "/tmp/.X$number-lock" ]] || return 0
    sleep 0.1
  done
}

# Run by xvfb-run: notes the display's number, then starts the D-Bus session.
on_display='echo "${DISPLAY#:}" > "$0"; exec dbus-run-session -- "$@"'

xvfb-run -a -f "$scratch/tried-Xauthority" sh -c 'echo "${DISPLAY#:}" > "$0"' "$scratch/display" \
  >/dev/null 2>&1
if [[ ! -s "$scratch/display" ]]; then
  echo "SKIPPED: Xvfb cannot start a display on this machine"
  exit 77
fi
wait_until_display_ended "$(cat "$scratch/display")"
rm -f "$scratch/display"

# -noreset: the bus launcher and the registry come onto the display and leave
# again; a server that resets whenever its last client leaves refuses a
# program that connects at that moment.
xvfb-run -a -f "$scratch/Xauthority" -e "$scratch/xvfb.log" -s "-screen 0 1280x800x24 -noreset" \
  sh -c "$on_display" "$scratch/display" "$@"
status=$?
if [[ -s "$scratch/display" ]]; then
  wait_until_display_ended "$(cat "$scratch/display")"
fi
if [[ $status -ne 0 && -s "$scratch/xvfb.log" ]]; then
  echo "The X server said:"
  cat "$scratch/xvfb.log"
fi
exit $status
