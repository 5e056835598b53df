// check_online_traces DIR [--games N] [--whole] [--seating] [--rematch] [--fall-back SECONDS]:
// holds the traces of trickfour-sim --online --trace-dir DIR (every *.jsonl, one per device) against
// each other, and against what the run was meant to show (online_trace_check.h): every device seated
// in N games, whole games, the seating order, a private table's next games in its room, or a room
// that never filled. Prints the first thing that does not hold and exits 1, or exits 0; a bad command
// line exits 2.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "online_trace_check.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: check_online_traces DIR [--games N] [--whole] [--seating] [--rematch] "
                 "[--fall-back SECONDS]\n");
    return 2;
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    int games = 0;
    bool whole = false, seating = false, rematch = false;
    double fallBack = -1;
    for (int i = 2; i < argc; ++i) {
        const std::string flag = argv[i];
        double value = 0;
        if (flag == "--whole") {
            whole = true;
        } else if (flag == "--seating") {
            seating = true;
        } else if (flag == "--rematch") {
            rematch = true;
        } else if ((flag == "--games" || flag == "--fall-back") && i + 1 < argc &&
                   number(argv[i + 1], value)) {
            ++i;
            if (flag == "--games") games = static_cast<int>(value);
            if (flag == "--fall-back") fallBack = value;
        } else {
            return usage();
        }
    }
    std::vector<std::string> traces;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], ec)) {
        if (entry.path().extension() != ".jsonl") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        traces.push_back(text.str());
    }
    if (ec || traces.empty()) {
        std::fprintf(stderr, "check_online_traces: no traces in %s\n", argv[1]);
        return 2;
    }
    std::string why = sim_check::checkOnlineTraces(traces);
    if (why.empty() && games > 0) why = sim_check::checkSeatedEveryGame(traces, games);
    if (why.empty() && whole) why = sim_check::checkWholeGames(traces);
    if (why.empty() && seating) why = sim_check::checkSeatingOrder(traces);
    if (why.empty() && rematch) why = sim_check::checkNextGamesInTheSameRoom(traces);
    if (why.empty() && fallBack >= 0) why = sim_check::checkFallBack(traces, fallBack);
    if (!why.empty()) {
        std::fprintf(stderr, "check_online_traces: %s\n", why.c_str());
        return 1;
    }
    std::printf("%zu traces agree\n", traces.size());
    return 0;
}
