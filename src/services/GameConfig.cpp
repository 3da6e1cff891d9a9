/*
 * Seeds the engine's configuration store from a table of defaults and reads values back through
 * it. A read runs the registration first, so callers need no set-up order. Nothing is cached here:
 * a lookup gives what the store holds at that moment.
 */
#include "services/GameConfig.h"

#include "engine/services/Config.h"

namespace GameConfig {

namespace {

struct Default {
  const char* key;
  const char* value;
};

// Placeholders of the right shape; a real build supplies its own through the configuration file
// or the environment.
constexpr Default kDefaults[] = {
    {SHARE_URL, "http://kestrune.example/share"},
    {SHARE_HOST, "http://kestrune.example"},
    {AID_MEDIA_ID, "kestrune.aid.0000001"},
    {ADSTIR_MEDIA_CODE, "MEDIA-00000001"},
    {NEND_API_KEY, "0000000000000000000000000000000000000000"},
    {NEND_SPOT_ID, "000001"},
    {ADFURIKUN_APP_ID, "000000000000000000000001"},
    {PLAYHAVEN_TOKEN, "00000000000000000000000000000001"},
    {PLAYHAVEN_SECRET, "00000000000000000000000000000002"},
    {PLAY_SERVICES_KEY, "0000000000000000000000000000000000000003"},
    {AD_HOST, "ads.kestrune.example"},
    {SERVICE_HOST, "ads.kestrune.example"},
    {SERVICE_USER, "admin"},
    {SERVICE_PASSWORD, "changeme"},
    {SERVICE_CA_FILE, ""},
    {TEXT_EDITION, ""},
};

}  // namespace

void registerDefaults() {
  ke::Config& config = ke::context().config();
  // A key the store already has is skipped, so an earlier definition stays and a second pass
  // changes nothing; without the check, each get() would define them all again.
  for (const Default& d : kDefaults)
    if (!config.isDefined(d.key)) config.define(d.key, d.value);
}

std::string get(const char* key) {
  registerDefaults();
  return ke::context().config().get(key);
}

}  // namespace GameConfig
