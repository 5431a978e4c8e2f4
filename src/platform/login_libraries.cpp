/*
 * Opens shared libraries at run time and hands out tables of their functions. Each public function
 * passes a soname and a binding lambda to loadedOnce, which opens the library, fills the table and
 * keeps it in a static for later calls. One missing library or symbol makes the whole table
 * unavailable, so a caller gets either null or a table without null entries. The first failure's
 * text is kept beside the table and given again to later callers.
 */
#include "platform/login_libraries.h"

#include <dlfcn.h>

#include <optional>

namespace dw {
namespace {

// A library opened by its soname, every symbol bound at once like the
// program's own; the handle is never closed.
class LoadedLibrary {
public:
    // RTLD_NOW makes an unresolved function fail here, where it can be reported, rather than at
    // its first call in the middle of a session.
    explicit LoadedLibrary(const char* soname) : name_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
        if (handle_ == nullptr) noteFailure();
    }

    // The function of that name as the header declares it; null (and the
    // library counted as failed) when it is missing.
    template <typename Function>
    Function find(const char* symbol) {
        if (handle_ == nullptr) return nullptr;
        void* address = dlsym(handle_, symbol);
        if (address == nullptr) noteFailure();
        return reinterpret_cast<Function>(address);
    }

    bool failed() const { return !failure_.empty(); }
    // A library this one needs beside it failed: so does this one.
    void takeFailure(const LoadedLibrary& other) {
        if (failure_.empty()) failure_ = other.failure_;
    }
    const std::string& failure() const { return failure_; }

private:
    void noteFailure() {
        // dlerror describes the latest failure and clears it, so it is read before any other dl
        // call. Only the first reason is kept: a library that lacks two symbols is reported by the
        // first.
        const char* reason = dlerror();
        if (failure_.empty())
            failure_ = std::string(name_) + " cannot be loaded: " + (reason != nullptr ? reason : "?");
    }

    const char* name_;
    void* handle_;
    std::string failure_;
};

// The library of that soname, its functions found by bind, loaded once for
// the process.
template <typename Library, typename Bind>
const Library* loadedOnce(const char* soname, Bind bind, std::string* failure) {
    static std::string reason;
    // The initializer runs once for each Library and Bind pair, and a failure is remembered too: a
    // library installed later is not found until the process restarts. The statics must stay in
    // this order, since the initializer writes reason.
    static const std::optional<Library> library = [&]() -> std::optional<Library> {
        LoadedLibrary loaded(soname);
        // Runs even when the library did not open; each find then gives null, and the table is
        // dropped below.
        const Library functions = bind(loaded);
        reason = loaded.failure();
        if (loaded.failed()) return std::nullopt;
        return functions;
    }();
    if (!library && failure != nullptr) *failure = reason;
    return library ? &*library : nullptr;
}

}  // namespace

const TelnetLibrary* telnetLibrary(std::string* failure) {
    return loadedOnce<TelnetLibrary>(
        "libtelnet.so.2",
        [](LoadedLibrary& loaded) {
            // The entries follow the order of the struct's members. decltype only takes the type
            // from the header, so nothing here needs the library at link time.
            return TelnetLibrary{
                loaded.find<decltype(&telnet_init)>("telnet_init"),
                loaded.find<decltype(&telnet_free)>("telnet_free"),
                loaded.find<decltype(&telnet_negotiate)>("telnet_negotiate"),
                loaded.find<decltype(&telnet_recv)>("telnet_recv"),
                loaded.find<decltype(&telnet_send)>("telnet_send"),
                loaded.find<decltype(&telnet_ttype_send)>("telnet_ttype_send"),
            };
        },
        failure);
}

const CryptLibrary* cryptLibrary(std::string* failure) {
    return loadedOnce<CryptLibrary>(
        "libcrypt.so.1",
        [](LoadedLibrary& loaded) {
            return CryptLibrary{
                loaded.find<decltype(&crypt_rn)>("crypt_rn"),
                loaded.find<decltype(&crypt_gensalt_rn)>("crypt_gensalt_rn"),
            };
        },
        failure);
}

const WebSocketLibrary* webSocketLibrary(std::string* failure) {
    return loadedOnce<WebSocketLibrary>(
        "libwslay.so.1",
        [](LoadedLibrary& wslay) {
            LoadedLibrary nettle("libnettle.so.8");
            WebSocketLibrary functions{
                wslay.find<decltype(&wslay_event_context_server_init)>("wslay_event_context_server_init"),
                wslay.find<decltype(&wslay_event_context_free)>("wslay_event_context_free"),
                wslay.find<decltype(&wslay_event_config_set_max_recv_msg_length)>(
                    "wslay_event_config_set_max_recv_msg_length"),
                wslay.find<decltype(&wslay_event_recv)>("wslay_event_recv"),
                wslay.find<decltype(&wslay_event_send)>("wslay_event_send"),
                wslay.find<decltype(&wslay_event_queue_msg)>("wslay_event_queue_msg"),
                wslay.find<decltype(&wslay_event_queue_close)>("wslay_event_queue_close"),
                wslay.find<decltype(&wslay_event_set_error)>("wslay_event_set_error"),
                wslay.find<decltype(&wslay_event_want_read)>("wslay_event_want_read"),
                wslay.find<decltype(&wslay_event_get_queued_msg_length)>("wslay_event_get_queued_msg_length"),
                nettle.find<decltype(&nettle_sha1_init)>("nettle_sha1_init"),
                nettle.find<decltype(&nettle_sha1_update)>("nettle_sha1_update"),
                nettle.find<decltype(&nettle_sha1_digest)>("nettle_sha1_digest"),
                nettle.find<decltype(&nettle_base64_encode_raw)>("nettle_base64_encode_raw"),
            };
            // Comes after the nettle lookups, since a missing symbol is noted only there, and
            // loadedOnce checks wslay alone.
            wslay.takeFailure(nettle);
            return functions;
        },
        failure);
}

}  // namespace dw
