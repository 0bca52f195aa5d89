// Object identity and liveness.
#include "Engine/Core/Object.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace Engine {
namespace {
std::atomic<uint64_t> gNextInstanceId{1}; // runtimes on other threads make objects too

// Liveness records come from slabs of a few thousand, so that the records a frame reads (one per
// handle it follows, thousands in a battle) lie together in the cache rather than one per line
// among the objects. Each thread keeps its own list of free records; slabs last as long as the
// process, since a record may be let go on another thread than the one that made it.
struct FreeRecord {
    FreeRecord* next;
};
constexpr std::size_t kRecordSize = sizeof(Liveness) > sizeof(FreeRecord) ? sizeof(Liveness) : sizeof(FreeRecord);
constexpr std::size_t kRecordAlign = alignof(Liveness) > alignof(FreeRecord) ? alignof(Liveness) : alignof(FreeRecord);
constexpr std::size_t kRecordsPerSlab = 4096;
thread_local FreeRecord* gFreeRecords = nullptr;

FreeRecord* NewSlab() {
    static std::mutex mutex;
    static auto* slabs = new std::vector<std::unique_ptr<std::byte[]>>; // never freed: see above
    auto slab = std::make_unique<std::byte[]>(kRecordsPerSlab * kRecordSize);
    std::byte* first = slab.get();
    {
        std::lock_guard lock(mutex);
        slabs->push_back(std::move(slab));
    }
    FreeRecord* head = nullptr;
    for (std::size_t i = kRecordsPerSlab; i-- > 0;) {
        auto* record = reinterpret_cast<FreeRecord*>(first + i * kRecordSize);
        record->next = head;
        head = record;
    }
    return head;
}
} // namespace

// Under AddressSanitizer every record is its own allocation again, so that a handle reading a
// record already let go is caught.
#if defined(__SANITIZE_ADDRESS__)
#define SKIRMISH_POOLED_RECORDS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKIRMISH_POOLED_RECORDS 0
#endif
#endif
#ifndef SKIRMISH_POOLED_RECORDS
#define SKIRMISH_POOLED_RECORDS 1
#endif

void* Liveness::operator new(std::size_t size) {
    static_assert(kRecordSize % kRecordAlign == 0 && kRecordAlign <= alignof(std::max_align_t));
    if constexpr (!SKIRMISH_POOLED_RECORDS) return ::operator new(size);
    if (!gFreeRecords) gFreeRecords = NewSlab();
    FreeRecord* record = gFreeRecords;
    gFreeRecords = record->next;
    return record;
}

void Liveness::operator delete(void* record) {
    if constexpr (!SKIRMISH_POOLED_RECORDS) return ::operator delete(record);
    auto* free = static_cast<FreeRecord*>(record);
    free->next = gFreeRecords;
    gFreeRecords = free;
}

void Liveness::Release() {
    if (--refs == 0) delete this;
}

Object::Object() : _liveness(new Liveness), _instanceId(gNextInstanceId++) {}

Object::~Object() {
    _liveness->alive = false;
    _liveness->Release();
}

} // namespace Engine
