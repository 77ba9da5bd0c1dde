#pragma once
// The remote-configuration service, behind the five operations the game uses (dependency check,
// application instance, remote-configuration instance, set defaults, value of a key). The publisher's own
// service is not available on this platform; LocalRemoteConfigService stands in for it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace outpost {

enum class DependencyStatus : std::int32_t {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

using ConfigValue = std::variant<double, std::int64_t, bool>;
using ConfigDefaults = std::vector<std::pair<std::string, ConfigValue>>;

// A key's value as the service hands it out, read as the caller's field needs it. No value
// (a key neither published nor given a default) reads as 0 or false.
class RemoteValue {
  public:
    RemoteValue() = default;
    explicit RemoteValue(ConfigValue value) : value_(value) {}
    double DoubleValue() const;
    // Whole part of a number; a number outside the 64-bit range is held at its nearest end, and
    // one that is not a number at all reads as 0.
    std::int64_t LongValue() const;
    bool BooleanValue() const;  // a number reads as true when it is not 0

  private:
    std::optional<ConfigValue> value_;
};

class RemoteConfigService {
  public:
    virtual ~RemoteConfigService() = default;
    // Checks (and would repair) what the service needs, off the main thread; `continuation` runs
    // on the worker with the status.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    virtual const void* DefaultInstance() = 0;  // the default application instance
    virtual const void* DefaultRemoteConfigInstance() = 0;
    // Registers defaults, off the main thread; `done` runs on the worker with whether it worked.
    virtual void SetDefaultsAsync(ConfigDefaults defaults, std::function<void(bool ok)> done) = 0;
    // The value of `key`: the published one if there is one, else its default, else none.
    virtual RemoteValue GetValue(std::string_view key) = 0;

    // The service the game uses (LocalRemoteConfigService).
    static RemoteConfigService& Default();
};

// Values published for the game are read from "remote_config.txt" in the persistent data folder
// ("key=value" lines; numbers, or true/false). No file: no remote values published. A file that
// cannot be read as such answers the dependency check with UnavailableInvalid.
class LocalRemoteConfigService final : public RemoteConfigService {
  public:
    explicit LocalRemoteConfigService(std::string publishedFile = {});
    ~LocalRemoteConfigService() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
    const void* DefaultInstance() override { return this; }
    const void* DefaultRemoteConfigInstance() override { return &values_; }
    void SetDefaultsAsync(ConfigDefaults defaults, std::function<void(bool ok)> done) override;
    RemoteValue GetValue(std::string_view key) override;

    // A handful of key=value lines is all the game reads; a larger file is not one of ours.
    static constexpr std::size_t kMaxPublishedBytes = 64 * 1024;
    // Takes the published values from `text`; false (and nothing taken) when a line is not
    // "key=value" with a number, true or false.
    bool ParsePublished(std::string_view text);

  private:
    bool ReadPublished();
    std::string file_;
    std::mutex lock_;
    std::map<std::string, ConfigValue, std::less<>> defaults_;
    std::map<std::string, ConfigValue, std::less<>> values_;  // published
};

}  // namespace outpost
