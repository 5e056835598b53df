#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

Component::~Component() {
    for (auto& r : mRoutines) *r.token = false;
    mRoutines.clear();
}

void Component::setEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    if (mGameObject) world().startStateChanged();
    if (!mGameObject || mDestroyed || !mGameObject->activeInHierarchy()) return;
    if (enabled) {
        if (!mAwoken) {
            world().awakeComponent(*this);
        } else {
            if (!mStarted) world().queueStart(*this);
            if (!mEnabledCalled) {
                mEnabledCalled = true;
                onEnable();
            }
        }
    } else if (mEnabledCalled) {
        mEnabledCalled = false;
        onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return mEnabled && !mDestroyed && mGameObject && mGameObject->activeInHierarchy();
}

namespace {

template <class Entries, class Key>
auto lowerBoundByName(Entries& entries, const std::string& name, Key key) {
    // Gives the first entry whose name is not less than the wanted one: the match, or the place
    // where an insertion keeps the order. With "alpha" and "color" stored, "blend" gives index 1.
    return std::lower_bound(entries.begin(), entries.end(), name,
                            [&](const auto& e, const std::string& n) { return key(e) < n; });
}

template <class V>
void putByName(std::vector<std::pair<std::string, V>>& table, std::string name, V value) {
    auto it = lowerBoundByName(table, name, [](const auto& e) -> const std::string& { return e.first; });
    if (it != table.end() && it->first == name)
        it->second = std::move(value);
    else
        table.emplace(it, std::move(name), std::move(value));
}

// The result points into the vector, so registering another property can invalidate it; use it
// before the table changes.
template <class V>
const V* findByName(const std::vector<std::pair<std::string, V>>& table, const std::string& name) {
    auto it = lowerBoundByName(table, name, [](const auto& e) -> const std::string& { return e.first; });
    return it != table.end() && it->first == name ? &it->second : nullptr;
}

}  // namespace

Component::NamedOp* Component::findNamed(const std::string& name) const {
    auto it = lowerBoundByName(mNamed, name, [](const auto& e) -> const std::string& { return e->name; });
    return it != mNamed.end() && (*it)->name == name ? it->get() : nullptr;
}

void Component::named(std::string name, std::function<void()> fn) {
    auto it = lowerBoundByName(mNamed, name, [](const auto& e) -> const std::string& { return e->name; });
    if (it != mNamed.end() && (*it)->name == name) {
        NamedOp& op = **it;
        if (op.running > 0) op.replaced.push_back(std::move(op.fn));  // it is running: keep it alive
        op.fn = std::make_unique<std::function<void()>>(std::move(fn));
        return;
    }
    auto op = std::make_unique<NamedOp>();
    op->name = std::move(name);
    op->fn = std::make_unique<std::function<void()>>(std::move(fn));
    mNamed.insert(it, std::move(op));
}

bool Component::callNamed(const std::string& name) {
    NamedOp* op = findNamed(name);
    return op && runNamed(*op);
}

bool Component::runNamed(NamedOp& op) {
    if (!op.fn || !*op.fn) return false;
    // Runs the entry's own function, without a copy: a replacement made meanwhile keeps this one in
    // `replaced` until the outermost call returns.
    std::function<void()>* fn = op.fn.get();
    ++op.running;
    (*fn)();
    if (--op.running == 0) op.replaced.clear();
    return true;
}

// A delayed call by name holds its operation's entry, which stays put for the component's life (the
// table never drops one), and is tagged with it, so that cancelling by name finds it without
// comparing names.
void Component::invoke(const std::string& name, double seconds) {
    if (mDestroyed) return;
    NamedOp* op = findNamed(name);
    if (!op) {
        logError("invoke: no operation named \"" + name + "\" on " + mGameObject->name());
        return;
    }
    World& w = world();
    w.scheduler().scheduleOwned(
        w.now() + std::max(0.0, seconds), [this, op] { runNamed(*op); }, mAlive.flag(), this, op);
}

