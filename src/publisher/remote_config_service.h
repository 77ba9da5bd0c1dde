#pragma once
// The remote-configuration service, behind the five operations the game uses. The publisher's own
// service is not available on this platform; LocalRemoteConfigService stands in for it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // Checks (and would repair) what the service needs, off the main thread; `continuation` runs
    // on the worker with the status.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
    virtual const void* DefaultInstance() = 0;          // the default application instance
    virtual const void* DefaultRemoteConfigInstance() = 0;
    // Registers defaults, off the main thread; `done` runs on the worker with whether it worked.
    virtual void SetDefaultsAsync(ConfigDefaults defaults, std::function<void(bool ok)> done) = 0;
    // The value of `key`: the published one if there is one, else its default, else zero.
    virtual double GetDouble(std::string_view key) = 0;
    virtual std::int64_t GetLong(std::string_view key) = 0;
    virtual bool GetBool(std::string_view key) = 0;

    // The service the game uses (LocalRemoteConfigService unless a test installs another).
    static RemoteConfigService& Default();
    static void SetDefault(std::shared_ptr<RemoteConfigService> service);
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
    double GetDouble(std::string_view key) override;
    std::int64_t GetLong(std::string_view key) override;
    bool GetBool(std::string_view key) override;

private:
    bool ReadPublished();
    const ConfigValue* Find(std::string_view key);
    std::string file_;
    std::mutex lock_;
    std::map<std::string, ConfigValue, std::less<>> defaults_;
    std::map<std::string, ConfigValue, std::less<>> values_;  // published
};

}  // namespace outpost
