# Test hosts on one machine, for the fleet test and the fleet bench (sourced, not run).
#
# Each host is a network namespace with one interface, eth0, a tap that vde_plug2tap plugs into
# a switch of the host's own; a wirefilter joins that switch to the core switch, adding the host's
# delay, jitter and loss in both directions (the kernel here has no netem). So the one-way time
# between two hosts is the sum of their two links' delays. A cut is an nftables table inside a
# host's namespace that drops what it sends to or gets from the addresses named.
#
#   fleet_need                       exits 77 (a skip) saying why where hosts cannot be made here
#   fleet_init DIR PREFIX NET        DIR for sockets, pids and logs; PREFIX of the namespaces' names;
#                                    NET the first three octets of the hosts' addresses (10.28.7)
#   fleet_host NAME OCTET DELAY_MS JITTER_MS LOSS_PCT
#   fleet_ip NAME                    the host's address
#   fleet_run NAME LOG CMD...        CMD in the background inside the host; its PID in FLEET_PID
#   fleet_exec NAME CMD...           CMD in the foreground inside the host
#   fleet_exec_for SECONDS NAME CMD...  ... ended if it runs longer (a test bounds itself so that it
#                                    always ends through its trap: a test runner's time-out kills)
#   fleet_cut NAME PEER...           NAME stops hearing and reaching the PEER hosts
#   fleet_heal NAME                  ... and hears them again
#   fleet_cleanup                    ends every process started here by its PID, removes the
#                                    namespaces, their interfaces and tables (set as an EXIT trap)
#
# Traffic stays between these hosts: the core switch is joined to nothing else.

FLEET_PIDS=()
FLEET_NAMESPACES=()
FLEET_DIR=
FLEET_PREFIX=
FLEET_NET=
declare -A FLEET_ADDRESS=()

fleet_need() {
    local why=
    if [[ $(id -u) -ne 0 ]]; then
        why="not root (network namespaces need it)"
    else
        local tool
        for tool in ip nft vde_switch vde_plug2tap wirefilter redis-server; do
            command -v "$tool" >/dev/null || { why="$tool is not installed (scripts/setup.sh installs it)"; break; }
        done
        if [[ -z $why ]]; then
            local probe="fleetprobe$$"
            if ! ip netns add "$probe" 2>/dev/null; then
                why="network namespaces cannot be made here"
            else
                [[ -c /dev/net/tun ]] || why="no /dev/net/tun for the hosts' interfaces"
                ip netns exec "$probe" nft list tables >/dev/null 2>&1 || why=${why:-"nftables does not work in a namespace here"}
                ip netns del "$probe"
            fi
        fi
    fi
    if [[ -n $why ]]; then
        echo "skipped: $why"
        exit 77
    fi
}

# PIDFILE CMD...: CMD daemonizes itself and writes PIDFILE; its PID, once written, joins the list.
fleet_daemon() {
    local pidfile=$1
    shift
    "$@" </dev/null >/dev/null 2>&1 || return 1
    local _
    for _ in $(seq 100); do
        [[ -s $pidfile ]] && break
        sleep 0.05
    done
    [[ -s $pidfile ]] || { echo "no PID from $1" >&2; return 1; }
    FLEET_PIDS+=("$(cat "$pidfile")")
}

fleet_init() {
    FLEET_DIR=$1 FLEET_PREFIX=$2 FLEET_NET=$3
    mkdir -p "$FLEET_DIR"
    fleet_daemon "$FLEET_DIR/core.pid" vde_switch -s "$FLEET_DIR/core.sw" -d -p "$FLEET_DIR/core.pid"
}

fleet_host() {
    local name=$1 octet=$2 delay=$3 jitter=$4 loss=$5
    local ns="$FLEET_PREFIX$name" ip="$FLEET_NET.$octet"
    ip netns add "$ns"
    FLEET_NAMESPACES+=("$ns")
    FLEET_ADDRESS[$name]=$ip
    ip netns exec "$ns" ip link set lo up
    fleet_daemon "$FLEET_DIR/$name.sw.pid" vde_switch -s "$FLEET_DIR/$name.sw" -d -p "$FLEET_DIR/$name.sw.pid" || return 1
    fleet_daemon "$FLEET_DIR/$name.tap.pid" \
        ip netns exec "$ns" vde_plug2tap -d -P "$FLEET_DIR/$name.tap.pid" -s "$FLEET_DIR/$name.sw" eth0 || return 1
    local filter=(-d "$delay")
    [[ $jitter != 0 ]] && filter=(-d "$delay+$jitter")
    [[ $loss != 0 ]] && filter+=(-l "$loss")
    fleet_daemon "$FLEET_DIR/$name.wf.pid" wirefilter -v "$FLEET_DIR/$name.sw:$FLEET_DIR/core.sw" \
        "${filter[@]}" --daemon --pidfile "$FLEET_DIR/$name.wf.pid" || return 1
    ip netns exec "$ns" ip addr add "$ip/24" dev eth0
    ip netns exec "$ns" ip link set eth0 up
}

fleet_ip() { echo "${FLEET_ADDRESS[$1]}"; }

fleet_run() {
    local name=$1 log=$2
    shift 2
    ip netns exec "$FLEET_PREFIX$name" "$@" </dev/null >"$log" 2>&1 &
    FLEET_PID=$!
    FLEET_PIDS+=("$FLEET_PID")
}

