/*
 * Provides the hash and the text encoding that acceptKeyFor chains to answer a handshake. sha1
 * pads a copy of its input and folds it block by block into five words; base64 turns bytes into
 * text three at a time. Neither keeps state between calls.
 */
#include "net/server/websocket/sha1.h"

#include <bit>
#include <vector>

namespace trickfour::net::server::websocket {

std::array<std::uint8_t, 20> sha1(std::string_view bytes) {
    std::uint32_t h[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    // The message, a one bit, zeros, and the bit length: a whole number of 64-byte blocks.
    std::vector<std::uint8_t> m(bytes.begin(), bytes.end());
    // The length before padding, in bits, as the final eight bytes must hold it.
    const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
    // A 60-byte input grows to 61 here, is filled with zeros to 120 and ends at 128 with the
    // length: two blocks.
    m.push_back(0x80);
    while (m.size() % 64 != 56) m.push_back(0);
    for (int i = 7; i >= 0; --i) m.push_back(static_cast<std::uint8_t>(bits >> (i * 8)));

    for (std::size_t block = 0; block < m.size(); block += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            const std::uint8_t* p = &m[block + static_cast<std::size_t>(i) * 4];
            // Words are read high byte first, whatever the machine's own byte order.
            w[i] = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
        }
        // Stretches the block's 16 words to 80, each mixed from four earlier ones, so the order
        // matters.
        for (int i = 16; i < 80; ++i) w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f = 0;
            std::uint32_t k = 0;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            // The sums rely on unsigned arithmetic wrapping at 32 bits.
            const std::uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = t;
        }
        // Added to, not replaced: the next block starts from this running state.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<std::uint8_t, 20> out{};
    // Bytes leave high first: i = 5 takes h[1] >> 16.
    for (int i = 0; i < 20; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

std::string base64(std::span<const std::uint8_t> bytes) {
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three gives four characters, so a 20-byte digest gives 28.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Absent bytes count as zero and their characters become '='. The single byte 0x4D gives
        // indexes 19 and 16, hence "TQ==".
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16 |
                                (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                (left > 2 ? bytes[i + 2] : 0u);
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += left > 1 ? ALPHABET[v >> 6 & 63] : '=';
        out += left > 2 ? ALPHABET[v & 63] : '=';
    }
    return out;
}

}  // namespace trickfour::net::server::websocket
