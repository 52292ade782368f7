/*
 * Packs an image into a small RGB PNG. encodeCompactPng filters each row so that its bytes lie
 * near zero, and zlibCompress turns the filtered bytes into a zlib stream. There findMatches
 * replaces repeated stretches with tokens, and writeBlock codes the tokens in blocks, each with
 * Huffman codes built from its own counts and described by writeCodes ahead of the data. All
 * blocks share one BitWriter, so a block may start in the middle of a byte and only the end of the
 * stream is padded.
 */
#include "compact_png.h"

#include "tools/icon_files.h"

#include <algorithm>
#include <cstdlib>
#include <queue>

namespace {

// The smallest match length of each length code; LengthExtra says how many plain bits then carry
// the remainder. Length 20 falls under base 19 at index 12, so it is sent as symbol 257 + 12 = 269
// and a remainder of 1 in 2 bits.
constexpr std::uint16_t LengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way: 100 falls under base 97 at index 13, leaving 3 to send in 5 bits.
constexpr std::uint16_t DistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code lengths of the code-length alphabet are sent.
constexpr std::uint8_t CodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                              11, 4,  12, 3, 13, 2, 14, 1, 15};

constexpr std::size_t Window = 32768;
constexpr std::size_t MaxMatch = 258;
constexpr std::size_t MinMatch = 3;
// Bounds the work on data where very many positions share a hash, at the price of perhaps missing
// a longer match.
constexpr int ChainLimit = 128;
constexpr std::size_t TokensPerBlock = 1 << 16;

// Packs values into bytes from the lowest bit up. It appends to the caller's vector, so nothing
// else may write there between the first put and flush.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // The value must have no bits set above the given number, as they would run into the next
    // value. put(1, 1) followed by put(2, 2) leaves 5 in the buffer with 3 bits waiting. Fewer
    // than 8 bits remain after each call, so the 64-bit buffer has ample room.
    void put(std::uint32_t value, int bits) {
        buffer_ |= std::uint64_t(value) << count_;
        count_ += bits;
        while (count_ >= 8) {
            out_.push_back(std::uint8_t(buffer_));
            buffer_ >>= 8;
            count_ -= 8;
        }
    }
    // Fills the last byte up with zero bits; on a byte boundary it adds nothing.
    void flush() {
        if (count_ > 0) out_.push_back(std::uint8_t(buffer_));
        buffer_ = 0;
        count_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

// A literal (length 0) or a match of length 3 to 258 at a distance of 1 to 32768.
struct Token {
    // No match is shorter than 3, which leaves 0 free to mark a literal.
    std::uint16_t length;
    std::uint16_t value; // the literal byte, or the distance
};

// Finds the last code whose base does not exceed the length, which must be at least 3. Length 258
// thus gets its own code 28 without extra bits, although code 27 could reach it too.
int lengthCode(std::size_t length) {
    int code = 0;
    while (code < 28 && LengthBase[code + 1] <= length) ++code;
    return code;
}

int distanceCode(std::size_t distance) {
    int code = 0;
    while (code < 29 && DistanceBase[code + 1] <= distance) ++code;
    return code;
}

// Takes the longest match found at each position and moves on behind it. head holds the newest
// position for each hash of three bytes, and previous links a position to the one before it with
// the same hash. "abcabcabc" becomes three literals and one match of length 6 at distance 3; a
// match may overlap the bytes it produces.
std::vector<Token> findMatches(const std::vector<std::uint8_t>& data) {
    std::vector<Token> tokens;
    const std::size_t n = data.size();
    constexpr std::size_t HashSize = 1 << 15;
    std::vector<std::int64_t> head(HashSize, -1);
    std::vector<std::int64_t> previous(Window, -1);
    auto hashAt = [&](std::size_t i) {
        return ((std::size_t(data[i]) << 10) ^ (std::size_t(data[i + 1]) << 5) ^ data[i + 2]) &
               (HashSize - 1);
    };
    auto insert = [&](std::size_t i) {
        // The last two positions have no three bytes to hash.
        if (i + MinMatch > n) return;
        const std::size_t h = hashAt(i);
        // The old head must be saved as the link before it is replaced, or the chain would be
        // lost.
        previous[i % Window] = head[h];
        head[h] = std::int64_t(i);
    };
    std::size_t i = 0;
    while (i < n) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (i + MinMatch <= n) {
            std::int64_t candidate = head[hashAt(i)];
            const std::size_t limit = std::min(MaxMatch, n - i);
            for (int chain = 0; candidate >= 0 && chain < ChainLimit; ++chain) {
                const std::size_t c = std::size_t(candidate);
                // Chains lead from newer to older positions, so the candidates after this one
                // would be farther still.
                if (i - c > Window - 1) break;
                // Different bytes can share a hash, so the comparison starts from the first byte.
                std::size_t length = 0;
                while (length < limit && data[c + length] == data[i + length]) ++length;
                // Only a strictly longer match replaces the best, so the nearest of equal ones
                // stays, and near distances need fewer extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - c;
                    if (length == limit) break;
                }
                const std::int64_t next = previous[c % Window];
                if (next >= candidate) break; // the slot was reused by a newer position
                candidate = next;
            }
        }
        if (bestLength >= MinMatch) {
            tokens.push_back({std::uint16_t(bestLength), std::uint16_t(bestDistance)});
            // The positions inside the match are entered too, so that later matches can start at
            // them.
            for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            tokens.push_back({0, data[i]});
            insert(i);
            ++i;
        }
    }
    return tokens;
}

