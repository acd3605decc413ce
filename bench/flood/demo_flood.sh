#!/usr/bin/env bash
# A flood from the project's own demo server, taken in by the headless client.
#
#   bench/flood/demo_flood.sh N [--split] [--stamp]
#
# Starts quorlan-demo-server on a free 127.0.0.1 port and runs `quorlan-cli connect` on a world
# whose triggers play the part of the player: they give a name and a password at the prompts,
# ask for `flood N` once the welcome line arrives, and `quit` at "Flood done"; the server then
# closes the connection and the client ends. Prints one JSON line with the client's wall time,
# CPU time and peak RSS (/usr/bin/time -v). The wall time covers the whole session: start-up,
# log-in (a few round trips on 127.0.0.1), the flood and the quit.
#
# server_cpu_s is the demo server's CPU time for the session, to tell which side set the pace.
#
# --stamp sends the client's stdout through a small reader instead of /dev/null, which notes
# when "Welcome, Bench!" and "Flood done" come out, and adds flood_s (the flood alone, as far as
# the client's own output shows it) and lines_per_s.
#
# Environment: QUORLAN_CLI, QUORLAN_STDIN (open|null) as for run.sh;
#   QUORLAN_DEMO_SERVER  the server (default build/dev/tools/demo-server/quorlan-demo-server)
#   FLOOD_TIMEOUT        seconds the client may take (default 300)
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
CLI=${QUORLAN_CLI:-$ROOT/build/dev/src/cli/quorlan-cli}
SERVER=${QUORLAN_DEMO_SERVER:-$ROOT/build/dev/tools/demo-server/quorlan-demo-server}
STDIN_MODE=${QUORLAN_STDIN:-open}
LIMIT=${FLOOD_TIMEOUT:-300}

if [[ $# -lt 1 ]]; then
    echo "usage: $0 N [--split] [--stamp]" >&2
    exit 2
fi
N=$1
shift
split="" stamp=false
for arg in "$@"; do
    case $arg in
        --split) split=" --split" ;;
        --stamp) stamp=true ;;
        *) echo "unknown option $arg" >&2; exit 2 ;;
    esac
done
if ! [[ $N =~ ^[0-9]+$ ]] || (( N < 1 || N > 1000000 )); then
    echo "N must be 1 to 1000000 (the demo server's limit)" >&2
    exit 2
fi
[[ -x $CLI ]] || { echo "quorlan-cli not found at $CLI (set QUORLAN_CLI)" >&2; exit 2; }
[[ -x $SERVER ]] || { echo "quorlan-demo-server not found at $SERVER (set QUORLAN_DEMO_SERVER)" >&2; exit 2; }

source "$ROOT/scripts/demo_server.sh"
dir=$(mktemp -d /tmp/quorlan-demo-flood.XXXXXX)
demo_server_pid=""
cleanup() {
    if [[ -n $demo_server_pid ]] && kill -0 "$demo_server_pid" 2>/dev/null; then
        kill "$demo_server_pid" 2>/dev/null || true
        wait "$demo_server_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/config"

start_demo_server "$SERVER" 0 "$dir/server.log"
port=$demo_server_port

cat > "$dir/demo.world" <<WORLD
<?xml version="1.0" encoding="UTF-8"?>
<DOCUMENT TYPE="Quorlan World" VERSION="2">
    <WORLD URL="telnet://127.0.0.1:$port" NAME="Demo flood" FLAGS="ansi+html" OUTPUTMAX="102400" OUTPUTMIN="25600">
        <TRIGGERS>
            <TRIGGER NAME="By what name are you known?" TYPE="output" FLAGS="matchExactly+caseSensitive" AUDIO="silent">
                <REPLY>Bench</REPLY>
            </TRIGGER>
            <TRIGGER NAME="Password:" TYPE="output" FLAGS="matchExactly+caseSensitive" AUDIO="silent">
                <REPLY>secret</REPLY>
            </TRIGGER>
            <TRIGGER NAME="Welcome, Bench!" TYPE="output" FLAGS="matchExactly+caseSensitive" AUDIO="silent">
                <REPLY>flood $N$split</REPLY>
            </TRIGGER>
            <TRIGGER NAME="Flood done: " TYPE="output" FLAGS="matchExactly+caseSensitive" AUDIO="silent">
                <REPLY>quit</REPLY>
            </TRIGGER>
        </TRIGGERS>
    </WORLD>
</DOCUMENT>
WORLD

case $STDIN_MODE in
    open) mkfifo "$dir/stdin"; exec 3<>"$dir/stdin" ;;
    null) exec 3</dev/null ;;
    *) echo "unknown QUORLAN_STDIN=$STDIN_MODE (open|null)" >&2; exit 2 ;;
