#include "toolkit/headless/headless_window.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pos::tk {
namespace {

struct ThreadQueue;

// A synchronous sender's answer, guarded by the sender's queue mutex.
struct Reply {
    std::intptr_t result = 0;
    bool done = false;
};

struct Item {
    WindowHandle target;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    Reply* reply = nullptr;                // null for a posted message
    std::shared_ptr<ThreadQueue> replyTo;  // the sender's queue, woken with the answer
};

struct ThreadQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> items;
    bool closed = false;  // the thread has ended
};

// Answers a sender (nothing for a posted message). The sender may return
// and drop its reply as soon as the lock is released.
void complete(Item& item, std::intptr_t result) {
    if (!item.reply) return;
    const std::shared_ptr<ThreadQueue> q = std::move(item.replyTo);
    std::lock_guard lock(q->mutex);
    item.reply->result = result;
    item.reply->done = true;
    q->changed.notify_all();
}

void releaseAll(std::deque<Item>& items) {
    for (Item& item : items) complete(item, 0);
    items.clear();
}

// The calling thread's queue; when the thread ends, senders still waiting
// on it get 0 and later sends to its windows fail.
//
// The queue is ended by a thread-specific key's destructor, not by a
// thread_local object's: with emulated TLS (mingw) the storage of thread_local
// objects may already be freed when their destructors run at thread exit.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue = std::make_shared<ThreadQueue>();
    ~QueueHolder() {
        std::deque<Item> left;
        {
            std::lock_guard lock(queue->mutex);
            queue->closed = true;
            left.swap(queue->items);
        }
        releaseAll(left);
    }
};

pthread_key_t queueKey() {
    static const pthread_key_t key = [] {
        pthread_key_t k{};
        (void)pthread_key_create(&k, [](void* holder) { delete static_cast<QueueHolder*>(holder); });
        return k;
    }();
    return key;
}

const std::shared_ptr<ThreadQueue>& threadQueue() {
    thread_local QueueHolder* holder = nullptr;  // trivial: safe at thread exit
    if (!holder) {
        holder = new QueueHolder;
        (void)pthread_setspecific(queueKey(), holder);
    }
    return holder->queue;
}

// The handle table. A handle names a slot and the slot's generation, which
// changes when the window goes: a stale handle never reaches the window
// that takes the slot later. Bit 0 is set, so no object address is a handle.
struct Slot {
    std::uint64_t generation = 1;
    HeadlessWindow* window = nullptr;
    std::shared_ptr<ThreadQueue> queue;
};

struct Table {
    std::mutex mutex;
    std::vector<Slot> slots;
    std::vector<std::size_t> free;
};

Table& table() {
    static Table t;
    return t;
}

constexpr unsigned kIndexBits = 16;
constexpr std::size_t kMaxSlots = std::size_t{1} << kIndexBits;

WindowHandle encode(std::size_t index, std::uint64_t generation) {
    const std::uintptr_t v = (static_cast<std::uintptr_t>(generation) << (kIndexBits + 1)) | (index << 1) | 1u;
    return WindowHandle{reinterpret_cast<void*>(v)};
}

// The slot a handle names while it is current; the table must be locked.
Slot* lookup(Table& t, WindowHandle h) {
    const auto v = reinterpret_cast<std::uintptr_t>(h.native);
    if ((v & 1u) == 0) return nullptr;
    const std::size_t index = (v >> 1) & (kMaxSlots - 1);
    if (index >= t.slots.size()) return nullptr;
    Slot& s = t.slots[index];
    if (!s.window || encode(index, s.generation) != h) return nullptr;
    return &s;
}

// Runs a queued message on the owner thread, if its window is still there.
void dispatch(Item& item) {
    HeadlessWindow* window = nullptr;
    {
        std::lock_guard lock(table().mutex);
        if (Slot* s = lookup(table(), item.target)) window = s->window;
    }
    // Only this thread retires its windows, so the window outlives the call.
    complete(item, window ? window->call(item.message, item.wParam, item.lParam) : 0);
}

std::atomic<int> quitCode{-1};

}  // namespace

