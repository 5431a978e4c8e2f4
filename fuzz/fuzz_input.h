#pragma once
// The fuzzer's bytes read front to back: single bytes for choices, runs
// for payloads. Past the end every read gives zeros or nothing, so a
// target never has to check the length itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dw::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }

    std::uint8_t byte() { return empty() ? 0 : data_[at_++]; }

    // Up to count bytes.
    std::string take(std::size_t count) {
        const std::size_t n = count < size_ - at_ ? count : size_ - at_;
        std::string bytes(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return bytes;
    }

    std::string rest() { return take(size_ - at_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Stops the run as a finding when a property of the code does not hold.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace dw::fuzz
