#pragma once
// A class-wide notification with any number of subscribers. Subscribing and unsubscribing replace
// the whole subscriber list (copy, change, swap), so they are safe from any thread; raising works on
// the list as it was when the raise began (a handler may unsubscribe itself). The swap is guarded by
// a short lock rather than an atomic shared pointer: this library's atomic shared pointer synchronises
// in a way ThreadSanitizer cannot see.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace game {

template <class... Args>
class AdNotification {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for unsubscribe.
    int subscribe(Handler handler) {
        std::lock_guard lock(mMutex);
        const int id = ++mNextId;
        auto next = std::make_shared<List>(*mList);
        next->push_back({id, std::move(handler)});
        mList = std::move(next);
        return id;
    }
    void unsubscribe(int id) {
        std::lock_guard lock(mMutex);
        auto next = std::make_shared<List>(*mList);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        mList = std::move(next);
    }
    bool hasSubscribers() const { return !current()->empty(); }
    std::size_t subscribers() const { return current()->size(); }
    void raise(Args... args) const {
        const auto list = current();
        for (const Entry& e : *list)
            if (e.handler) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<const List> current() const {
        std::lock_guard lock(mMutex);
        return mList;
    }
    mutable std::mutex mMutex;
    std::shared_ptr<const List> mList = std::make_shared<const List>();
    int mNextId = 0;
};

}  // namespace game
