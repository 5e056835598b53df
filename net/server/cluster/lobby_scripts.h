#pragma once

#include <string>
#include <string_view>

#include "net/protocol/messages.h"

namespace trickfour::net::server::cluster {

// The Redis side of the shared lobby: key names and the Lua scripts that change them. Each
// script runs atomically on Redis, which is what keeps two servers from taking one seat.
//
// A room's seat count is written only by the server that holds the room, always as a whole number
// (never added to), so a command that is lost or arrives late is mended by the next one. A claim
// only adds a promise that runs out by itself: a server that fails between promise and seat loses
// nothing for long.
//
// Keys of one game version share the hash tag "{trickfour:VERSION}", so they sit in one slot of a
// Redis Cluster and a script may touch all of them:
//   TAG:room:NAME   hash: inst (the holder's address), ws (its WebSocket address, "" when it has
//                   none), limit, members, listed, visible, open, order; expires unless its server
//                   refreshes it
//   TAG:free:LIMIT  sorted set, score = creation order: rooms that may have a free seat; and
//   TAG:free:LIMIT:TOKEN  the same, of the rooms listing one property (its token, below)
//   TAG:held:LIMIT  sorted set, score = a deadline (ms): rooms full of promised seats, back in the
//                   free set at that deadline
//   TAG:holds:NAME  sorted set, ticket -> deadline (ms): seats promised to redirected clients
//   TAG:ticket:ID   the room a ticket's promise is in ("#" before it once redeemed, "" given up),
//                   expiring with the ticket
//   TAG:create:TOKEN  the room a create made under its token ("" once given up), expiring with it
//   TAG:order       the creation counter
// Every key expires or goes with the room it indexes: sets and the counter live as long as the
// listings in them are refreshed, so client-chosen versions and dead servers leave nothing behind.
std::string keyTag(std::string_view version);

// The text a room's listed property is matched by: expected entries must each appear in the
// room's list. The wire encoding of the entry, in hex: one text per key and value.
std::string propertyToken(const std::string& key, const Value& value);
std::string listedTokens(const Properties& listed);  // " T1 T2 ... " (spaces around each)
std::string expectedTokens(const Properties& expected);

// Lists a new room. KEYS[1] TAG:order. ARGV: tag, name ("" = pick one), inst, limit, listed,
// visible, open, ttl ms, token, ws. Returns {1, name, order}, {0} when the name is taken, or {2} when
// the create was given up (CANCEL_CREATE_SCRIPT) before it arrived.
extern const std::string CREATE_SCRIPT;
// Promises a seat in the oldest matching room with one free (members plus live promises under the
// limit) under a ticket, looking only at rooms with the first expected property. KEYS[1] TAG:order. ARGV:
// tag, limit, expected, inst, ticket, ticket ms, ttl ms. Returns {"local", name} (a room of this server),
// {"remote", name, inst, ws} (the ticket is stored for that server) or {"none"}.
extern const std::string CLAIM_SCRIPT;
// Promises a seat in the room of that name, visible or not, as CLAIM_SCRIPT does. KEYS[1] the room.
// ARGV: tag, name, inst, ticket, ticket ms, ttl ms. Returns {"local", name}, {"remote", name, inst, ws},
// {"none"} (no such room), {"closed"} or {"full"} (counting live promises).
extern const std::string NAMED_CLAIM_SCRIPT;
// Checks a redirected client's ticket, once: KEYS[1] TAG:ticket:ID. ARGV: tag, ticket, inst.
// Returns {1, name} while the promise holds, else {0, why}; a ticket for another server's room
// is left for that server.
extern const std::string REDEEM_SCRIPT;
// The room's server says how many seats it has (ARGV[4]), taking back a promise it has now
// counted or will not use (ARGV[5], may be ""); ARGV[6] "1": the room is gone. KEYS[1] the room.
// ARGV: tag, name, inst, members, ticket, gone, ttl ms.
extern const std::string SEAT_SCRIPT;
// Gives up a ticket whose claim or redemption went unanswered: its promise ends, and a claim
// arriving later still promises nothing under it. KEYS[1] TAG:ticket:ID. ARGV: tag, ticket, ms, ttl ms.
extern const std::string CANCEL_SCRIPT;
// Gives up a create that went unanswered: the room it made (if it ran) is unlisted, and if it has
// not run yet it makes nothing when it does. KEYS[1] TAG:create:TOKEN. ARGV: tag, token, ms, inst.
extern const std::string CANCEL_CREATE_SCRIPT;
// Visibility or openness changed. KEYS[1] the room. ARGV: tag, name, inst, visible, open, ttl ms.
extern const std::string UPDATE_SCRIPT;
// Keeps a room listed as its server knows it: state, seat count, time-to-live; a room that is gone
// (expired, or the store restarted empty) is listed again. KEYS[1] the room. ARGV: tag, name,
// inst, ttl, limit, members, listed, visible, open, order, ws. Returns 1 kept, 2 listed again, 0 the
// name is another server's now.
extern const std::string REFRESH_SCRIPT;

}  // namespace trickfour::net::server::cluster
