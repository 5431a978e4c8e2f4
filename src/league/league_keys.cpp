/*
 * Wraps libsodium's Ed25519 calls so that the rest of the league code handles keys and signatures
 * as strings, raw or in base64. Lengths are checked before keys and signatures reach libsodium,
 * which takes bare pointers and would read past a short one. A wrong length gives an empty or
 * false result, while a library that cannot start throws.
 */
#include "league/league_keys.h"

#include <sodium.h>

#include <stdexcept>

namespace dw {

namespace {

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* bytesOf(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

// sodium_init is idempotent and thread-safe; only its failure matters.
void readySodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

constexpr int kBase64 = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

}  // namespace

LeagueKeyPair makeLeagueKeyPair() {
    readySodium();
    // Both strings get their full size first, since libsodium writes straight into them.
    LeagueKeyPair pair{std::string(kPublicKeyBytes, '\0'), std::string(kSecretKeyBytes, '\0')};
    crypto_sign_keypair(bytesOf(pair.publicKey), bytesOf(pair.secretKey));
    return pair;
}

std::string publicKeyOf(std::string_view secretKey) {
    if (secretKey.size() != kSecretKeyBytes) return {};
    readySodium();
    std::string key(kPublicKeyBytes, '\0');
    crypto_sign_ed25519_sk_to_pk(bytesOf(key), bytesOf(secretKey));
    return key;
}

std::string signMessage(std::string_view message, std::string_view secretKey) {
    if (secretKey.size() != kSecretKeyBytes) return {};
    readySodium();
    std::string signature(kSignatureBytes, '\0');
    crypto_sign_detached(bytesOf(signature), nullptr, bytesOf(message), message.size(), bytesOf(secretKey));
    return signature;
}

bool signatureHolds(std::string_view message, std::string_view signature, std::string_view publicKey) {
    if (signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes) return false;
    readySodium();
    // libsodium returns 0 for a valid signature, hence the comparison.
    return crypto_sign_verify_detached(bytesOf(signature), bytesOf(message), message.size(), bytesOf(publicKey)) == 0;
}

std::string keyText(std::string_view bytes) {
    // The encoded length includes a closing NUL: 32 bytes need 44, of which 43 are text. The
    // resize below cuts the NUL off.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kBase64), '\0');
    sodium_bin2base64(text.data(), text.size(), bytesOf(bytes), bytes.size(), kBase64);
    text.resize(text.find('\0'));
    return text;
}

std::optional<std::string> keyBytes(std::string_view text, std::size_t size) {
    readySodium();
    // The spare byte leaves room for a text that decodes to one byte too many, which the length
    // test then refuses.
    std::string bytes(size + 1, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // No characters are ignored, so a blank or line break inside the text stops the decoding; the
    // end test refuses whatever is left over.
    if (sodium_base642bin(bytesOf(bytes), bytes.size(), text.data(), text.size(), nullptr, &length, &end, kBase64) !=
            0 ||
        end != text.data() + text.size() || length != size) {
        return std::nullopt;
    }
    bytes.resize(size);
    // One text per value: a text whose unused low bits are set is another file.
    if (keyText(bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace dw
