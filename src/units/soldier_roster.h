#pragma once
// Every soldier's place and fall, packed in records side by side: a soldier aiming at another reads
// his target's record, a few bytes among the others, instead of the target's own object and his
// node, two cache lines far apart for each of thousands of soldiers. The place is the copy the
// soldier's node keeps of its world position (engine::PositionCopy), so it is exactly what the
// node would say; the fall is written with the soldier's own flag. Records never move (they come
// in blocks that live as long as the program), so a soldier keeps a pointer to his own and to his
// target's, and a freed record names no owner until another soldier takes it.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/transform.h"

namespace outpost {

class Soldier;

struct SoldierRecord {
    engine::PositionCopy place;      // his node's world position while place.fresh
    bool dead = false;               // his IsDead
    const Soldier* owner = nullptr;  // null while the record is free
    // Only hints, never followed: where his next frame's reads lie that are not in his own lines
    // or in a record (his rotator's node). The frame's pass meets the soldiers in the order their
    // records were taken, so a soldier asks for those of the soldier a few records on.
    const void* aheadOfFrame = nullptr;
};

class SoldierRoster {
  public:
    // The one roster every soldier of every world takes his record from.
    static SoldierRoster& Shared();

    // [records] how far on a soldier asks for the lines of another (the records past a block's
    // last are kept empty for it).
    static constexpr std::size_t kAhead = 8;

    // A record for `soldier` whose place his node `node` keeps: the freed one lowest in memory
    // when there is one, so that soldiers made one after another take records side by side.
    SoldierRecord* Add(const Soldier& soldier, engine::Transform& node);
    // Gives the record back; `node`, the one named at Add, no longer keeps a copy there.
    void Remove(SoldierRecord* record, engine::Transform& node);

    std::size_t taken() const { return taken_; }

  private:
    static constexpr std::size_t kBlock = 256;  // records made at once

    std::vector<std::unique_ptr<SoldierRecord[]>> blocks_;
    std::size_t used_ = 0;              // records ever handed out
    std::size_t taken_ = 0;             // records held now
    std::vector<SoldierRecord*> free_;  // a heap, lowest on top
};

}  // namespace outpost
