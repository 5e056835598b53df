/*
 * Builds the Redis key prefix and property tokens of the shared lobby, and holds the Lua scripts
 * that change it. Redis runs a script as one atomic step, so the check for a free seat and the
 * promise of it cannot be split by another server's claim. The scripts share one set of keys per
 * version: a hash per room, its promises scored by deadline, the free sets that random claims
 * search, and a held set of rooms filled by promises. A claim writes a ticket, a redemption marks
 * it used, and the seat script then replaces the promise with a counted member. Cancels may arrive
 * before the command they cancel, so they leave an empty marker for it to find.
 */
#include "net/server/cluster/lobby_scripts.h"

#include "net/protocol/codec.h"

namespace trickfour::net::server::cluster {

// Redis Cluster hashes only the text between the first braces of a key, so every key starting with
// this tag lands in one slot. The scripts depend on that, since they build further key names from
// the tag themselves.
std::string keyTag(std::string_view version) {
    // A brace inside the version would end the hash tag early; those bytes (and '%') are escaped.
    std::string tag = "{trickfour:";
    static const char* HEX = "0123456789abcdef";
    // Unsigned, because a signed char would make bytes from 0x80 up negative: they would pass the
    // `< 0x20` test and index HEX out of range.
    for (unsigned char c : version) {
        // '%' is escaped too, so that different versions keep different tags: "a{" becomes "a%7b",
        // while a literal "a%7b" becomes "a%257b".
        if (c == '{' || c == '}' || c == '%' || c < 0x20) {
            tag += '%';
            tag += HEX[c >> 4];
            tag += HEX[c & 15];
        } else {
            tag += static_cast<char>(c);
        }
    }
    tag += '}';
    return tag;
}

// Encodes the one property as a JoinRandom frame with limit 0 and writes its bytes in hex. Hex has
// no spaces, colons or Lua pattern characters, so a token can be split on spaces, appended to a
// key and compared as plain text. The listing and the joining side must use this same encoding, or
// equal properties would not match.
std::string propertyToken(const std::string& key, const Value& value) {
    const std::string encoded = frameOf(ClientMessage{JoinRandom{{{key, value}}, 0}});
    static const char* HEX = "0123456789abcdef";
    std::string token;
    token.reserve(encoded.size() * 2);
    for (unsigned char c : encoded) {
        token += HEX[c >> 4];
        token += HEX[c & 15];
    }
    return token;
}

// Each token has a space on both sides, the first one included, because the claim script looks for
// ' token ' and so cannot match part of a longer one. No properties gives a single space, which
// splits into no tokens.
std::string listedTokens(const Properties& listed) {
    std::string out = " ";
    for (const auto& [key, value] : listed) out += propertyToken(key, value) + " ";
    return out;
}

std::string expectedTokens(const Properties& expected) {
    return listedTokens(expected);
}

namespace {

// Shared by every script: a room with a free seat is listed in its version's free set for its
// member limit, and in one more such set per listed property, so a join expecting a property
// looks only at rooms that have it.
const char* const PRELUDE = R"lua(
-- A set a room is added to lives as long as the room's listing (ttl ms), so sets of rooms that
-- all went with a dead server expire with them.
local function offer(tag, limit, name, order, listed, on, ttl)
  local base = tag .. ':free:' .. limit
  local keys = {base}
  for token in string.gmatch(listed or '', '%S+') do keys[#keys + 1] = base .. ':' .. token end
  for _, k in ipairs(keys) do
    if on then
      redis.call('ZADD', k, order, name)
      redis.call('PEXPIRE', k, ttl)
    else
      redis.call('ZREM', k, name)
    end
  end
end
-- A room that is gone leaves every index it was in.
local function unlist(tag, limit, name, listed)
  offer(tag, limit, name, 0, listed, false, 0)
  redis.call('ZREM', tag .. ':held:' .. limit, name)
  redis.call('DEL', tag .. ':room:' .. name, tag .. ':holds:' .. name)
end
-- The creation counter lives while rooms are listed: a version nobody plays leaves no key behind.
local function keepCounter(counter, ttl)
  redis.call('PEXPIRE', counter, ttl)
end
local function clock()
  local t = redis.call('TIME')
  return tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
end
)lua";

// The helpers are Lua locals, visible only within the script that defines them, so each script
// carries its own copy.
std::string withPrelude(const char* body) {
    return std::string(PRELUDE) + body;
}

}  // namespace

// Answers {1, name, order} for a listed room, {0} for a name already taken and {2} for a create
// cancelled beforehand. The creator is counted at once, so members starts at 1 and a room with
// limit 1 is not offered. The order doubles as the score in the free sets, which makes the oldest
// room come first; a generated name skips numbers in use, so if room-7 exists the next try is
// room-8.
const std::string CREATE_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local name = ARGV[2]
-- A create its server gave up (no answer in time) and cancelled before it arrived makes nothing.
local made = tag .. ':create:' .. ARGV[9]
if redis.call('EXISTS', made) == 1 then return {2} end
local order = redis.call('INCR', KEYS[1])
keepCounter(KEYS[1], ARGV[8])
if name == '' then
  name = 'room-' .. order
  while redis.call('EXISTS', tag .. ':room:' .. name) == 1 do
    order = redis.call('INCR', KEYS[1])
    name = 'room-' .. order
  end
end
local key = tag .. ':room:' .. name
if redis.call('EXISTS', key) == 1 then return {0} end
redis.call('HSET', key, 'inst', ARGV[3], 'limit', ARGV[4], 'members', 1, 'listed', ARGV[5],
           'visible', ARGV[6], 'open', ARGV[7], 'order', order, 'token', ARGV[9], 'ws', ARGV[10])
redis.call('PEXPIRE', key, ARGV[8])
redis.call('SET', made, name, 'PX', ARGV[8])  -- so a late cancel finds what this made
if ARGV[6] == '1' and ARGV[7] == '1' and tonumber(ARGV[4]) > 1 then offer(tag, ARGV[4], name, order, ARGV[5], true, ARGV[8]) end
return {1, name, order}
)lua");

