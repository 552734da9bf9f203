#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the real program on a window system and uses its frame as a technician
# does, with real pointer input: the window maps at its size without
# decorations, a press on the top bar moves the window (a press on the large
# title letter does not), and a click on the close box ends the program with 0.
#
#   wayland: weston (Debian's, desktop shell) with the program on Qt's Wayland
#            platform. The window's size, its app id (the desktop id) and the
#            move request are read from the client's own protocol log
#            (WAYLAND_DEBUG). Weston's headless back end has no seat, so no
#            click can reach any client there; weston runs on its X11 back end
#            inside Xvfb instead, where xdotool moves a real pointer.
#   x11:     the program on Xvfb, as the desktops of today without Wayland.
#
# Usage: window_system_test.sh wayland|x11 PROGRAM APP_ID WIDTH HEIGHT SHOT_DIR
set -uo pipefail
platform=$1 program=$2 app_id=$3 width=$4 height=$5 shot_dir=$6
work=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# The program's own lines, without the protocol log that WAYLAND_DEBUG adds.
program_lines() { grep -v '^\[ *[0-9.]*\]' "$work/program.err" 2>/dev/null | tail -n 20 >&2; }
die() { echo "FAIL: $*" >&2; program_lines; exit 1; }
# Polls a condition every 0.1 s for at most $1 seconds.
wait_for() { local limit=$(($1 * 10)); shift; for ((i = 0; i < limit; i++)); do "$@" && return 0; sleep 0.1; done; return 1; }

mkdir -m 700 "$work/runtime" && mkdir "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
unset WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM
# Under AddressSanitizer: whole stacks for the leak report, so that the
# suppressions of Qt's own Wayland globals (tests/lsan.supp) can match them.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0

# Xvfb picks a free display and writes its number to the file. Its clients
# reach it on the abstract socket of the test's own network namespace
# (tools/private-run), which no other test's server can take; the socket file
# can be replaced by a server in another PID namespace that takes the same
# number from a lock file whose process it cannot see.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
wait_for 10 test -s "$work/display" || die "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")

# The point of the bar that a drag starts from (bare bar, between the title and
# the credit), the title letter, the close box and the drag's way, in the
# window's pixels at scale 1.
bar_x=300 bar_y=14 letter_x=10 letter_y=14 close_x=$((width - 12)) close_y=12
drag_x=60 drag_y=40

# Drags from screen point $1,$2 by $drag_x,$drag_y in steps, as a hand does:
# the pauses pace the hand and wait for nothing. Whatever the drag does is
# waited for by the checks after it.
drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    for step in 1 2 3 4 5 6; do
        sleep 0.05
        xdotool mousemove "$(($1 + drag_x * step / 6))" "$(($2 + drag_y * step / 6))"
    done
    sleep 0.2
    xdotool mouseup 1
}

click_close_and_wait() {  # $1,$2: the window's top-left on the screen
    xdotool mousemove "$(($1 + close_x))" "$(($2 + close_y))" click 1
    if ! wait_for 10 bash -c "! kill -0 $program_pid 2>/dev/null"; then
        fail "still running 10 s after the click on the close box"
        kill "$program_pid"
    fi
    wait "$program_pid"
    status=$?
    [ "$status" -eq 0 ] || fail "the program exited with $status after the close box"
    echo "closed by the close box: exit status $status"
}

start_program() {  # $@: environment for the program
    # In a session of its own bus, as on a desktop: Qt asks the bus for the
    # accessibility bus, and without any bus libdbus leaks on the failed connection.
    (cd "$HOME" && exec dbus-run-session -- env "$@" "$program" >"$work/program.out" 2>"$work/program.err") &
    program_pid=$!
    pids+=("$program_pid")
}

