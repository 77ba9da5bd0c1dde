#pragma once
#include <array>
#include <cstdint>

#include "core/global_var.h"

namespace outpost {

// What the medic of the medical station is doing.
enum class MedicState : std::int32_t {
    RunToBody = 0,        // running to a fallen ally
    RunToMedicalCar = 1,  // carrying the body to the car
    RunToHome = 2,        // back to the car without a body
    WaitToJob = 3,        // at the car, hidden, waiting for a paid job
    HealingSick = 4,      // at the car, hidden, while the station heals
};

template <>
struct EnumValues<MedicState> {
    static constexpr std::array values{MedicState::RunToBody, MedicState::RunToMedicalCar, MedicState::RunToHome,
                                       MedicState::WaitToJob, MedicState::HealingSick};
};

}  // namespace outpost