// Code lengths of a Huffman code for the counts, none longer than limit; symbols of count 0
// get no code. At least two symbols must have a count.
std::vector<int> codeLengths(std::vector<std::uint32_t> counts, int limit) {
    const std::size_t n = counts.size();
    // Each round builds a Huffman tree and measures its depths; if one exceeds the limit, the
    // counts are halved and the tree is built again. At worst every count ends at 1, where the
    // tree is balanced: 286 symbols then need 9 bits and 19 symbols 5, within the limits of 15 and
    // 7 used here.
    for (;;) {
        struct Node {
            std::uint64_t weight;
            int id;
        };
        // The reversed comparison brings the lightest node to the top. Equal weights are settled
        // by id, so the same counts give the same tree with every library.
        auto heavier = [](const Node& a, const Node& b) {
            return a.weight != b.weight ? a.weight > b.weight : a.id > b.id;
        };
        std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
        // Indexed by node id: the symbols come first, joined nodes follow from n on, and -1 marks
        // a node without a parent.
        std::vector<int> parent;
        for (std::size_t s = 0; s < n; ++s) {
            parent.push_back(-1);
            if (counts[s] > 0) queue.push({counts[s], int(s)});
        }
        while (queue.size() > 1) {
            const Node a = queue.top();
            queue.pop();
            const Node b = queue.top();
            queue.pop();
            const int id = int(parent.size());
            parent.push_back(-1);
            parent[std::size_t(a.id)] = id;
            parent[std::size_t(b.id)] = id;
            queue.push({a.weight + b.weight, id});
        }
        std::vector<int> lengths(n, 0);
        int longest = 0;
        for (std::size_t s = 0; s < n; ++s) {
            if (counts[s] == 0) continue;
            int depth = 0;
            // A symbol's code length is its number of steps to the root. Counts 5, 2 and 1 give
            // lengths 1, 2 and 2. A lone symbol would be the root itself and get length 0, which
            // means no code.
            for (int p = parent[s]; p >= 0; p = parent[std::size_t(p)]) ++depth;
            lengths[s] = depth;
            longest = std::max(longest, depth);
        }
        if (longest <= limit) return lengths;
        // Flatter counts give a shallower tree.
        for (std::uint32_t& c : counts) {
            // Rounding up keeps a used symbol's count above zero, so it can't lose its code.
            if (c > 0) c = (c + 1) / 2;
        }
    }
}

// Canonical codes for the lengths, bit-reversed for a writer that sends the low bit first.
std::vector<std::uint32_t> canonicalCodes(const std::vector<int>& lengths) {
    // A reader rebuilds the codes from the lengths alone, so they must follow the fixed rule:
    // shorter codes first, and symbols of equal length in rising order. Lengths 1, 2, 2 give the
    // codes 0, 10, 11, returned reversed as 0, 1, 3. Lengths must lie in 0..15 to fit the tables.
    int count[16] = {};
    for (int l : lengths) ++count[l];
    // Unused symbols take no code, so they must not push up the first code of length 1.
    count[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + std::uint32_t(count[bits - 1])) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int l = lengths[s];
        if (l == 0) continue;
        const std::uint32_t c = next[l]++;
        std::uint32_t reversed = 0;
        for (int b = 0; b < l; ++b) reversed |= ((c >> b) & 1) << (l - 1 - b);
        codes[s] = reversed;
    }
    return codes;
}

// A code needs two symbols: one alone would be an incomplete code that readers refuse.
void atLeastTwo(std::vector<std::uint32_t>& counts) {
    int used = 0;
    for (std::uint32_t c : counts) used += c > 0;
    // The lowest unused symbols are given a count of 1. A block without matches thus gets distance
    // symbols 0 and 1, which cost a little in the header and are never sent.
    for (std::size_t s = 0; used < 2 && s < counts.size(); ++s) {
        if (counts[s] == 0) {
            counts[s] = 1;
            ++used;
        }
    }
}

