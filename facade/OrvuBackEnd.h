// The back-end client a facade drives, telling the facade when it is gone.
//
// The facade owns it and gives it back with Release. Its end comes at once when
// Release is called on an application thread (the network thread has been
// joined by then), or, when Release is called from inside one of its callbacks,
// once its network thread has left that callback and its loop. Either way no
// callback of the back end is running or will start when onGone runs, and the
// thread that runs it holds no lock of the object: the facade frees itself there.
#ifndef FACADE_ORVUBACKEND_H
#define FACADE_ORVUBACKEND_H

#include <functional>
#include <utility>

template <class Imp>
class COrvuBackEnd final : public Imp {
public:
    explicit COrvuBackEnd(std::function<void()> onGone) : m_onGone(std::move(onGone)) {}

protected:
    ~COrvuBackEnd() override
    {
        if (m_onGone) m_onGone();
    }

private:
    std::function<void()> m_onGone;
};

#endif
