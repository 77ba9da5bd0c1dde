#include "autoplay/play_skill.h"

#include <algorithm>
#include <cmath>

#include "platform/maths/portable_math.h"

namespace outpost::autoplay {

std::string_view NameOf(PlaySkill skill) { return kPlaySkillNames[static_cast<int>(skill)]; }

std::optional<PlaySkill> PlaySkillNamed(std::string_view name) {
    for (int i = 0; i < 3; ++i)
        if (kPlaySkillNames[i] == name) return static_cast<PlaySkill>(i);
    return std::nullopt;
}

ThumbSettings SettingsOf(PlaySkill skill) {
    ThumbSettings s;
    switch (skill) {
        case PlaySkill::Expert:
            break;
        case PlaySkill::Casual:
            s.reactionDelay = 0.25f;
            s.wander = 0.35f;
            s.wanderPeriod = 0.8f;
            s.pushFactor = 0.95f;
            s.carryPush = 0.8f;
            s.rescueHesitation = 1.5f;
            break;
        case PlaySkill::Novice:
            s.reactionDelay = 0.5f;
            s.wander = 0.7f;
            s.wanderPeriod = 0.6f;
            s.pushFactor = 0.85f;
            s.carryPush = 0.65f;
            s.rescueHesitation = 4.0f;
            break;
    }
    return s;
}

Thumb::Thumb(PlaySkill skill, std::uint64_t seed)
    : skill_(skill), settings_(SettingsOf(skill)), state_(seed ^ 0x9e3779b97f4a7c15ULL) {}

float Thumb::NextUnit() {
    // splitmix64: small, fast and the same everywhere.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<float>(static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0);
}

engine::Vector2 Thumb::Apply(double time, engine::Vector2 intended, std::string_view activity, bool carrying,
                             bool inDanger) {
    if (skill_ == PlaySkill::Expert) return intended;
    // A person notices a wounded ally a moment late and finishes what he was doing first; a
    // blast marker under his feet is the one thing he reacts to without thinking it over.
    const bool rescuing = activity == "body";
    if (rescuing && !wasRescuing_) hesitateUntil_ = time + settings_.rescueHesitation;
    wasRescuing_ = rescuing;
    engine::Vector2 want = intended;
    if (rescuing && time < hesitateUntil_ && !inDanger) want = engine::Vector2(0.0f);

    // The stick shows what was decided `reactionDelay` ago.
    past_.push_back({time, want});
    while (past_.size() > 1 && past_[1].time <= time - settings_.reactionDelay) past_.pop_front();
    engine::Vector2 axes = past_.front().axes;

    // The thumb drifts smoothly between aims drawn every wanderPeriod seconds.
    if (time >= nextAim_) {
        aimFrom_ = aimTo_;
        aimTo_ = NextUnit() * settings_.wander;
        aimStart_ = time;
        nextAim_ = time + settings_.wanderPeriod * (0.75 + 0.25 * (NextUnit() + 1.0f));
    }
    const float t = static_cast<float>(std::clamp((time - aimStart_) / settings_.wanderPeriod, 0.0, 1.0));
    const float angle = aimFrom_ + (aimTo_ - aimFrom_) * t;
    const float c = engine::maths::Cos(angle), s = engine::maths::Sin(angle);
    axes = engine::Vector2(c * axes.x - s * axes.y, s * axes.x + c * axes.y);
    axes *= carrying ? settings_.carryPush : settings_.pushFactor;
    return axes;
}

}  // namespace outpost::autoplay
