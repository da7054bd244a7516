// The country tables and the entity look-up (Module3). The country file "cty.dat" becomes
// the program's own prefix tables ("cty_mastS.txt" for short prefixes, "cty_mastL.txt" for
// full calls and long prefixes); "cty_conv.txt" maps the country file's primary prefixes to
// the logbook's; "dxcc_mas.txt" gives the logbook's code, name and bureau flag of an entity.
//
// The four build steps run in order once per run (first Convert) and at the entity-rebuild
// menu command; `build_country_tables` runs all four. The look-ups then answer from memory:
//
//     std::string pfx = get_entity(t, split.lookup_call);   // "" when no entity
//     pfx = cty_conv_lookup(t, pfx);
//     const DxccEntry* e = get_dxcc_mas(t, pfx);            // pfx comes back trimmed
//
// Bad reference files are InputErrors naming the file and line; the generated tables are
// written whole or not at all.
#pragma once
#include "core/run/app_state.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

// One pair of "cty_conv.txt": a primary prefix of the country file and the prefix that
// replaces it. Neither is trimmed.
struct CtyConvPair {
    std::string from;
    std::string to;
};

// One data line of "dxcc_mas.txt", the values as read (untrimmed, CP932).
struct DxccEntry {
    std::string prefix;  // bytes 2-8
    std::string code;    // bytes 20-25
    std::string name;    // bytes 26-53
    std::string col55;   // byte 55: "-" or "X" when the entity has no QSL bureau
};

// Maps keyed by text that are searched with a string_view (no copy per search): the keys
// one after another in one piece of text and the values in an array, in the order they
// came. Like a map's emplace, adding a key that is already there keeps the first value.
// Most searches of the call tables find nothing (a call tried at each of its lengths, a
// call that is no listed full call), so a bit per key, set at the key's hash in a small
// array, turns most of them away before the slots are touched. The hash is FNV-1a, taken a
// byte at a time so that the heads of one text hash one after another; the slots (open
// addressing, at most three quarters full) hold an entry's number and half its hash.
template <class V>
class TextMap {
public:
    bool emplace(std::string_view key, V value) {
        if ((ends_.size() + 1) * 4 > slots_.size() * 3) resize_slots(std::max<size_t>(slots_.size() * 2, 16));
        const uint64_t h = hash(key);
        size_t i = slot_of(h);
        for (; slots_[i] != 0; i = (i + 1) & (slots_.size() - 1))
            if (same(slots_[i], h, key)) return false;
        chars_.append(key);
        ends_.push_back(static_cast<uint32_t>(chars_.size()));
        values_.push_back(std::move(value));
        slots_[i] = (h & kTagMask) | ends_.size();
        if (ends_.size() * kBitsPerKey > filter_.size() * 64)
            resize_filter(filter_.size() * 2);
        else
            mark(h);
        return true;
    }
    // The value of `key`; nullptr when it has none.
    const V* find(std::string_view key) const { return find_hashed(key, hash(key)); }
    // The value of the longest of the first `longest` or fewer bytes of `text` that is a key
    // (at least one byte); nullptr when none is. `matched` gets its length.
    const V* find_longest_head(std::string_view text, size_t longest, size_t& matched) const {
        const size_t most = std::min({longest, text.size(), kMaxHead});
        if (slots_.empty() || most == 0) return nullptr;
        uint64_t h[kMaxHead + 1];
        h[0] = kBasis;
        for (size_t n = 1; n <= most; ++n) h[n] = step(h[n - 1], static_cast<unsigned char>(text[n - 1]));
        for (size_t n = most; n >= 1; --n) {
            if (const V* hit = find_hashed(text.substr(0, n), h[n])) {
                matched = n;
                return hit;
            }
        }
        return nullptr;
    }
    // The longest head find_longest_head tries.
    static constexpr size_t kMaxHead = 32;

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    size_t size() const { return ends_.size(); }
    void reserve(size_t n) {
        ends_.reserve(n);
        values_.reserve(n);
        size_t room = 16;
        while (room * 3 < n * 4) room *= 2;
        if (room > slots_.size()) resize_slots(room);
        size_t words = 64;
        while (words * 64 < n * kBitsPerKey) words *= 2;
        if (words > filter_.size()) resize_filter(words);
    }
    void clear() { *this = TextMap{}; }

private:
    static constexpr size_t kBitsPerKey = 16;
    static constexpr uint64_t kTagMask = 0xffffffff00000000ULL;
    static constexpr uint64_t kBasis = 0xcbf29ce484222325ULL;

