#pragma once

#include <memory>
#include <string>

#include "net/protocol/codec.h"

namespace trickfour::net::server {

// One encoded frame, shared by every member it goes to.
using SharedFrame = std::shared_ptr<const std::string>;

template <class Message>
SharedFrame makeFrame(const Message& message) {
    return std::make_shared<const std::string>(frameOf(ServerMessage{message}));
}

// Where a room sends what one member is to receive. A session is one; tests use recording sinks.
class MemberSink {
public:
    virtual ~MemberSink() = default;
    virtual void deliver(const SharedFrame& frame) = 0;
};

}  // namespace trickfour::net::server
