#pragma once
// The battle's live lists: soldiers in the order they were added, from which targets are drawn by
// position. A soldier who falls leaves his place without the others moving up in memory: his
// place is marked out and a count tree (a Fenwick tree over the places) finds the k-th soldier
// still in the list, so a removal, an addition and a draw each cost a few steps of log n however
// long the list is, and a wave of deaths costs what it kills, not the list's length per death.
// The order is exactly that of a list from which removed entries are erased, so the same draw
// picks the same soldier. Marked-out places are closed up once they outnumber the others.
//
// T carries `liveListSlot`, its place here while it is listed (one list per soldier), so that
// finding him is a load; a soldier listed twice (adding does not check) is found by a walk.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "platform/object.h"

namespace outpost {

template <class T>
class LiveList {
  public:
    using Entry = engine::Ref<T>;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    void clear() {
        entries_.clear();
        listed_.clear();
        tree_.assign(1, 0);
        count_ = 0;
        duplicates_ = 0;
    }

    // Room for n entries, so that filling the list allocates nothing.
    void reserve(std::size_t n) {
        entries_.reserve(n);
        listed_.reserve(n);
        tree_.reserve(n + 1);
    }

    // Appends at the end; a soldier already listed is listed again.
    void emplace_back(T* soldier) { push_back(Entry(soldier)); }
    void push_back(const Entry& entry) {
        const auto slot = static_cast<std::int32_t>(entries_.size());
        if (T* soldier = entry.get()) {
            if (Holds(*soldier)) ++duplicates_;
            else soldier->liveListSlot = slot;
        }
        entries_.push_back(entry);
        listed_.push_back(1);
        AppendToTree();
        ++count_;
    }

    // Takes out his first entry; false when he has none.
    bool Remove(const T* soldier) {
        if (!soldier) return false;
        std::size_t slot = entries_.size();
        if (duplicates_ == 0) {
            if (!Holds(*soldier)) return false;
            slot = static_cast<std::size_t>(soldier->liveListSlot);
        } else {
            for (std::size_t i = 0; i < entries_.size(); ++i)
                if (listed_[i] && entries_[i].get() == soldier) {
                    slot = i;
                    break;
                }
            if (slot == entries_.size()) return false;
            // The walk is what finds his next entry, if he has one.
            if (static_cast<std::size_t>(soldier->liveListSlot) == slot) const_cast<T*>(soldier)->liveListSlot = -1;
        }
        listed_[slot] = 0;
        for (std::size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1)) --tree_[i];
        --count_;
        if (duplicates_ == 0) const_cast<T*>(soldier)->liveListSlot = -1;
        if (entries_.size() > 64 && entries_.size() - count_ > count_) Compact();
        return true;
    }

    // The k-th entry still listed, 0 first; k below size().
    const Entry& operator[](std::size_t k) const { return entries_[SlotOf(k)]; }

    class const_iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = const Entry*;
        using reference = const Entry&;
        const_iterator(const LiveList* list, std::size_t slot) : list_(list), slot_(slot) { Skip(); }
        reference operator*() const { return list_->entries_[slot_]; }
        pointer operator->() const { return &list_->entries_[slot_]; }
        const_iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& o) const { return slot_ == o.slot_; }
        bool operator!=(const const_iterator& o) const { return slot_ != o.slot_; }

      private:
        void Skip() {
            while (slot_ < list_->entries_.size() && !list_->listed_[slot_]) ++slot_;
        }
        const LiveList* list_;
        std::size_t slot_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, entries_.size()); }

  private:
    bool Holds(const T& soldier) const {
        const std::int32_t slot = soldier.liveListSlot;
        return slot >= 0 && static_cast<std::size_t>(slot) < entries_.size() && listed_[slot] &&
               entries_[static_cast<std::size_t>(slot)].get() == &soldier;
    }

    // tree_[i] (1-based) counts the listed places in (i - lowbit(i), i].
    void AppendToTree() {
        const std::size_t i = entries_.size();  // the new place, 1-based
        std::int32_t sum = 1;
        for (std::size_t j = i - 1, stop = i - (i & (~i + 1)); j > stop; j -= j & (~j + 1)) sum += tree_[j];
        tree_.push_back(sum);
    }

    std::size_t SlotOf(std::size_t k) const {
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 < tree_.size()) step *= 2;
        auto left = static_cast<std::int32_t>(k);
        for (; step > 0; step /= 2)
            if (pos + step < tree_.size() && tree_[pos + step] <= left) {
                pos += step;
                left -= tree_[pos];
            }
        return pos;  // the 0-based place of the (k + 1)-th listed entry
    }

    void Compact() {
        std::size_t w = 0;
        for (std::size_t r = 0; r < entries_.size(); ++r) {
            if (!listed_[r]) continue;
            if (T* soldier = entries_[r].get(); soldier && soldier->liveListSlot == static_cast<std::int32_t>(r))
                soldier->liveListSlot = static_cast<std::int32_t>(w);
            entries_[w++] = entries_[r];
        }
        entries_.resize(w);
        listed_.assign(w, 1);
        tree_.assign(1, 0);
        for (std::size_t i = 1; i <= w; ++i) tree_.push_back(static_cast<std::int32_t>(i & (~i + 1)));
    }

    std::vector<Entry> entries_;
    std::vector<std::uint8_t> listed_;
    std::vector<std::int32_t> tree_{0};
    std::size_t count_ = 0;
    std::size_t duplicates_ = 0;  // entries added for a soldier already listed
};

}  // namespace outpost