fleet_exec() {
    local name=$1
    shift
    ip netns exec "$FLEET_PREFIX$name" "$@"
}

fleet_exec_for() {
    local limit=$1 name=$2
    shift 2
    timeout "$limit" ip netns exec "$FLEET_PREFIX$name" "$@"
}

fleet_cut() {
    local name=$1
    shift
    local peers=() peer
    for peer in "$@"; do peers+=("${FLEET_ADDRESS[$peer]}"); done
    local set
    set=$(IFS=,; echo "${peers[*]}")
    ip netns exec "$FLEET_PREFIX$name" nft -f - <<EOF
table inet fleet_cut {
    chain in { type filter hook input priority 0; policy accept; ip saddr { $set } drop; }
    chain out { type filter hook output priority 0; policy accept; ip daddr { $set } drop; }
}
EOF
}

fleet_heal() {
    ip netns exec "$FLEET_PREFIX$1" nft delete table inet fleet_cut 2>/dev/null || true
}

# PID [SIGNAL]: a process of this file's by its PID, taken off the list.
fleet_kill() {
    local pid=$1 signal=${2:-TERM} kept=() p
    kill "-$signal" "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    for p in "${FLEET_PIDS[@]}"; do [[ $p == "$pid" ]] || kept+=("$p"); done
    FLEET_PIDS=("${kept[@]}")
}

# PID: running (an ended daemon may stay a zombie until the system reaps it).
fleet_alive() {
    local state
    state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z ]]
}

fleet_cleanup() {
    local i ns
    # Newest first: the programs on the hosts, then the links, the switches and the core.
    for ((i = ${#FLEET_PIDS[@]} - 1; i >= 0; i--)); do kill "${FLEET_PIDS[i]}" 2>/dev/null || true; done
    for ((i = ${#FLEET_PIDS[@]} - 1; i >= 0; i--)); do
        for _ in $(seq 50); do fleet_alive "${FLEET_PIDS[i]}" || break; sleep 0.1; done
        kill -KILL "${FLEET_PIDS[i]}" 2>/dev/null || true
    done
    FLEET_PIDS=()
    for ns in "${FLEET_NAMESPACES[@]}"; do
        ip netns exec "$ns" nft delete table inet fleet_cut 2>/dev/null || true
        ip netns del "$ns" 2>/dev/null || true
    done
    FLEET_NAMESPACES=()
}

# SECONDS CMD...: runs CMD until it succeeds, for at most SECONDS; fails if it never did.
fleet_until() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || return 1
        sleep 0.2
    done
}

# The shared store on the hosts: Redis on 6379, sentinels on 26379 watching the primary as "fleet".
#   fleet_redis NAME [PRIMARY]       Redis on NAME (a replica of PRIMARY's); its PID in FLEET_PID
#   fleet_sentinel NAME PRIMARY      a sentinel on NAME watching PRIMARY (quorum 2, 1 s silence)
#   fleet_redis_cli NAME ARGS...     redis-cli on NAME against NAME's own Redis
#   fleet_primary SENTINEL           the address the sentinel on SENTINEL names as the primary
fleet_redis() {
    local name=$1 primary=${2:-} ip=${FLEET_ADDRESS[$1]}
    local args=(--bind "$ip" --port 6379 --save "" --appendonly no --protected-mode no --dir "$FLEET_DIR")
    [[ -n $primary ]] && args+=(--replicaof "${FLEET_ADDRESS[$primary]}" 6379)
    fleet_run "$name" "$FLEET_DIR/redis-$name.log" redis-server "${args[@]}"
    fleet_until 20 fleet_exec "$name" redis-cli -h "$ip" -p 6379 ping
}

fleet_sentinel() {
    local name=$1 ip=${FLEET_ADDRESS[$1]} primary=${FLEET_ADDRESS[$2]}
    cat >"$FLEET_DIR/sentinel-$name.conf" <<CONF
bind $ip
port 26379
protected-mode no
sentinel monitor fleet $primary 6379 2
sentinel down-after-milliseconds fleet 1000
sentinel failover-timeout fleet 5000
CONF
    fleet_run "$name" "$FLEET_DIR/sentinel-$name.log" redis-server "$FLEET_DIR/sentinel-$name.conf" --sentinel
    fleet_until 20 fleet_exec "$name" redis-cli -h "$ip" -p 26379 ping
}

fleet_redis_cli() {
    local name=$1
    shift
    fleet_exec "$name" redis-cli -h "${FLEET_ADDRESS[$name]}" -p 6379 "$@"
}

fleet_primary() {
    fleet_exec "$1" redis-cli -h "${FLEET_ADDRESS[$1]}" -p 26379 sentinel get-master-addr-by-name fleet | head -n1
}

# NAME LOG ARGS...: a room server on NAME:7450, waited for until it listens; PID in FLEET_PID.
fleet_server() {
    local name=$1 log=$2 binary=$3
    shift 3
    fleet_run "$name" "$log" "$binary" --listen "${FLEET_ADDRESS[$name]}:7450" "$@"
    local pid=$FLEET_PID
    fleet_until 20 grep -q "listening on" "$log" || { echo "the server on $name did not start" >&2; cat "$log" >&2; return 1; }
    FLEET_PID=$pid
}
