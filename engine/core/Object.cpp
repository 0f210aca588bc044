/*
 * Gives each Object a slot in a shared table and turns handles back into pointers. The constructor
 * takes a recycled or fresh index under the mutex and publishes its pointer. The destructor clears
 * the pointer, advances the generation and then recycles the index, while Resolve reads slots
 * without locking.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <mutex>
#include <vector>

namespace kd {

namespace {

// An index splits into chunk number and position: 5000 is chunk 1, slot 904.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 4096;  // 16 million live objects

// Generations start at 1 because a handle with generation 0 is null.
struct Slot {
    std::atomic<Object*> object{nullptr};
    std::atomic<uint32_t> gen{1};
};

struct Table {
    std::atomic<Slot*> chunks[kMaxChunks] = {};
    std::mutex mutex;  // guards allocation and the free list
    std::vector<uint32_t> freeList;
    uint32_t used = 0;
    std::atomic<size_t> live{0};

    Slot* At(uint32_t index) {
        Slot* chunk = chunks[index >> kChunkBits].load(std::memory_order_acquire);
        return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
    }
};

Table& table() {
    static Table* t = new Table;  // never freed: objects may outlive static destruction order
    return *t;
}

}  // namespace

Object::Object() {
    Table& t = table();
    uint32_t index;
    {
        std::lock_guard lock(t.mutex);
        if (!t.freeList.empty()) {
            index = t.freeList.back();
            t.freeList.pop_back();
        } else {
            index = t.used++;
            uint32_t chunk = index >> kChunkBits;
            assert(chunk < kMaxChunks);
            // Chunks are stored only under the mutex, so a relaxed check is enough; the release
            // store pairs with the acquire in At, so readers see constructed slots.
            if (!t.chunks[chunk].load(std::memory_order_relaxed))
                t.chunks[chunk].store(new Slot[kChunkSize], std::memory_order_release);
        }
    }
    Slot* slot = t.At(index);
    slot->object.store(this, std::memory_order_release);
    handle_ = {index, slot->gen.load(std::memory_order_relaxed)};
    t.live.fetch_add(1, std::memory_order_relaxed);
}

Object::~Object() {
    Table& t = table();
    Slot* slot = t.At(handle_.index);
    slot->object.store(nullptr, std::memory_order_release);
    uint32_t next = slot->gen.load(std::memory_order_relaxed) + 1;
    // After 0xFFFFFFFF the sum wraps to 0, which would make new handles null, so 1 is used.
    slot->gen.store(next == 0 ? 1 : next, std::memory_order_release);
    t.live.fetch_sub(1, std::memory_order_relaxed);
    // The index is recycled last, so a constructor that reuses it reads the advanced generation.
    std::lock_guard lock(t.mutex);
    t.freeList.push_back(handle_.index);
}

Object* Object::Resolve(Handle handle) {
    if (handle.gen == 0) return nullptr;
    Slot* slot = table().At(handle.index);
    if (!slot || slot->gen.load(std::memory_order_acquire) != handle.gen) return nullptr;
    return slot->object.load(std::memory_order_acquire);
}

size_t Object::LiveCount() { return table().live.load(std::memory_order_relaxed); }

void ThrowEmptyRef(const char* field, const char* type) {
    std::string what = field ? std::string("reference ") + field + " is empty"
                             : std::string("no ") + type + " where one is needed";
    throw AuthoringFault{what};
}

}  // namespace kd