    static uint64_t step(uint64_t h, unsigned char c) { return (h ^ c) * 0x100000001b3ULL; }
    static uint64_t hash(std::string_view key) {
        uint64_t h = kBasis;
        for (unsigned char c : key) h = step(h, c);
        return h;
    }
    size_t slot_of(uint64_t h) const {
        return static_cast<size_t>((h * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1);
    }
    size_t bit_of(uint64_t h) const {
        return static_cast<size_t>((h * 0xC2B2AE3D27D4EB4FULL) >> 32) & (filter_.size() * 64 - 1);
    }
    bool marked(uint64_t h) const {
        const size_t bit = bit_of(h);
        return filter_[bit / 64] >> (bit % 64) & 1;
    }
    void mark(uint64_t h) {
        const size_t bit = bit_of(h);
        filter_[bit / 64] |= uint64_t{1} << (bit % 64);
    }
    std::string_view key(size_t i) const {
        const uint32_t begin = i ? ends_[i - 1] : 0;
        return std::string_view(chars_).substr(begin, ends_[i] - begin);
    }
    bool same(uint64_t slot, uint64_t h, std::string_view k) const {
        return (slot & kTagMask) == (h & kTagMask) && key((slot & ~kTagMask) - 1) == k;
    }
    const V* find_hashed(std::string_view k, uint64_t h) const {
        if (filter_.empty() || !marked(h)) return nullptr;
        for (size_t i = slot_of(h); slots_[i] != 0; i = (i + 1) & (slots_.size() - 1))
            if (same(slots_[i], h, k)) return &values_[(slots_[i] & ~kTagMask) - 1];
        return nullptr;
    }
    void resize_slots(size_t n) {
        slots_.assign(n, 0);
        for (size_t e = 0; e < ends_.size(); ++e) {
            const uint64_t h = hash(key(e));
            size_t i = slot_of(h);
            while (slots_[i] != 0) i = (i + 1) & (n - 1);
            slots_[i] = (h & kTagMask) | (e + 1);
        }
    }
    void resize_filter(size_t words) {
        filter_.assign(std::max<size_t>(words, 64), 0);
        for (size_t e = 0; e < ends_.size(); ++e) mark(hash(key(e)));
    }

    std::string chars_;             // the keys one after another
    std::vector<uint32_t> ends_;    // where each key ends in chars_
    std::vector<V> values_;
    std::vector<uint64_t> slots_;   // a power of two; 0 free, else the hash's high half | entry + 1
    std::vector<uint64_t> filter_;  // a power of two of 64-bit words
};

// The tables of one build, held for the run.
struct CountryTables {
    // Short-prefix table in the order of "cty_mastS.txt": prefix (characters 2-8, trimmed)
    // and primary prefix (characters 9-17, trimmed).
    std::vector<std::string> cty_prefix;
    std::vector<std::string> cty_primary;
    // Conversion table, in file order.
    std::vector<CtyConvPair> cty_conv_tbl;
    // Logbook entity table, in file order.
    std::vector<DxccEntry> dxcc;

    // Indexes built with the tables; each keeps the first entry in file order.
    TextMap<std::string> short_index;      // prefix -> primary
    TextMap<std::string> full_call_index;  // "cty_mastL.txt" key -> primary
    TextMap<std::string> conv_index;       // from -> to
    TextMap<size_t> dxcc_prefix_index;     // trimmed prefix -> entry
    TextMap<size_t> dxcc_code_index;       // trimmed code -> entry
    TextMap<size_t> dxcc_upper_index;      // trimmed upper prefix -> entry
    size_t longest_short_prefix = 0;       // no longer candidate can match (0: not known)
};

// ---- build steps (paths from st: strPath, drive_path, dxcc_mas_file) ----

// Step 4: "dxcc_mas.txt" into the logbook entity table.
void make_dxcc_mas(AppState& st, CountryTables& t);
// The four steps in order: cty_dat_sep ("cty.dat" to "cty_dat0.txt" and "cty_dat1.txt",
// "cty_conv.txt" into the conversion table), make_dx_mas2_new ("cty_dat1.txt"'s records
// sorted into "cty_dat3.txt", then split into "cty_mastL.txt" and "cty_mastS.txt"),
// cty_mas_read (the short-prefix table and the full-call index) and make_dxcc_mas. The
// first three hand their records on in memory. On an InputError the tables stay as they
// were. A `step_mark` that is not empty goes into the trace log before each step, followed
// by the step's name.
void build_country_tables(AppState& st, CountryTables& t, std::string_view step_mark = {});

// ---- look-ups ----

// The entity prefix of a look-up call (see `CallSplit::lookup_call`), "" when none.
std::string get_entity(const CountryTables& t, std::string_view lookup_call);
// Its parts, for tests: the full-call table, the prefix search of a call without "/", and
// the decision for a call with "/".
std::string entity_by_full_call(const CountryTables& t, std::string_view lookup_call, bool& found);
std::string entity_by_prefix(const CountryTables& t, std::string_view call);
std::string entity_by_portable(const CountryTables& t, std::string_view lookup_call);

// The "to" of the first pair whose "from" equals the prefix exactly; the prefix unchanged
// when none does.
std::string cty_conv_lookup(const CountryTables& t, std::string_view qso_dxcc);

// Trims `prefix` in place and gives the entity's line of the logbook entity table (its
// code, name and bureau flag as read, untrimmed), nullptr when none (a blank prefix has none).
const DxccEntry* get_dxcc_mas(const CountryTables& t, std::string& prefix);

// The bureau flag of the first entity whose trimmed code equals `code`; "" when none.
std::string get_dxcc_buro(const CountryTables& t, std::string_view code);

// Check of an entity prefix typed by the user: "" when some entity's prefix (upper-cased,
// trimmed) equals the text trimmed and upper-cased (and `no_qsl_cty_count` goes up by
// one); else the text trimmed and upper-cased.
std::string check_dxcc_prefix(const CountryTables& t, std::string_view text, long& no_qsl_cty_count);

// ---- file layouts, for tests and the other passes ----

// Continent text of a two-character continent: "EU" -> "EU 3"; others unchanged.
std::string continent_text(std::string_view two);

}  // namespace wavecart
