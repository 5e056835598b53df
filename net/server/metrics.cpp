#include "net/server/metrics.h"

namespace trickfour::net::server {
namespace {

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

std::string Metrics::prometheusText(std::size_t rooms) const {
    std::string out;
    metric(out, "trickfour_connections_accepted_total", "counter", "Connections accepted.",
           std::to_string(connectionsAccepted.load()));
    metric(out, "trickfour_connections", "gauge", "Connections open.",
           std::to_string(connectionsOpen.load()));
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
    out += "# HELP trickfour_connections_cut_total Connections closed for breaking a limit.\n";
    out += "# TYPE trickfour_connections_cut_total counter\n";
    for (std::uint8_t r = 0; r <= LAST_REASON; ++r) {
        if (const char* label = cutLabel(static_cast<Reason>(r))) {
            out += "trickfour_connections_cut_total{reason=\"";
            out += label;
            out += "\"} ";
            out += std::to_string(connectionsCut[r].load());
            out += '\n';
        }
    }
    return out;
}

}  // namespace trickfour::net::server