esac

client=(/usr/bin/time -v -o "$dir/time.txt" timeout --kill-after=5 "$LIMIT" "$CLI" connect "$dir/demo.world")

# With --stamp the reader starts the client itself, so it is reading before the first byte comes
# out; it reads large blocks, keeps only a short tail, and notes when the two markers pass.
stamp_reader='
import json, subprocess, sys, time
t0 = t1 = None
tail = b""
client = subprocess.Popen(sys.argv[2:], stdout=subprocess.PIPE)
while True:
    block = client.stdout.read1(1 << 16)
    if not block:
        break
    seen = tail + block
    if t0 is None and b"Welcome, Bench!" in seen:
        t0 = time.perf_counter()
    if t0 is not None and t1 is None and b"Flood done: " in seen:
        t1 = time.perf_counter()
    tail = seen[-32:]
rc = client.wait()
json.dump({"flood_s": None if t0 is None or t1 is None else round(t1 - t0, 4)}, open(sys.argv[1], "w"))
sys.exit(rc)
'

set +e
if $stamp; then
    XDG_CONFIG_HOME="$dir/config" python3 -c "$stamp_reader" "$dir/stamp.json" "${client[@]}" \
        <&3 3<&- 2> "$dir/client.err"
    rc=$?
else
    XDG_CONFIG_HOME="$dir/config" "${client[@]}" <&3 3<&- > /dev/null 2> "$dir/client.err"
    rc=$?
fi
set -e
exec 3<&-

# The server's CPU time so far (utime + stime from /proc), to tell which side set the pace.
server_cpu=""
if [[ -r /proc/$demo_server_pid/stat ]]; then
    server_cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / hz }' \
        "/proc/$demo_server_pid/stat")
fi

python3 - "$dir/time.txt" "$dir/stamp.json" "$N" "${split:+1}" "$rc" "$dir/client.err" "$server_cpu" <<'PY'
import json, os, sys
timefile, stampfile, n, split, rc, errfile, server_cpu = sys.argv[1:8]
want = {"Maximum resident set size (kbytes)": "max_rss_kb", "User time (seconds)": "client_user_s",
        "System time (seconds)": "client_sys_s", "Exit status": "client_exit",
        "Elapsed (wall clock) time (h:mm:ss or m:ss)": "client_wall_s"}
out = {"client": "quorlan-cli", "server": "quorlan-demo-server", "lines": int(n),
       "split": bool(split)}
for line in open(timefile).read().splitlines():
    key, sep, val = line.strip().rpartition(": ")
    if sep and key in want:
        if want[key] == "client_wall_s":
            secs = 0.0
            for part in val.split(":"):
                secs = secs * 60 + float(part)
            out["client_wall_s"] = round(secs, 3)
        else:
            out[want[key]] = float(val) if "." in val else int(val)
if server_cpu:
    out["server_cpu_s"] = float(server_cpu)
if os.path.exists(stampfile):
    out.update(json.load(open(stampfile)))
    if out.get("flood_s"):
        out["lines_per_s"] = round(int(n) / out["flood_s"], 1)
if int(rc) != 0:
    out["error"] = f"client exit status {rc}: " + open(errfile, errors="replace").read()[-300:]
print(json.dumps(out))
sys.exit(1 if "error" in out else 0)
PY