// Searches one index in batches of 32 and drops stale rooms as it meets them. Dropping shifts the
// later rooms down, so `start` counts only mismatches left in place: after 30 mismatches and 2
// drops the next batch starts at 30, the first room not yet seen. With limit 4, 2 members and 1
// promise, a new promise makes 4, so the room moves to the held set until its earliest promise
// ends. The owner's id decides between 'local' and 'remote'.
const std::string CLAIM_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local limit = tonumber(ARGV[2])
local held = tag .. ':held:' .. ARGV[2]
local now = clock()
-- Rooms filled by promised seats come back once a promise may have run out.
for _, name in ipairs(redis.call('ZRANGEBYSCORE', held, '-inf', now)) do
  redis.call('ZREM', held, name)
  local r = redis.call('HMGET', tag .. ':room:' .. name, 'order', 'listed')
  if r[1] then offer(tag, ARGV[2], name, r[1], r[2], true, ARGV[7]) end
end
-- A ticket given up already (its claim came late, after its server stopped waiting) promises nothing.
local ticket = tag .. ':ticket:' .. ARGV[5]
if redis.call('EXISTS', ticket) == 1 then return {'none'} end
local expected = {}
for token in string.gmatch(ARGV[3], '%S+') do expected[#expected + 1] = token end
-- The rooms with the first expected property (or all of them), oldest first.
local index = tag .. ':free:' .. ARGV[2]
if #expected > 0 then index = index .. ':' .. expected[1] end
local start = 0
while true do
  local names = redis.call('ZRANGE', index, start, start + 31)
  if #names == 0 then return {'none'} end
  for _, name in ipairs(names) do
    local key = tag .. ':room:' .. name
    local r = redis.call('HMGET', key, 'inst', 'members', 'visible', 'open', 'listed', 'limit', 'order', 'ws')
    local members = tonumber(r[2])
    if not r[1] or not members or r[3] ~= '1' or r[4] ~= '1' or tonumber(r[6]) ~= limit or members >= limit then
      -- gone, hidden, closed or full: offered again when that changes
      offer(tag, ARGV[2], name, 0, r[5] or ARGV[3], false, 0)
    else
      local matches = true
      for _, token in ipairs(expected) do
        if not string.find(r[5], ' ' .. token .. ' ', 1, true) then matches = false break end
      end
      if not matches then
        start = start + 1
      else
        local holds = tag .. ':holds:' .. name
        redis.call('ZREMRANGEBYSCORE', holds, '-inf', now)
        local promised = redis.call('ZCARD', holds)
        if members + promised < limit then
          -- The seat is promised under the ticket until its server counts it, or the promise runs out.
          redis.call('ZADD', holds, now + tonumber(ARGV[6]), ARGV[5])
          redis.call('PEXPIRE', holds, math.max(tonumber(ARGV[6]), tonumber(ARGV[7])))  -- outlives its promises
          promised = promised + 1
        end
        if members + promised >= limit then
          -- full until a promise is kept or runs out: set aside till the first one's deadline
          offer(tag, ARGV[2], name, 0, r[5], false, 0)
          redis.call('ZADD', held, redis.call('ZRANGE', holds, 0, 0, 'WITHSCORES')[2], name)
          redis.call('PEXPIRE', held, tonumber(ARGV[6]) + tonumber(ARGV[7]))
        end
        if redis.call('ZSCORE', holds, ARGV[5]) then
          redis.call('SET', ticket, name, 'PX', ARGV[6])
          if r[1] == ARGV[4] then return {'local', name} end
          return {'remote', name, r[1], r[8] or ''}
        end
      end
    end
  end
end
)lua");

