# Sourced by the scripts that run the demo server.
#
#   start_demo_server SERVER PORT LOG
#
# Starts SERVER in the background on 127.0.0.1:PORT (0: any free port), its output in LOG, and
# waits until it listens. Sets demo_server_pid, and demo_server_port to the port it took. A
# server that stops instead (the port is taken), or never listens, is reported with its own
# words, and the call fails.
start_demo_server() {
    local server=$1 port=$2 log=$3
    "$server" --port "$port" >"$log" 2>&1 </dev/null &
    demo_server_pid=$!
    demo_server_port=""
    for _ in $(seq 100); do
        demo_server_port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log")
        [[ -n $demo_server_port ]] && return 0
        kill -0 "$demo_server_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "the demo server did not start listening:" >&2
    cat "$log" >&2
    return 1
}
