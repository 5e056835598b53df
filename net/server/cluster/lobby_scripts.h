#pragma once

#include <string>
#include <string_view>

#include "net/protocol/messages.h"

namespace trickfour::net::server::cluster {

// The Redis side of the shared lobby: key names and the Lua scripts that change them. Each
// script runs atomically on Redis, which is what keeps two servers from taking one seat.
//
// Keys of one game version share the hash tag "{trickfour:VERSION}", so they sit in one slot of a
// Redis Cluster and a script may touch all of them:
//   TAG:room:NAME   hash: inst (the holder's address), limit, members, listed, visible, open, order;
//                   expires unless its server refreshes it
//   TAG:free:LIMIT  sorted set, score = creation order: rooms that may have a free seat
//   TAG:held:LIMIT  sorted set, score = a deadline (ms): rooms full of promised seats, back in the
//                   free set at that deadline
//   TAG:holds:NAME  sorted set, ticket -> deadline (ms): seats promised to redirected clients
//   TAG:ticket:ID   the room a one-time ticket is for, expiring with the ticket
//   TAG:order       the creation counter
std::string keyTag(std::string_view version);

// The text a room's listed property is matched by: expected entries must each appear in the
// room's list. The wire encoding of the entry, in hex: one text per key and value.
std::string propertyToken(const std::string& key, const Value& value);
std::string listedTokens(const Properties& listed);  // " T1 T2 ... " (spaces around each)
std::string expectedTokens(const Properties& expected);

// Lists a new room. KEYS[1] TAG:order. ARGV: tag, name ("" = pick one), inst, limit, listed,
// visible, open, ttl ms. Returns {1, name, order} or {0} when the name is taken.
extern const char* const CREATE_SCRIPT;
// Takes a seat in the oldest matching room with one free. KEYS[1] TAG:free:LIMIT. ARGV: tag,
// limit, expected, inst, ticket, ticket ms, ttl ms. Returns {"local", name} (seat counted),
// {"remote", name, inst} (seat held for the ticket) or {"none"}.
extern const char* const CLAIM_SCRIPT;
// Turns a ticket into a seat, once. KEYS[1] TAG:ticket:ID. ARGV: tag, ticket, inst. Returns
// {1, name} or {0, why}; a ticket for another server's room is left for that server.
extern const char* const REDEEM_SCRIPT;
// A seat given back (ARGV[4] "0") or the room gone (last member left, "1"). KEYS[1] the room.
// ARGV: tag, name, inst, last.
extern const char* const RELEASE_SCRIPT;
// Visibility or openness changed. KEYS[1] the room. ARGV: tag, name, inst, visible, open.
extern const char* const UPDATE_SCRIPT;
// Keeps a room listed: renews its time-to-live; a room that is gone (expired, or the store
// restarted empty) is listed again as this server knows it, with `force` "1" its seat count and
// state are written even when it is still there (after a reconnection). KEYS[1] the room. ARGV:
// tag, name, inst, ttl, limit, members, listed, visible, open, order, force. Returns 1 kept,
// 2 listed again, 0 the name is another server's now.
extern const char* const REFRESH_SCRIPT;

}  // namespace trickfour::net::server::cluster
