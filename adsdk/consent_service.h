#pragma once
// The primary provider's consent service: gathers the player's consent (a form where the law asks for
// one) and then says whether ads may be requested.

#include <functional>
#include <optional>
#include <string>

namespace adsdk {

class ConsentService {
public:
    virtual ~ConsentService() = default;
    // Completion gets an error text, or none when gathering went through.
    virtual void gatherConsent(std::function<void(std::optional<std::string> error)> completion) = 0;
    virtual bool canRequestAds() const = 0;
};

}  // namespace adsdk