HeadlessWindow::HeadlessWindow(Handler handler) : handler_(std::move(handler)) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    std::size_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        if (t.slots.size() >= kMaxSlots) return;  // no handle: sends to it fail
        index = t.slots.size();
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.window = this;
    s.queue = threadQueue();
    handle_ = encode(index, s.generation);
}

HeadlessWindow::~HeadlessWindow() { retire(); }

void HeadlessWindow::retire() {
    if (!handle_) return;
    const WindowHandle gone = handle_;
    handle_ = {};
    std::shared_ptr<ThreadQueue> queue;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        Slot* s = lookup(t, gone);
        if (!s) return;
        queue = std::move(s->queue);
        s->window = nullptr;
        ++s->generation;
        t.free.push_back(static_cast<std::size_t>(s - t.slots.data()));
    }
    // Messages already queued for it are dropped; their senders get 0.
    std::deque<Item> dropped;
    {
        std::lock_guard lock(queue->mutex);
        for (auto it = queue->items.begin(); it != queue->items.end();) {
            if (it->target == gone) {
                dropped.push_back(std::move(*it));
                it = queue->items.erase(it);
            } else {
                ++it;
            }
        }
    }
    releaseAll(dropped);
}

bool HeadlessWindow::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    return headless::pumpThreadUntil(done, limit);
}

void HeadlessWindow::pumpPending() {
    headless::pumpThreadUntil([] { return false; }, std::chrono::milliseconds(0));
}

namespace headless {

bool pumpThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::shared_ptr<ThreadQueue> q = threadQueue();
    std::unique_lock lock(q->mutex);
    for (;;) {
        while (!q->items.empty()) {
            Item item = std::move(q->items.front());
            q->items.pop_front();
            lock.unlock();
            dispatch(item);
            lock.lock();
        }
        lock.unlock();
        const bool finished = done();
        lock.lock();
        if (finished) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        q->changed.wait_until(lock, std::min(deadline, now + std::chrono::milliseconds(5)),
                              [&] { return !q->items.empty(); });
    }
}

bool isLive(WindowHandle window) {
    std::lock_guard lock(table().mutex);
    return lookup(table(), window) != nullptr;
}

std::intptr_t sendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    const std::shared_ptr<ThreadQueue>& mine = threadQueue();
    HeadlessWindow* receiver = nullptr;
    Reply reply;
    {
        // The message is queued while the table is locked, so a window
        // retired after the lookup finds it in its queue and answers it with
        // 0: the sender never waits on a window that is gone.
        std::lock_guard tableLock(table().mutex);
        Slot* s = lookup(table(), window);
        if (!s) return 0;
        if (s->queue == mine) {
            receiver = s->window;
        } else {
            std::lock_guard lock(s->queue->mutex);
            if (s->queue->closed) return 0;
            s->queue->items.push_back(Item{window, message, wParam, lParam, &reply, mine});
            s->queue->changed.notify_all();
        }
    }
    // On the owner thread the handler runs at once; only this thread can
    // retire the window meanwhile.
    if (receiver) return receiver->call(message, wParam, lParam);
    // While it waits, the sender still answers messages sent to its own
    // windows, as SendMessageW does, so two threads sending to each other
    // do not stop.
    std::unique_lock lock(mine->mutex);
    for (;;) {
        if (reply.done) return reply.result;
        auto it = mine->items.begin();
        while (it != mine->items.end() && !it->reply) ++it;
        if (it == mine->items.end()) {
            mine->changed.wait(lock);
            continue;
        }
        Item item = std::move(*it);
        mine->items.erase(it);
        lock.unlock();
        dispatch(item);
        lock.lock();
    }
}

bool postMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Queued under the table lock, as a send: a retired window drops it.
    std::lock_guard tableLock(table().mutex);
    Slot* s = lookup(table(), window);
    if (!s) return false;
    std::lock_guard lock(s->queue->mutex);
    if (s->queue->closed) return false;
    s->queue->items.push_back(Item{window, message, wParam, lParam, nullptr, nullptr});
    s->queue->changed.notify_all();
    return true;
}

void postQuitMessage(int exitCode) { quitCode = exitCode; }

}  // namespace headless

int takeHeadlessQuitCode() { return quitCode.exchange(-1); }

}  // namespace pos::tk
