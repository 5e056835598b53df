// check_online_traces DIR: holds the traces of trickfour-sim --online --trace-dir DIR (every *.jsonl,
// one per device) against each other; prints the first disagreement and exits 1, or exits 0.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "online_trace_check.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_online_traces DIR\n");
        return 2;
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
    const std::string why = sim_check::checkOnlineTraces(traces);
    if (!why.empty()) {
        std::fprintf(stderr, "check_online_traces: %s\n", why.c_str());
        return 1;
    }
    std::printf("%zu traces agree\n", traces.size());
    return 0;
}