if [ "$platform" = wayland ]; then
    # An output a little larger than the window: the desktop shell places a new
    # window at random below its panel, and any placement covers the centre.
    out_w=900 out_h=800 centre_x=450 centre_y=400
    weston --backend=x11-backend.so --use-pixman --no-config --idle-time=0 --debug \
        --width=$out_w --height=$out_h --socket=kelvaron-test >"$work/weston.log" 2>&1 &
    pids+=($!)
    wait_for 10 test -S "$XDG_RUNTIME_DIR/kelvaron-test" || die "weston did not start: $(tail "$work/weston.log")"
    export WAYLAND_DISPLAY=kelvaron-test
    start_program QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client
    log=$work/program.err

    toplevel_surface() { sed -n 's/.*get_xdg_surface(new id xdg_surface@[0-9]*, \(wl_surface@[0-9]*\)).*/\1/p' "$log" | head -n 1; }
    wait_for 10 grep -qs 'xdg_toplevel@[0-9]*\.set_app_id' "$log" || die "no toplevel window"
    surface=$(toplevel_surface)

    # Where the compositor has the window: the client learns only surface-local
    # pointer positions, so move the pointer and read the position it was told.
    # Weston's X11 back end moves its pointer by the X pointer's steps, so the
    # X pointer is first pushed to the corner, where both stop at 0,0.
    pointer_local() {  # prints the surface-local point of screen point $1,$2, or fails
        local before
        before=$(wc -l <"$log")
        xdotool mousemove "$1" "$2"
        sleep 0.05
        xdotool mousemove_relative 1 1 mousemove_relative -- -1 -1
        sleep 0.3
        tail -n +"$((before + 1))" "$log" \
            | grep -E "wl_pointer@[0-9]+\.(enter\([0-9]+, $surface, |motion\()" | tail -n 1 \
            | sed -n 's/.*, \(-\{0,1\}[0-9]*\)\.[0-9]*, \(-\{0,1\}[0-9]*\)\.[0-9]*)$/\1 \2/p' | grep .
    }
    window_origin() {  # prints the window's top-left in screen points
        local local_point
        local_point=$(pointer_local $centre_x $centre_y) || return 1
        read -r lx ly <<<"$local_point"
        echo "$((centre_x - lx)) $((centre_y - ly))"
    }
    xdotool mousemove 0 0 && sleep 0.1 && xdotool mousemove 0 0
    wait_for 10 window_origin >/dev/null || die "the pointer never entered the window"
    read -r x y <<<"$(window_origin)"
    echo "window mapped at $x,$y"

    grep -q "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$log" \
        || fail "app id: $(grep -o 'set_app_id([^)]*)' "$log")"
    # Its geometry is the whole surface, and no buffer is wider or taller than
    # the window: a client-side decoration would add a frame to both.
    geometries=$(grep -o 'xdg_surface@[0-9]*\.set_window_geometry([^)]*)' "$log" | sed 's/.*(//' | sort -u)
    [ "$geometries" = "0, 0, $width, $height)" ] || fail "window geometry: $geometries"
    grep -qE "create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, $width, $height," "$log" \
        || fail "no buffer of the window's size $width x $height"
    grep -oE 'create_buffer\(new id wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+,' "$log" | cut -d, -f3,4 | sort -u \
        | while IFS=', ' read -r w h; do
              [ "$w" -le "$width" ] && [ "$h" -le "$height" ] || echo "a buffer of $w x $h, larger than the window"
          done | grep . && fail "a buffer larger than the window: a frame was drawn around it"
    grep -qE 'xdg_toplevel@[0-9]+\.set_(min|max)_size\('"$width, $height"'\)' "$log" \
        || fail "the window does not tell the compositor its fixed size"

    # The compositor's own picture of its output.
    mkdir -p "$shot_dir"
    (cd "$work" && timeout 10 weston-screenshooter >/dev/null 2>&1) \
        && mv "$work"/wayland-screenshot-*.png "$shot_dir/window-on-wayland.png" \
        && echo "screenshot: $shot_dir/window-on-wayland.png" || fail "weston-screenshooter took no picture"

    moves() { grep -cE 'xdg_toplevel@[0-9]+\.move\(wl_seat@[0-9]+, [0-9]+\)' "$log"; }
    drag $((x + letter_x)) $((y + letter_y))
    sleep 1  # for what must not come: a slow run can miss a move then, never flake
    [ "$(moves)" -eq 0 ] || fail "a press on the title letter asked the compositor for a move"
    drag $((x + bar_x)) $((y + bar_y))
    wait_for 10 test "$(moves)" -ge 1 || fail "a drag on the top bar asked the compositor for no move"
    [ "$(moves)" -eq 1 ] || fail "a drag on the top bar sent $(moves) move requests, not 1"
    # The window where the drag left it, asked until the compositor has moved it.
    at_moved_place() { window_origin >"$work/origin" && [ "$(cat "$work/origin")" = "$((x + drag_x)) $((y + drag_y))" ]; }
    wait_for 5 at_moved_place || true
    read -r moved_x moved_y <"$work/origin" || die "the pointer lost the window after the drag"
    if [ "$moved_x,$moved_y" = "$((x + drag_x)),$((y + drag_y))" ]; then
        echo "moved by the compositor (xdg_toplevel.move) to $moved_x,$moved_y"
    else
        fail "after the drag the window is at $moved_x,$moved_y, not $((x + drag_x)),$((y + drag_y))"
    fi
    click_close_and_wait "$moved_x" "$moved_y"
