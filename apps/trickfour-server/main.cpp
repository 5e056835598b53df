// trickfour-server --listen 127.0.0.1:7450 [--threads N] [--spin-us N] [--settings file.json]
//                  [--metrics PORT] [--cluster redis://HOST:PORT --advertise HOST:PORT]
//                  [--ws HOST:PORT [--allow-origin ORIGIN ...] [--advertise-ws HOST:PORT]]
#include <csignal>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>

#include "net/server/server.h"

using trickfour::net::server::Server;
using trickfour::net::server::ServerSettings;
using trickfour::net::server::splitHostPort;

// Settings come in layers: the defaults, then the JSON file, then the flags. The exit status is 2
// for settings that cannot be used, 1 when the server does not start, and 0 after a stop by
// signal.
int main(int argc, char** argv) {
    CLI::App app{"Trickfour room server"};
    std::string listen;
    std::string settingsFile;
    // The starting values mark a flag as not given, so they lie outside what its range check
    // admits: 0 for threads, which start at 1, and -1 for the metrics port and the spin time,
    // where 0 is a real choice.
    int threads = 0;
    int metricsPort = -1;
    int spinMicros = -1;
    std::string logLevel = "info";
    std::string cluster;
    std::string advertise;
    std::string webSocket;
    std::string advertiseWebSocket;
    std::vector<std::string> origins;
    std::vector<std::string> unlimited;
    app.add_option("--listen", listen, "address:port to listen on (default 127.0.0.1:7450)");
    app.add_option("--threads", threads, "event loops (default: cores, at most 8)")
        ->check(CLI::Range(1, 256));
    app.add_option("--settings", settingsFile, "JSON settings file")->check(CLI::ExistingFile);
    app.add_option("--metrics", metricsPort, "port for Prometheus counters (GET /metrics)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--spin-us", spinMicros,
                   "microseconds an idle event loop polls before it sleeps (default 0: never; 1000 for 1 ms)")
        ->check(CLI::Range(0, 1000000));
    app.add_option("--cluster", cluster,
                   "share the lobby with other servers through Redis at redis://HOST:PORT (default: alone)");
    app.add_option(
        "--advertise", advertise,
        "HOST:PORT where clients reach this server, for redirects from the others (default: --listen)");
    app.add_option("--ws", webSocket, "host:port of a WebSocket listener for browsers (default: none)");
    app.add_option("--advertise-ws", advertiseWebSocket,
                   "HOST:PORT where browsers reach this server's WebSocket listener, for redirects "
                   "from the others (default: --ws)");
    app.add_option(
        "--allow-origin", origins,
        "a browser origin allowed to connect over WebSocket, e.g. https://cards.example (repeatable; "
        "default: any)");
    app.add_option("--unlimited-address", unlimited,
                   "a client address the per-address limits do not apply to (repeatable; default none, "
                   "loopback counts like any other)");
    app.add_option("--log-level", logLevel, "trace, debug, info, warn, error")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error"}));
    // On --help or a bad flag this macro returns from main with CLI11's own status.
    CLI11_PARSE(app, argc, argv);

    // Set up before the settings are read, so that their errors already go to stderr through this
    // logger.
    auto logger = spdlog::stderr_color_mt("trickfour-server");
    spdlog::set_default_logger(logger);
    spdlog::set_level(spdlog::level::from_str(logLevel));

    // A settings file replaces this whole struct, so it has to be read before any flag is applied.
    ServerSettings settings;
    try {
        if (!settingsFile.empty()) {
            std::ifstream in(settingsFile);
            std::stringstream text;
            text << in.rdbuf();
            settings = trickfour::net::server::settingsFromJson(text.str());
        }
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return 2;
    }
    // Flags win over the file.
    if (!listen.empty() && !splitHostPort(listen, settings.listenHost, settings.listenPort)) {
        spdlog::error("--listen wants host:port, got \"{}\"", listen);
        return 2;
    }
    // The port goes through a local, so settings.webSocketPort changes only when the whole text
    // has parsed.
    if (!webSocket.empty()) {
        std::uint16_t port = 0;
        if (!splitHostPort(webSocket, settings.webSocketHost, port)) {
            spdlog::error("--ws wants host:port, got \"{}\"", webSocket);
            return 2;
        }
        settings.webSocketPort = port;
    }
    // Origins on the command line replace the file's list, while the unlimited addresses below are
    // added to it: one in the file and one as a flag make two.
    if (!origins.empty()) settings.allowedOrigins = origins;
    if (threads > 0) settings.threads = threads;
    if (metricsPort >= 0) settings.metricsPort = metricsPort;
    // The test is >= 0 so that --spin-us 0 can turn off polling that the file asks for.
    if (spinMicros >= 0) settings.spinMicros = spinMicros;
    if (!cluster.empty()) settings.cluster = cluster;
    if (!advertise.empty()) settings.advertise = advertise;
    if (!advertiseWebSocket.empty()) settings.advertiseWebSocket = advertiseWebSocket;
    for (auto& address : unlimited) settings.unlimitedAddresses.push_back(address);

    Server server(settings);
    try {
        server.start();
    } catch (const std::exception& e) {
        spdlog::error("cannot start: {}", e.what());
        return 1;
    }
    if (server.metricsPort() != 0)
        spdlog::info("metrics on {}:{}", settings.metricsHost, server.metricsPort());

    // The main thread only waits for SIGINT or SIGTERM, then stops the server cleanly.
    asio::io_context signals;
    // From here on the two signals are caught instead of ending the process by their default
    // action.
    asio::signal_set set(signals, SIGINT, SIGTERM);
    // The wait must be pending before run(), which returns at once when it has no work. The
    // handler does not wait again, so the first signal lets run() return and the server is stopped
    // on the main thread, outside any signal handler.
    set.async_wait([](const asio::error_code&, int signal) { spdlog::info("signal {}: stopping", signal); });
    signals.run();
    server.stop();
    return 0;
}
