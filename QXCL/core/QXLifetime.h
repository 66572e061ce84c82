// Removal notices: whoever keeps a pointer to an object of the library across user actions
// (a window on a document object, a list element, a method) watches it, and hears once when
// the object is about to leave: freed, cut, moved into an undo item, rebuilt. The holder then
// lets go (a window closes) before the object goes, whatever path took it.
//
// Who raises the notice: a list that frees an element it owns (before it frees it), code that
// moves objects out of the document without freeing them, and, as the last net, every object
// of the library as it is destroyed (then already partly gone: the holder must not touch it).
#pragma once

#include <functional>
#include <memory>
#include <vector>

class TQXBasic;

// Announces that the object is about to leave; every watch on it hears, once. The object is
// still whole when this is called before it goes. Cheap while nothing is watched.
void QXAnnounceRemoval(const TQXBasic *object);

// Watches any number of objects; OnGone runs once for the first one announced of each (the
// watch forgets that object first, so the handler may watch others or free this watch).
class TQXWatch {
public:
    TQXWatch() = default;
    explicit TQXWatch(std::function<void(const TQXBasic *gone)> onGone);
    ~TQXWatch();
    TQXWatch(const TQXWatch &) = delete;
    TQXWatch &operator=(const TQXWatch &) = delete;

    std::function<void(const TQXBasic *gone)> OnGone;

    // Null is ignored; an object watched already is watched once.
    void Watch(const TQXBasic *object);
    void Forget(const TQXBasic *object);
    void ForgetAll();
    bool Watches(const TQXBasic *object) const;

    struct TState;

private:
    std::shared_ptr<TState> FState;
};

// A pointer that turns null when its object is announced gone; OnGone (when set) runs after.
template <class T> class TQXGuard {
public:
    TQXGuard() : FWatch([this](const TQXBasic *) { Gone(); }) {}
    explicit TQXGuard(T *object) : TQXGuard() { Set(object); }
    // A copy watches the same object; OnGone stays with each guard.
    TQXGuard(const TQXGuard &other) : TQXGuard() { Set(other.FObject); }
    TQXGuard &operator=(const TQXGuard &other)
    {
        Set(other.FObject);
        return *this;
    }
    TQXGuard &operator=(T *object)
    {
        Set(object);
        return *this;
    }

    std::function<void()> OnGone;

    void Set(T *object)
    {
        FWatch.ForgetAll();
        FObject = object;
        FWatch.Watch(object);
    }
    T *Get() const { return FObject; }
    operator T *() const { return FObject; }
    T *operator->() const { return FObject; }
    T &operator*() const { return *FObject; }

private:
    void Gone()
    {
        FObject = nullptr;
        if (OnGone)
            OnGone();
    }

    T *FObject = nullptr;
    TQXWatch FWatch;
};