else
    start_program QT_QPA_PLATFORM=xcb
    window=$(timeout 10 xdotool search --sync --onlyvisible --name '^design$' | head -n 1)
    [ -n "$window" ] || die "no window"
    geometry() { xdotool getwindowgeometry --shell "$window" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
    # Mapped before it has its size: asked until it has the one it should.
    wait_for 10 bash -c "xdotool getwindowgeometry --shell $window | grep -qx 'WIDTH=$width' && xdotool getwindowgeometry --shell $window | grep -qx 'HEIGHT=$height'" || true
    eval "$(geometry)"
    echo "window mapped at $X,$Y"
    [ "$WIDTH x $HEIGHT" = "$width x $height" ] || fail "window size $WIDTH x $HEIGHT, not $width x $height"
    # The frame is the program's own: Qt asks window managers for none.
    hints=$(xprop -id "$window" _MOTIF_WM_HINTS 2>/dev/null)
    grep -qE '= (0x)?[0-9a-f]+, (0x)?[0-9a-f]+, 0x0' <<<"$hints" || fail "window manager decorations asked for: $hints"
    # Desktops on X11 match the window to its entry by WM_CLASS (StartupWMClass).
    xprop -id "$window" WM_CLASS | grep -q '"kelvaron"' || fail "WM_CLASS: $(xprop -id "$window" WM_CLASS)"
    start_x=$X start_y=$Y
    drag $((X + letter_x)) $((Y + letter_y))
    sleep 1  # for what must not come: a slow run can miss a move then, never flake
    eval "$(geometry)"
    [ "$X,$Y" = "$start_x,$start_y" ] || fail "a drag on the title letter moved the window to $X,$Y"
    drag $((X + bar_x)) $((Y + bar_y))
    wait_for 10 bash -c "xdotool getwindowgeometry --shell $window | grep -qx 'X=$((start_x + drag_x))' && xdotool getwindowgeometry --shell $window | grep -qx 'Y=$((start_y + drag_y))'" || true
    eval "$(geometry)"
    if [ "$X,$Y" = "$((start_x + drag_x)),$((start_y + drag_y))" ]; then
        echo "moved by the drag to $X,$Y"
    else
        fail "after the drag the window is at $X,$Y, not $((start_x + drag_x)),$((start_y + drag_y))"
    fi
    click_close_and_wait "$X" "$Y"
fi

[ "$failures" -eq 0 ] || { program_lines; exit 1; }
echo "the window on $platform: mapped at $width x $height without decorations, moved from its bar, closed with 0"
