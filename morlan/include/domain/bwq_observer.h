/*
** The two content pages hand control to each other through this small
** observer pair: a page hides itself and notifies its subject; the other
** page, attached as observer, shows itself.
*/
#ifndef BWQ_OBSERVER_H
#define BWQ_OBSERVER_H

#include <cstdint>
#include <list>

class BwqSubject;

class BwqObserver {
public:
    virtual ~BwqObserver() = default;
    virtual void Update(BwqSubject *subject, std::intptr_t value) = 0;
};

class BwqSubject {
public:
    virtual ~BwqSubject() = default;

    // Observers are not owned; one attached twice is notified twice.
    void Attach(BwqObserver *observer) { observers.push_back(observer); }

    // Calls Update on every observer, in attach order, on this thread.
    virtual void Notify(std::intptr_t value)
    {
        for (BwqObserver *observer : observers)
            observer->Update(this, value);
    }

private:
    std::list<BwqObserver *> observers;
};

#endif
