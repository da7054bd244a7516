// An index of text keys to the position of their first entry in a table the caller holds
// (the keys themselves stay in the table): one flat array of slots, so that loading a
// master of many thousand lines allocates a few times instead of once per line, and a
// look-up touches one slot and the entry it names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace wavecart {

class FirstIndex {
public:
    // Room for `n` keys without growing.
    void reserve(size_t n) {
        size_t want = 16;
        while (want < n * 2) want *= 2;
        if (want > slots_.size()) rehash(want);
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }
    size_t size() const { return count_; }

    // Adds entry `at` under `key` unless an earlier entry has an equal key (the first one
    // is kept); `key_at(i)` gives entry i's key. True when added.
    template <class KeyAt>
    bool add(std::string_view key, size_t at, KeyAt key_at) {
        if ((count_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
        const uint64_t h = hash(key);
        for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.entry == 0) {
                s = Slot{h, static_cast<uint64_t>(at) + 1};
                ++count_;
                return true;
            }
            if (s.hash == h && std::string_view(key_at(s.entry - 1)) == key) return false;
        }
    }

    // The position of the first entry whose key equals `key`; npos when none.
    template <class KeyAt>
    size_t find(std::string_view key, KeyAt key_at) const {
        if (slots_.empty()) return npos;
        const uint64_t h = hash(key);
        for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (s.entry == 0) return npos;
            if (s.hash == h && std::string_view(key_at(s.entry - 1)) == key) return s.entry - 1;
        }
    }

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    struct Slot {
        uint64_t hash = 0;
        uint64_t entry = 0;  // position + 1; 0 marks a free slot
    };

    static uint64_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    void rehash(size_t n) {
        std::vector<Slot> old(n);
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.entry == 0) continue;
            size_t i = s.hash & (n - 1);
            while (slots_[i].entry != 0) i = (i + 1) & (n - 1);
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;  // a power of two in size, at most half full
    size_t count_ = 0;
};

}  // namespace wavecart