// Symbols 0 to 15 are a code length as it stands. For 17 and 18, extra holds the run of zeros less
// the shortest run they can express, 3 or 11.
struct LengthSymbol {
    int symbol, extra;
};

// Both lists of code lengths in one, runs of zeros shortened with symbols 17 and 18.
std::vector<LengthSymbol> lengthSymbols(const std::vector<int>& literalLengths,
                                        std::size_t literals,
                                        const std::vector<int>& distanceLengths,
                                        std::size_t distances) {
    // The lists are joined first, so a run of zeros may cross from one into the other.
    std::vector<int> sequence(literalLengths.begin(), literalLengths.begin() + long(literals));
    sequence.insert(sequence.end(), distanceLengths.begin(),
                    distanceLengths.begin() + long(distances));
    std::vector<LengthSymbol> symbols;
    for (std::size_t k = 0; k < sequence.size();) {
        // A run stops at 138 because symbol 18 has 7 extra bits, 11 + 127. 150 zeros become two
        // symbols 18 with extras 127 and 1.
        std::size_t run = 0;
        while (k + run < sequence.size() && sequence[k + run] == 0 && run < 138) ++run;
        if (run >= 11) {
            symbols.push_back({18, int(run - 11)});
            k += run;
        } else if (run >= 3) {
            symbols.push_back({17, int(run - 3)});
            k += run;
        } else {
            // Runs of one or two zeros and all other lengths go out singly, repeated ones
            // included.
            symbols.push_back({sequence[k], 0});
            ++k;
        }
    }
    return symbols;
}

// The block's header: its kind and the code lengths of both codes, themselves coded.
void writeCodes(BitWriter& bits, bool last, const std::vector<int>& literalLengths,
                const std::vector<int>& distanceLengths) {
    // Unused codes at the end of each list are left out. At least 257 and 1 must remain, since the
    // header sends the numbers less these minimums.
    std::size_t literals = 286, distances = 30;
    while (literals > 257 && literalLengths[literals - 1] == 0) --literals;
    while (distances > 1 && distanceLengths[distances - 1] == 0) --distances;
    const std::vector<LengthSymbol> symbols =
        lengthSymbols(literalLengths, literals, distanceLengths, distances);
    std::vector<std::uint32_t> lengthCounts(19, 0);
    for (const LengthSymbol& s : symbols) ++lengthCounts[std::size_t(s.symbol)];
    atLeastTwo(lengthCounts);
    // These lengths are sent in 3 bits each, hence the limit of 7.
    const std::vector<int> lengthLengths = codeLengths(lengthCounts, 7);
    // Trimmed in the sending order, which puts rarely used lengths last; the header can't express
    // fewer than 4.
    std::size_t sent = 19;
    while (sent > 4 && lengthLengths[CodeLengthOrder[sent - 1]] == 0) --sent;

    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2); // dynamic Huffman codes
    bits.put(std::uint32_t(literals - 257), 5);
    bits.put(std::uint32_t(distances - 1), 5);
    bits.put(std::uint32_t(sent - 4), 4);
    for (std::size_t k = 0; k < sent; ++k)
        bits.put(std::uint32_t(lengthLengths[CodeLengthOrder[k]]), 3);
    const std::vector<std::uint32_t> lengthCodes = canonicalCodes(lengthLengths);
    // The extra bits follow their symbol's code directly, as plain numbers.
    for (const LengthSymbol& s : symbols) {
        bits.put(lengthCodes[std::size_t(s.symbol)], lengthLengths[std::size_t(s.symbol)]);
        if (s.symbol == 17) bits.put(std::uint32_t(s.extra), 3);
        if (s.symbol == 18) bits.put(std::uint32_t(s.extra), 7);
    }
}

