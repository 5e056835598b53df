/*
 * Turns the shared atomic counters into two texts for operators. prometheusText reads the counters
 * directly and reports running totals, while summaryLine reports what changed between two Totals
 * snapshots taken by totals(). Both go through the cut reasons by number and name them with
 * cutLabel, but they treat a reason without a label differently. Nothing here resets a counter, so
 * the two outputs do not disturb each other.
 */
#include "net/server/metrics.h"

#include <spdlog/fmt/fmt.h>

namespace trickfour::net::server {
namespace {

// Appends one unlabelled metric: its HELP line, its TYPE line, then the sample. `value` arrives
// already formatted, and each piece ends in a newline, so calls can follow one another directly.
void metric(std::string& out, const char* name, const char* type, const char* help,
            const std::string& value) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
    out += name;
    out += ' ';
    out += value;
    out += '\n';
}

// These strings become values of the `reason` label in the Prometheus output, so renaming one
// starts a new series there. Null means the reason has no short label: prometheusText leaves it
// out, and summaryLine falls back to reasonText.
const char* cutLabel(Reason r) {
    switch (r) {
        case Reason::RateLimit:
            return "rate";
        case Reason::SlowReader:
            return "slow_reader";
        case Reason::FrameTooLarge:
            return "frame_too_large";
        case Reason::Malformed:
            return "malformed";
        case Reason::ProtocolViolation:
            return "protocol";
        case Reason::Timeout:
            return "timeout";
        case Reason::ServerFull:
            return "server_full";
        default:
            return nullptr;
    }
}

}  // namespace

// Each counter is loaded on its own while other loops may be counting, so the snapshot is not one
// exact instant. A count missed here shows up in the next snapshot.
Metrics::Totals Metrics::totals() const {
    Totals t;
    t.callsRelayed = callsRelayed.load();
    t.callsRefused = callsRefused.load();
    t.refusedAddressConnections = refusedAddressConnections.load();
    t.refusedAddressRooms = refusedAddressRooms.load();
    t.refusedAddressJoins = refusedAddressJoins.load();
    for (std::size_t r = 0; r < t.cut.size(); ++r) t.cut[r] = connectionsCut[r].load();
    return t;
}

std::string summaryLine(const Metrics::Totals& before, const Metrics::Totals& now, std::int64_t connections,
                        std::size_t rooms, double seconds) {
    // The counts are unsigned, so a plain subtraction would wrap to a huge number if `now` were
    // below `before`; 5 then 3 gives 0 instead.
    auto since = [](std::uint64_t a, std::uint64_t b) { return b >= a ? b - a : 0; };
    // Going from 1200 to 1500 relayed calls over 60 seconds gives 5.0 calls/s; a zero or negative
    // interval gives 0 rather than a division by zero.
    const double rate =
        seconds > 0 ? static_cast<double>(since(before.callsRelayed, now.callsRelayed)) / seconds : 0;
    std::string line = fmt::format(
        "summary: {} connections, {} rooms, {:.1f} calls/s; refused: {} calls, per "
        "address {} connections, {} rooms, {} joins; cut:",
        connections, rooms, rate, since(before.callsRefused, now.callsRefused),
        since(before.refusedAddressConnections, now.refusedAddressConnections),
        since(before.refusedAddressRooms, now.refusedAddressRooms),
        since(before.refusedAddressJoins, now.refusedAddressJoins));
    bool any = false;
    // LAST_REASON itself is included, matching arrays of LAST_REASON + 1 entries. It must stay
    // below 255, or this 8-bit counter would wrap and the loop would not end.
    for (std::uint8_t r = 0; r <= LAST_REASON; ++r) {
        const std::uint64_t n = since(before.cut[r], now.cut[r]);
        // Only reasons that rose are listed, such as " rate 3 timeout 1"; if none did, the line
        // ends in " none".
        if (n == 0) continue;
        const char* label = cutLabel(static_cast<Reason>(r));
        line += fmt::format(" {} {}", label ? label : reasonText(static_cast<Reason>(r)), n);
        any = true;
    }
    if (!any) line += " none";
    return line;
}

std::string Metrics::prometheusText(std::size_t rooms) const {
    std::string out;
    metric(out, "trickfour_connections_accepted_total", "counter", "Connections accepted.",
           std::to_string(connectionsAccepted.load()));
    metric(out, "trickfour_connections", "gauge", "Connections open.",
           std::to_string(connectionsOpen.load()));
    metric(out, "trickfour_held_seats", "gauge", "Seats held for dropped members to rejoin.",
           std::to_string(heldSeats.load()));
    metric(out, "trickfour_rooms", "gauge", "Rooms open.", std::to_string(rooms));
    metric(out, "trickfour_calls_relayed_total", "counter", "Remote calls relayed.",
           std::to_string(callsRelayed.load()));
    metric(out, "trickfour_call_deliveries_total", "counter", "Relayed calls handed to members.",
           std::to_string(callDeliveries.load()));
    metric(out, "trickfour_calls_refused_total", "counter", "Remote calls refused.",
           std::to_string(callsRefused.load()));
    metric(out, "trickfour_accepts_failed_total", "counter",
           "Accepts that failed (out of descriptors and the like).", std::to_string(acceptsFailed.load()));
    metric(out, "trickfour_websocket_upgrades_refused_total", "counter",
           "WebSocket opening requests refused (malformed, wrong version, origin not allowed).",
           std::to_string(upgradesRefused.load()));
    // Written by hand because metric() repeats the header with each sample, and a labelled family
    // needs one header above all its samples.
    out += "# HELP trickfour_connections_cut_total Connections closed for breaking a limit.\n";
    out += "# TYPE trickfour_connections_cut_total counter\n";
    for (std::uint8_t r = 0; r <= LAST_REASON; ++r) {
        // Labelled reasons are written even at zero, so their series exist before the first cut.
        if (const char* label = cutLabel(static_cast<Reason>(r))) {
            out += "trickfour_connections_cut_total{reason=\"";
            out += label;
            out += "\"} ";
            out += std::to_string(connectionsCut[r].load());
            out += '\n';
        }
    }
    // One family again, with the kind of limit as its label; the three samples must stay together
    // under this header.
    out += "# HELP trickfour_address_refusals_total Requests refused for one client address's own limits.\n";
    out += "# TYPE trickfour_address_refusals_total counter\n";
    out += "trickfour_address_refusals_total{limit=\"connections\"} " +
           std::to_string(refusedAddressConnections.load()) + "\n";
    out += "trickfour_address_refusals_total{limit=\"rooms\"} " + std::to_string(refusedAddressRooms.load()) +
           "\n";
    out += "trickfour_address_refusals_total{limit=\"joins\"} " + std::to_string(refusedAddressJoins.load()) +
           "\n";
    return out;
}

}  // namespace trickfour::net::server
