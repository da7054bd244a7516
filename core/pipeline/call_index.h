// An index of calls to the position of their first entry in a table the caller holds, for
// the masters the conversion asks once or twice per contact. A key of up to 8 bytes stands
// in its slot, so that a look-up of a call touches one slot and nothing else; a longer key
// is compared through the caller's table. Building it from all keys at once lets the slots
// be fetched ahead of their use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace wavecart {

class CallIndex {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Indexes `count` keys, `key_at(i)` giving key i; the first entry of equal keys is kept.
    template <class KeyAt>
    void build(size_t count, KeyAt key_at) {
        size_t want = 16;
        while (want < count * 2) want *= 2;
        slots_.assign(want, Slot{});
        mask_ = want - 1;
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(&slots_[hash(key_at(i + kAhead)) & mask_], 1);
            add(key_at(i), i, key_at);
        }
    }

    // Starts fetching the slot a look-up of `key` begins at, so that a look-up made a little
    // later finds it at hand.
    void prefetch(std::string_view key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash(key) & mask_]);
    }

    // The position of the first entry whose key equals `key`; npos when none.
    template <class KeyAt>
    size_t find(std::string_view key, KeyAt key_at) const {
        if (slots_.empty()) return npos;
        const uint64_t head = head_of(key);
        for (size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.entry == 0) return npos;
            if (s.head == head && s.size == key.size() &&
                (key.size() <= 8 || std::string_view(key_at(s.entry - 1)) == key))
                return s.entry - 1;
        }
    }

private:
    struct Slot {
        uint64_t head = 0;   // the key's first 8 bytes, zero-filled
        uint32_t size = 0;   // the key's length (longer keys are cut: compared in full anyway)
        uint32_t entry = 0;  // position + 1; 0 marks a free slot
    };

    static uint64_t word_at(std::string_view key, size_t at) {
        uint64_t w = 0;
        std::memcpy(&w, key.data() + at, key.size() - at < 8 ? key.size() - at : 8);
        return w;
    }
    static uint64_t head_of(std::string_view key) { return key.empty() ? 0 : word_at(key, 0); }
    static uint64_t hash(std::string_view key) {
        uint64_t h = key.size() * 0x9E3779B97F4A7C15ULL;
        for (size_t at = 0; at < key.size(); at += 8) h = (h ^ word_at(key, at)) * 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ULL;
        return h ^ (h >> 33);
    }

    template <class KeyAt>
    void add(std::string_view key, size_t at, KeyAt key_at) {
        const uint64_t head = head_of(key);
        const uint32_t size = static_cast<uint32_t>(key.size());
        for (size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.entry == 0) {
                s = Slot{head, size, static_cast<uint32_t>(at + 1)};
                return;
            }
            if (s.head == head && s.size == size && (key.size() <= 8 || std::string_view(key_at(s.entry - 1)) == key))
                return;  // an earlier entry has this key
        }
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    size_t mask_ = 0;
};

}  // namespace wavecart