// Takes a seat by name without searching an index, so a hidden room can be joined too; visibility
// only decides whether a room now full must be moved to the held set. Expired promises are removed
// before counting, otherwise they would make the room look full. A ticket key that already exists
// means the claim was cancelled, and it answers 'none' like a missing room.
const std::string NAMED_CLAIM_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local name = ARGV[2]
local now = clock()
local ticket = tag .. ':ticket:' .. ARGV[4]
if redis.call('EXISTS', ticket) == 1 then return {'none'} end
local r = redis.call('HMGET', KEYS[1], 'inst', 'members', 'open', 'limit', 'listed', 'visible', 'ws')
local members = tonumber(r[2])
local limit = tonumber(r[4])
if not r[1] or not members or not limit then return {'none'} end
if r[3] ~= '1' then return {'closed'} end
local holds = tag .. ':holds:' .. name
redis.call('ZREMRANGEBYSCORE', holds, '-inf', now)
local promised = redis.call('ZCARD', holds)
if members + promised >= limit then return {'full'} end
redis.call('ZADD', holds, now + tonumber(ARGV[5]), ARGV[4])
redis.call('PEXPIRE', holds, math.max(tonumber(ARGV[5]), tonumber(ARGV[6])))
if members + promised + 1 >= limit and r[6] == '1' then
  -- a listed room now full of promises: set aside as a random claim would
  offer(tag, r[4], name, 0, r[5], false, 0)
  redis.call('ZADD', tag .. ':held:' .. r[4], redis.call('ZRANGE', holds, 0, 0, 'WITHSCORES')[2], name)
  redis.call('PEXPIRE', tag .. ':held:' .. r[4], tonumber(ARGV[5]) + tonumber(ARGV[6]))
end
redis.call('SET', ticket, name, 'PX', ARGV[5])
if r[1] == ARGV[3] then return {'local', name} end
return {'remote', name, r[1], r[7] or ''}
)lua");

// A ticket presented to the wrong server is refused before it is marked, so it still works at the
// right one. The '#' makes a second redemption fail, and KEEPTTL leaves the ticket's lifetime as
// it was. The promise itself stays in place, holding the seat until the seat script ends it.
const std::string REDEEM_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local name = redis.call('GET', KEYS[1])
if not name or name == '' or string.sub(name, 1, 1) == '#' then return {0, 'unknown, used or expired'} end
local owner = redis.call('HGET', tag .. ':room:' .. name, 'inst')
if not owner then
  redis.call('DEL', KEYS[1])
  return {0, 'the room is gone'}
end
if owner ~= ARGV[3] then return {0, 'for another server'} end
redis.call('SET', KEYS[1], '#' .. name, 'KEEPTTL')  -- used: kept only so a cancel can find the promise
local deadline = redis.call('ZSCORE', tag .. ':holds:' .. name, ARGV[2])
if not deadline or tonumber(deadline) < clock() then return {0, 'expired'} end
return {1, name}
)lua");

// Writes the absolute member count, so repeating the command does no harm. The promise ends in the
// same step, so one client is not counted twice: 2 members and 1 promise become 3 members and
// none. Answers 0, changing nothing, when the room is missing or belongs to another server.
const std::string SEAT_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local r = redis.call('HMGET', KEYS[1], 'inst', 'limit', 'visible', 'open', 'order', 'listed')
if r[1] ~= ARGV[3] then return 0 end
local holds = tag .. ':holds:' .. ARGV[2]
if ARGV[6] == '1' then
  unlist(tag, r[2], ARGV[2], r[6])
  return 1
