#pragma once
// A class-wide notification with any number of subscribers. Subscribing and unsubscribing swap the
// whole subscriber list in one atomic compare-and-swap, so they are safe from any thread; raising
// works on the list as it was when the raise began (a handler may unsubscribe itself).

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace game {

template <class... Args>
class AdNotification {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for unsubscribe.
    int subscribe(Handler handler) {
        const int id = mNextId.fetch_add(1) + 1;
        auto current = mList.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            next->push_back({id, handler});
            if (mList.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return id;
        }
    }
    void unsubscribe(int id) {
        auto current = mList.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
            if (mList.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }
    bool hasSubscribers() const { return !mList.load()->empty(); }
    std::size_t subscribers() const { return mList.load()->size(); }
    void raise(Args... args) const {
        const auto list = mList.load();
        for (const Entry& e : *list)
            if (e.handler) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> mList{std::make_shared<const List>()};
    std::atomic<int> mNextId{0};
};

}  // namespace game
