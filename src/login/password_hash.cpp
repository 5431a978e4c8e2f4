#include "login/password_hash.h"

#include <string.h>

#include <memory>

#include "platform/login_libraries.h"

namespace dw {
namespace {

// crypt_rn over a copy of the two texts, which it needs NUL-terminated.
std::string cryptText(std::string_view password, std::string_view setting) {
    const CryptLibrary* crypt = cryptLibrary();
    if (crypt == nullptr) return {};
    const std::string key(password);
    const std::string salt(setting);
    const auto data = std::make_unique<crypt_data>();
    const char* hash = crypt->hash(key.c_str(), salt.c_str(), data.get(), sizeof(crypt_data));
    // A failure gives null or a text starting with '*', never a hash.
    std::string result = hash != nullptr && hash[0] != '*' ? std::string(hash) : std::string();
    explicit_bzero(data.get(), sizeof(crypt_data));
    explicit_bzero(const_cast<char*>(key.data()), key.size());
    return result;
}

}  // namespace

std::string hashPassword(std::string_view password) {
    // crypt stops at a NUL: the rest would not count.
    if (password.find('\0') != std::string_view::npos) return {};
    const CryptLibrary* crypt = cryptLibrary();
    if (crypt == nullptr) return {};
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libcrypt takes them from the operating system.
    if (crypt->makeSetting("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
    return cryptText(password, setting);
}

bool passwordMatches(std::string_view password, std::string_view hash) {
    if (hash.empty() || password.find('\0') != std::string_view::npos) return false;
    const std::string again = cryptText(password, hash);
    if (again.size() != hash.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < hash.size(); ++i) {
        difference |= static_cast<unsigned char>(again[i] ^ hash[i]);
    }
    return difference == 0;
}

}  // namespace dw
