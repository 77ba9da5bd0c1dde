#pragma once
// The clip player: plays and stops named clips on its object (buildings' working loops, the
// helicopter's delivery) and tells whether one plays.
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/component.h"

namespace engine {

class Animation final : public Component {
public:
    ~Animation() override;

    std::vector<ClipPtr> clips;
    std::string defaultClip;  // what Play() plays
    bool playAutomatically = false;

    bool Play();  // the default clip
    bool Play(std::string_view name);  // stops any other clip; restarts this one from 0
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    const std::string& playingClip() const { return playing_; }
    float playTime() const { return time_; }

    void Advance(float dt);

protected:
    void OnAttached() override;
    void OnDetaching() override;

private:
    std::string playing_;
    float time_ = 0.0f;
};

}  // namespace engine
