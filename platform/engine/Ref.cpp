/*
 * Keeps the count that decides when an object deletes itself, and a shared pool whose drain()
 * gives back the references handed to it.
 */
#include "platform/engine/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0);
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    m_objects.push_back(object);
}

void AutoreleasePool::drain() {
    std::vector<Ref*> pending;
    // Swapping first matters because a release can run destructors that add to the pool, which
    // would otherwise change the vector being looped over.
    pending.swap(m_objects);
    for (Ref* o : pending) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace eng