end
redis.call('HSET', KEYS[1], 'members', ARGV[4])
if ARGV[5] ~= '' then redis.call('ZREM', holds, ARGV[5]) end
local free = r[3] == '1' and r[4] == '1' and tonumber(ARGV[4]) + redis.call('ZCARD', holds) < tonumber(r[2])
offer(tag, r[2], ARGV[2], r[5], r[6], free, ARGV[7])
return 1
)lua");

// The empty marker is written whether or not a ticket was found: a claim arriving later sees the
// key and promises nothing, and a redemption reads it as unknown. The old value has to be read
// first, as it names the room whose promise is to be removed. The seat is offered again only if
// that promise still existed.
const std::string CANCEL_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local name = redis.call('GET', KEYS[1])
redis.call('SET', KEYS[1], '', 'PX', ARGV[3])
if not name or name == '' then return 0 end
if string.sub(name, 1, 1) == '#' then name = string.sub(name, 2) end
local holds = tag .. ':holds:' .. name
if redis.call('ZREM', holds, ARGV[2]) == 0 then return 0 end
local r = redis.call('HMGET', tag .. ':room:' .. name, 'limit', 'members', 'visible', 'open', 'order', 'listed')
if r[1] and r[3] == '1' and r[4] == '1' and tonumber(r[2]) + redis.call('ZCARD', holds) < tonumber(r[1]) then
  offer(tag, r[1], name, r[5], r[6], true, ARGV[4])
end
return 1
)lua");

// Leaves the same kind of marker for a create that has yet to arrive. If the create did run, owner
// and token must both match before the room is removed, since the name may meanwhile belong to a
// newer room.
const std::string CANCEL_CREATE_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local name = redis.call('GET', KEYS[1])
redis.call('SET', KEYS[1], '', 'PX', ARGV[3])
if not name or name == '' then return 0 end
local r = redis.call('HMGET', tag .. ':room:' .. name, 'inst', 'token', 'limit', 'listed')
if r[1] ~= ARGV[4] or r[2] ~= ARGV[2] then return 0 end  -- not the room that create made
unlist(tag, r[3], name, r[4])
return 1
)lua");

// Hiding or closing a room takes it out of the free sets, and reopening it puts it back if it has
// room. Members and existing promises are left alone.
const std::string UPDATE_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local r = redis.call('HMGET', KEYS[1], 'inst', 'members', 'limit', 'order', 'listed')
if r[1] ~= ARGV[3] then return 0 end
redis.call('HSET', KEYS[1], 'visible', ARGV[4], 'open', ARGV[5])
-- a room full of promises is set aside again by the next claim
offer(tag, r[3], ARGV[2], r[4], r[5], ARGV[4] == '1' and ARGV[5] == '1' and tonumber(r[2]) < tonumber(r[3]), ARGV[6])
return 1
)lua");

// Writes the whole listing, so it both renews a room and restores one the store has lost: 1 means
// renewed, 2 written anew, 0 that another server owns the name. After a loss, a room of order 7
// raises the counter to 7 and the next create gets 8. SET clears a key's expiry, so the counter's
// lifetime is set after it.
const std::string REFRESH_SCRIPT = withPrelude(R"lua(
local tag = ARGV[1]
local owner = redis.call('HGET', KEYS[1], 'inst')
if owner and owner ~= ARGV[3] then return 0 end
redis.call('HSET', KEYS[1], 'inst', ARGV[3], 'limit', ARGV[5], 'members', ARGV[6], 'listed', ARGV[7],
           'visible', ARGV[8], 'open', ARGV[9], 'order', ARGV[10], 'ws', ARGV[11])
redis.call('PEXPIRE', KEYS[1], ARGV[4])
local free = ARGV[8] == '1' and ARGV[9] == '1' and tonumber(ARGV[6]) < tonumber(ARGV[5])
if free and redis.call('ZSCORE', tag .. ':held:' .. ARGV[5], ARGV[2]) then free = false end  -- set aside for now
offer(tag, ARGV[5], ARGV[2], ARGV[10], ARGV[7], free, ARGV[4])
-- a store that restarted empty has lost the counter too: new rooms still come after this one
local counter = tag .. ':order'
if tonumber(redis.call('GET', counter) or '0') < tonumber(ARGV[10]) then redis.call('SET', counter, ARGV[10]) end
keepCounter(counter, ARGV[4])
if owner then return 1 end
return 2
)lua");

}  // namespace trickfour::net::server::cluster
