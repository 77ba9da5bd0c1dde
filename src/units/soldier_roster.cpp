/*
 * Lends out records and takes them back. Add prefers the lowest freed record to an untouched one,
 * and has the soldier's node write his position into it. Remove detaches the node before blanking
 * the record and putting it on the heap.
 */
#include "units/soldier_roster.h"

#include <algorithm>
#include <functional>

namespace outpost {

SoldierRoster& SoldierRoster::Shared() {
    static SoldierRoster* roster = new SoldierRoster;  // never freed: soldiers may outlive statics
    return *roster;
}

SoldierRecord* SoldierRoster::Add(const Soldier& soldier, engine::Transform& node) {
    SoldierRecord* r;
    if (!free_.empty()) {
        std::pop_heap(free_.begin(), free_.end(), std::greater<>());
        r = free_.back();
        free_.pop_back();
    } else {
        if (used_ == blocks_.size() * kBlock) {
            blocks_.push_back(std::make_unique<SoldierRecord[]>(kBlock + kAhead));
            // Room for every record made so far, so the push in Remove never has to grow the list.
            free_.reserve(blocks_.size() * kBlock);
        }
        r = &blocks_[used_ / kBlock][used_ % kBlock];
        ++used_;
    }
    *r = SoldierRecord{};
    r->owner = &soldier;
    ++taken_;
    node.CopyPositionTo(&r->place);
    return r;
}

void SoldierRoster::Remove(SoldierRecord* r, engine::Transform& node) {
    if (!r || !r->owner) return;
    node.CopyPositionTo(nullptr);
    *r = SoldierRecord{};
    --taken_;
    free_.push_back(r);
    std::push_heap(free_.begin(), free_.end(), std::greater<>());
}

}  // namespace outpost