// Goes over the tokens twice: once to count symbols, from which the codes are built, and once to
// write them. Both passes must pick symbols in the same way, or a symbol could come up that has no
// code.
void writeBlock(BitWriter& bits, const Token* tokens, std::size_t count, bool last) {
    // Bytes 0 to 255, the end mark 256 and the 29 length codes from 257 share one code; distances
    // have their own.
    std::vector<std::uint32_t> literalCounts(286, 0), distanceCounts(30, 0);
    for (std::size_t t = 0; t < count; ++t) {
        if (tokens[t].length == 0) {
            ++literalCounts[tokens[t].value];
        } else {
            ++literalCounts[std::size_t(257 + lengthCode(tokens[t].length))];
            ++distanceCounts[std::size_t(distanceCode(tokens[t].value))];
        }
    }
    // The end mark is written once per block and needs a code even when the block holds no tokens.
    literalCounts[256] = 1;
    atLeastTwo(literalCounts);
    atLeastTwo(distanceCounts);
    const std::vector<int> literalLengths = codeLengths(literalCounts, 15);
    const std::vector<int> distanceLengths = codeLengths(distanceCounts, 15);
    writeCodes(bits, last, literalLengths, distanceLengths);

    const std::vector<std::uint32_t> literalCodes = canonicalCodes(literalLengths);
    const std::vector<std::uint32_t> distanceCodes = canonicalCodes(distanceLengths);
    for (std::size_t t = 0; t < count; ++t) {
        const Token& token = tokens[t];
        if (token.length == 0) {
            bits.put(literalCodes[token.value], literalLengths[token.value]);
            continue;
        }
        const int l = lengthCode(token.length);
        // A match is sent in fixed order: length code, its extra bits, distance code, its extra
        // bits.
        bits.put(literalCodes[std::size_t(257 + l)], literalLengths[std::size_t(257 + l)]);
        bits.put(std::uint32_t(token.length - LengthBase[l]), LengthExtra[l]);
        const int d = distanceCode(token.value);
        bits.put(distanceCodes[std::size_t(d)], distanceLengths[std::size_t(d)]);
        bits.put(std::uint32_t(token.value - DistanceBase[d]), DistanceExtra[d]);
    }
    bits.put(literalCodes[256], literalLengths[256]);
}

// Picks whichever of left, above and upper left lies nearest to a + b - c, with ties going to a,
// then b, as readers do. For 10, 20 and 12 the estimate is 18, so 20 is chosen. The estimate can
// leave 0..255, hence the int.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return std::uint8_t(a);
    return std::uint8_t(pb <= pc ? b : c);
}

} // namespace

std::vector<std::uint8_t> zlibCompress(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out{0x78, 0xDA}; // deflate, 32 KiB window, best compression
    const std::vector<Token> tokens = findMatches(raw);
    BitWriter bits(out);
    std::size_t done = 0;
    // Empty input has no tokens but still gets one final block holding just the end mark.
    do {
        const std::size_t count = std::min(TokensPerBlock, tokens.size() - done);
        writeBlock(bits, tokens.data() + done, count, done + count == tokens.size());
        done += count;
    } while (done < tokens.size());
    // The checksum starts on a whole byte, so the waiting bits must go out first. It covers the
    // raw bytes, not the packed ones.
    bits.flush();
    put32be(out, adler32Of(raw.data(), raw.size()));
    return out;
}

std::vector<std::uint8_t> encodeCompactPng(const ImageData& image) {
    std::vector<std::uint8_t> out = pngStart(image.width, image.height, 2); // RGB

    const std::size_t stride = std::size_t(image.width) * 3;
    // The first row has nothing above it, and readers take zeros there.
    std::vector<std::uint8_t> above(stride, 0), row(stride);
    std::vector<std::uint8_t> raw;
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const Colour c = image.at(x, y);
            row[std::size_t(x) * 3] = redOf(c);
            row[std::size_t(x) * 3 + 1] = greenOf(c);
            row[std::size_t(x) * 3 + 2] = blueOf(c);
        }
        // Of the five filters, the one whose bytes lie closest to zero.
        std::vector<std::uint8_t> best;
        long bestCost = -1;
        for (std::uint8_t filter = 0; filter < 5; ++filter) {
            // Each row starts with the number of its filter, which tells the reader how to undo
            // it.
            std::vector<std::uint8_t> filtered{filter};
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // The neighbours are the same channel one pixel to the left, above and upper left,
                // so the step back is 3 bytes; left of the first pixel they count as 0.
                const int a = i >= 3 ? row[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
                int predicted = 0;
                switch (filter) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = paeth(a, b, c);
                    break;
                default:
                    break;
                }
                // The difference wraps at 256 and the reader's addition wraps back: 5 less a
                // predicted 10 is stored as 251.
                const std::uint8_t v = std::uint8_t(row[i] - predicted);
                filtered.push_back(v);
                // Large bytes stand for small negative differences, so 251 costs 5.
                cost += v < 128 ? v : 256 - v;
            }
            // On a tie the lower filter number stays.
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = filtered;
            }
        }
        raw.insert(raw.end(), best.begin(), best.end());
        // The next row is predicted from the plain bytes, which the reader will have restored by
        // then, not from the filtered ones.
        above = row;
    }
    putChunk(out, "IDAT", zlibCompress(raw));
    putChunk(out, "IEND", {});
    return out;
}
