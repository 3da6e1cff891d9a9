#pragma once
// The game's configuration values: ad-network identifiers, API keys, the share address and the
// address and credentials of the ad-configuration service. They belong to a build or an
// installation, not to the code: each has a default here and can be replaced by the key=value
// file in the writable folder or by an environment variable (see ke::Config). None of them is
// ever written to the log. The value store's key and missing-value sentinel are registered by
// the store itself ("store.key", "store.sentinel").
#include <string>

namespace GameConfig {

inline constexpr const char* SHARE_URL = "share.url";                  // address shared with the game
inline constexpr const char* SHARE_HOST = "share.host";                // scheme and host of clear shares
inline constexpr const char* AID_MEDIA_ID = "aid.media_id";            // 20 characters
inline constexpr const char* ADSTIR_MEDIA_CODE = "adstir.media_code";  // 14 characters
inline constexpr const char* NEND_API_KEY = "nend.api_key";            // 40 hexadecimal digits
inline constexpr const char* NEND_SPOT_ID = "nend.spot_id";            // 6 digits
inline constexpr const char* ADFURIKUN_APP_ID = "adfurikun.app_id";    // 24 hexadecimal digits
inline constexpr const char* PLAYHAVEN_TOKEN = "playhaven.token";      // 32 hexadecimal digits
inline constexpr const char* PLAYHAVEN_SECRET = "playhaven.secret";    // 32 hexadecimal digits
inline constexpr const char* PLAY_SERVICES_KEY = "playservices.key";   // 40 hexadecimal digits
inline constexpr const char* AD_HOST = "ad.host";                      // host of the web-view ad pages
// Address of the login service: a host, or a host with "https://" or "http://" in front (https
// when none is given; plain http only for a service on this machine's loopback).
inline constexpr const char* SERVICE_HOST = "service.host";
inline constexpr const char* SERVICE_USER = "service.user";
inline constexpr const char* SERVICE_PASSWORD = "service.password";  // 8 characters
// PEM file of the certificate authorities the service and the ad pictures must chain to; empty
// trusts the system's store.
inline constexpr const char* SERVICE_CA_FILE = "service.ca_file";

// The edition of the game's texts, "zh" or "en" (empty: Chinese, or in a browser its language);
// the --edition flag of a shell comes first.
inline constexpr const char* TEXT_EDITION = "text.edition";

// Defines every key above with its default (again is harmless).
void registerDefaults();
// The effective value of a key (registering the defaults first when needed).
std::string get(const char* key);

}  // namespace GameConfig
