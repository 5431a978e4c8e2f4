#pragma once
// Ed25519 keys and signatures (libsodium), with keys and signatures
// written as unpadded URL-safe base64 so that they fit on a text line.
#include <optional>
#include <string>
#include <string_view>

namespace dw {

struct LeagueKeyPair {
    std::string publicKey;  // 32 bytes
    std::string secretKey;  // 64 bytes: the seed and the public key
};

LeagueKeyPair makeLeagueKeyPair();
// The public half of a secret key; empty unless it is 64 bytes.
std::string publicKeyOf(std::string_view secretKey);

// The detached signature (64 bytes) of message.
std::string signMessage(std::string_view message, std::string_view secretKey);
// True only for a 64-byte signature of message by the 32-byte public key.
bool signatureHolds(std::string_view message, std::string_view signature, std::string_view publicKey);

std::string keyText(std::string_view bytes);
// The bytes of a base64 text of exactly size bytes; nullopt otherwise.
std::optional<std::string> keyBytes(std::string_view text, std::size_t size);

inline constexpr std::size_t kPublicKeyBytes = 32;
inline constexpr std::size_t kSecretKeyBytes = 64;
inline constexpr std::size_t kSignatureBytes = 64;

}  // namespace dw
