#include "platform/core/events.h"

void EventQueue::push(const InputEvent& event) {
    if (count_ == Capacity) {
        // Full: the oldest slot takes the new event and the next one becomes the oldest.
        ring_[head_] = event;
        head_ = (head_ + 1) % Capacity;
        return;
    }
    ring_[(head_ + count_) % Capacity] = event;
    ++count_;
}

bool EventQueue::pop(InputEvent& record) {
    if (count_ == 0) return false;
    record = ring_[head_];
    head_ = (head_ + 1) % Capacity;
    --count_;
    return true;
}
