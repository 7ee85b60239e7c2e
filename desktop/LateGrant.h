#pragma once

#include <functional>
#include <optional>
#include <utility>

// Something asked of the desktop that it grants later: a portal session, an
// inhibition of the screen saver. The answer may come after the run has
// stopped, or after a stop and a second Go asked once more, so that two grants
// arrive for one run. The first grant to arrive while it is wanted is kept;
// every other one is let go at once, and the kept one as soon as it is no
// longer wanted, so that none is left bound to the desktop.
template <typename Grant>
class LateGrant
{
public:
    using LetGo = std::function<void(const Grant &)>;

    explicit LateGrant(LetGo letGo) : m_letGo(std::move(letGo)) {}
    LateGrant(const LateGrant &) = delete;
    LateGrant &operator=(const LateGrant &) = delete;

    void want() { m_wanted = true; }
    // Lets go of the grant held, if any.
    void unwant()
    {
        m_wanted = false;
        if (!m_held)
            return;
        const Grant grant = std::move(*m_held);
        m_held.reset();
        m_letGo(grant);
    }

    bool wanted() const { return m_wanted; }
    // Wanted and not yet granted: a refusal calls for asking another way.
    bool awaited() const { return m_wanted && !m_held; }
    const std::optional<Grant> &held() const { return m_held; }

    // A grant arrived: kept, or let go at once. Says whether it was kept.
    bool arrived(Grant grant)
    {
        if (!awaited()) {
            m_letGo(grant);
            return false;
        }
        m_held = std::move(grant);
        return true;
    }

private:
    LetGo m_letGo;
    bool m_wanted = false;
    std::optional<Grant> m_held;
};