void Component::invokeRepeating(const std::string& name, double seconds, double interval) {
    if (mDestroyed) return;
    NamedOp* op = findNamed(name);
    if (!op) {
        logError("invokeRepeating: no operation named \"" + name + "\" on " + mGameObject->name());
        return;
    }
    // Each run schedules the next before calling, so cancelInvoke from inside the call stops it. The
    // pending call owns the step; the step only sees itself weakly, so a cancelled chain is freed.
    // The next time counts from the time this run was due (a hold moves it), so the period keeps
    // to its grid instead of drifting with the frames.
    using Step = std::function<void()>;
    auto step = std::make_shared<Step>();
    std::weak_ptr<Step> weakStep = step;
    const double period = std::max(interval, FIXED_FRAME_SECONDS);
    *step = [this, op, period, weakStep] {
        std::shared_ptr<Step> self = weakStep.lock();
        if (!self) return;
        Scheduler& s = world().scheduler();
        s.scheduleOwned(
            s.runningDue() + period, [self] { (*self)(); }, mAlive.flag(), this, op);
        runNamed(*op);
    };
    World& w = world();
    w.scheduler().scheduleOwned(
        w.now() + std::max(0.0, seconds), [step] { (*step)(); }, mAlive.flag(), this, op);
}

// An empty name means every delayed call of this component (cancel) and the unnamed ones (isInvoking).
void Component::cancelInvoke(const std::string& name) {
    if (!mGameObject) return;
    if (name.empty()) {
        world().scheduler().cancelOwned(this);
        return;
    }
    if (const NamedOp* op = findNamed(name)) world().scheduler().cancelTagged(this, op);
}

void Component::cancelInvoke() {
    if (mGameObject) world().scheduler().cancelOwned(this);
}

bool Component::isInvoking(const std::string& name) const {
    if (!mGameObject || mDestroyed) return false;
    if (name.empty()) return world().scheduler().isPending(this, nullptr);
    const NamedOp* op = findNamed(name);
    return op && world().scheduler().isPending(this, op);
}

bool Component::isInvoking() const {
    return mGameObject && !mDestroyed && world().scheduler().isPending(this);
}

void Component::after(double seconds, std::function<void()> fn) {
    if (mDestroyed) return;
    World& w = world();
    w.scheduler().scheduleOwned(w.now() + std::max(0.0, seconds), std::move(fn), mAlive.flag(), this,
                                nullptr);
}

int Component::startRoutine(Routine routine) {
    if (!routine.valid() || mDestroyed) return 0;
    pruneRoutines();
    int id = mNextRoutineId++;
    auto token = std::make_shared<bool>(true);
    mRoutines.push_back(RunningRoutine{id, token, std::move(routine)});
    // Start through a local handle: the routine may start or stop other routines of this component.
    Routine::Handle h = mRoutines.back().routine.handle();
    h.promise().alive = token;
    h.promise().holder = this;
    h.resume();
    return id;
}

void Component::stopRoutine(int id) {
    for (auto& r : mRoutines)
        if (r.id == id) {
            *r.token = false;
            // The routine may be the one running now: its frame is released at the end of the frame.
            world().buryRoutine(std::move(r.routine));
        }
    pruneRoutines();
}

void Component::stopAllRoutines() {
    killRoutines();
}

// Finished routines can stay listed until a later startRoutine or stopRoutine prunes them, so the
// list's size would count too many.
std::size_t Component::runningRoutines() const {
    return static_cast<std::size_t>(std::count_if(mRoutines.begin(), mRoutines.end(),
                                                  [](const RunningRoutine& r) { return !r.routine.done(); }));
}

void Component::killRoutines() {
    if (mRoutines.empty()) return;  // most components run none: deactivating a table visits hundreds
    // A stopped routine never wakes again; its frame is released at the end of the frame, because the
    // caller may be that very routine.
    std::vector<RunningRoutine> routines;
    routines.swap(mRoutines);
    for (auto& r : routines) {
        *r.token = false;
        if (mGameObject) world().buryRoutine(std::move(r.routine));
    }
}

void Component::pruneRoutines() {
    std::erase_if(mRoutines, [](const RunningRoutine& r) { return r.routine.done(); });
}

void Component::floatProperty(std::string name, std::function<float()> get, std::function<void(float)> set) {
    putByName(mFloatProps, std::move(name), FloatProp{std::move(get), std::move(set)});
}

void Component::colorProperty(std::string name, std::function<Color()> get, std::function<void(Color)> set) {
    putByName(mColorProps, std::move(name), ColorProp{std::move(get), std::move(set)});
}

const Component::FloatProp* Component::findFloatProperty(const std::string& name) const {
    return findByName(mFloatProps, name);
}

const Component::ColorProp* Component::findColorProperty(const std::string& name) const {
    return findByName(mColorProps, name);
}

}  // namespace engine
