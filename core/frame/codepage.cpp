/*
 * Converts text through iconv, with pure ASCII returned unchanged before any converter is opened.
 * Each public function keeps its own converter per thread and passes run() a rule for how much
 * input to step over when a character fails. The exact variant uses that rule as its signal too:
 * once it has been called, the result is dropped.
 */
#include "core/frame/codepage.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace wavecart {
namespace {

// One converter per direction and thread, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        // A throw here leaves the destructor unrun, so the invalid handle is never closed.
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv_open failed: ") + from + " -> " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on an invalid or unconvertible input sequence writes "?" and skips
    // `skip(in_ptr, in_left)` bytes of input.
    template <class Skip>
    std::string run(std::string_view in, Skip skip) {
        std::string out;
        // Only a first guess: 20 half-width katakana get 56 bytes but need 60 in UTF-8, so the
        // E2BIG branch grows the buffer to 128.
        out.resize(in.size() * 2 + 16);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inp = const_cast<char*>(in.data());
        size_t inleft = in.size();
        char* outp = out.data();
        size_t outleft = out.size();
        while (inleft > 0) {
            size_t r = iconv(cd_, &inp, &inleft, &outp, &outleft);
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                // Growing may move the buffer, so the write position is saved as an offset. iconv
                // has already advanced `inp` past what it converted, and the next round goes on
                // from there.
                size_t used = static_cast<size_t>(outp - out.data());
                out.resize(out.size() * 2 + 16);
                outp = out.data() + used;
                outleft = out.size() - used;
                continue;
            }
            // EILSEQ or EINVAL: one character cannot be converted.
            if (outleft < 1) {
                size_t used = static_cast<size_t>(outp - out.data());
                out.resize(out.size() * 2 + 16);
                outp = out.data() + used;
                outleft = out.size() - used;
            }
            *outp++ = '?';
            --outleft;
            // `skip` must return between 1 and `inleft`: 0 would loop forever, and more would wrap
            // the unsigned count.
            size_t n = skip(reinterpret_cast<const unsigned char*>(inp), inleft);
            inp += n;
            inleft -= n;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(static_cast<size_t>(outp - out.data()));
        return out;
    }

private:
    iconv_t cd_;
};

bool all_ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string cp932_to_utf8(std::string_view cp932) {
    if (all_ascii(cp932)) return std::string(cp932);
    thread_local Converter conv("UTF-8", "CP932");
    return conv.run(cp932, [](const unsigned char*, size_t) -> size_t { return 1; });
}

namespace {

// The length of the UTF-8 character (or stray byte) at `p`.
size_t utf8_char_length(const unsigned char* p, size_t left) {
    size_t n = 1;
    if (p[0] >= 0xF0) n = 4;
    else if (p[0] >= 0xE0) n = 3;
    else if (p[0] >= 0xC0) n = 2;
    if (n > left) n = left;
    // A broken sequence ends before the first byte that is no continuation: E3 81 41 gives 2, so
    // the "A" is still converted.
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return i;
    return n;
}

}  // namespace

std::string utf8_to_cp932(std::string_view utf8) {
    if (all_ascii(utf8)) return std::string(utf8);
    thread_local Converter conv("CP932", "UTF-8");
    return conv.run(utf8, utf8_char_length);
}

std::optional<std::string> utf8_to_cp932_exact(std::string_view utf8, std::string& unheld) {
    if (all_ascii(utf8)) return std::string(utf8);
    thread_local Converter conv("CP932", "UTF-8");
    bool whole = true;
    std::string out = conv.run(utf8, [&](const unsigned char* p, size_t left) -> size_t {
        const size_t n = utf8_char_length(p, left);
        // Later failures leave `unheld` alone, so it keeps the first one; on success it is not
        // touched.
        if (whole) unheld.assign(reinterpret_cast<const char*>(p), n);
        whole = false;
        return n;
    });
    if (!whole) return std::nullopt;
    return out;
}

}  // namespace wavecart
