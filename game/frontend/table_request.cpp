/*
 * Keeps one request and one outcome text for the life of the process, so they survive a scene
 * change; setting replaces the earlier value, and taking returns it and leaves the default behind.
 */
#include "game/frontend/table_request.h"

#include <utility>

namespace game {
namespace {
TableRequest& pending() {
    static TableRequest request;
    return request;
}
std::string& outcome() {
    static std::string text;
    return text;
}
}  // namespace

void requestTable(TableRequest request) {
    pending() = std::move(request);
}

TableRequest takeTableRequest() {
    return std::exchange(pending(), TableRequest{});
}

void setTableOutcome(std::string message) {
    outcome() = std::move(message);
}

std::string takeTableOutcome() {
    return std::exchange(outcome(), std::string());
}

bool hasTableOutcome() {
    return !outcome().empty();
}

}  // namespace game
