#pragma once
// The Statistics panel of the title screen: the human's record (games played and won, bids made
// exactly, beaten and missed, the best game total, the current and best winning run) and a Reset that
// asks first. Shown and hidden by activating its panel; the confirmation sits over it.

#include <array>
#include <string>
#include <utility>

#include "game/frontend/dialog.h"
#include "game/rules/statistics.h"

namespace engine {
class Label;
}

namespace game {

class StatisticsDialog : public Dialog {
public:
    static constexpr std::size_t ROWS = 9;
    using Rows = std::array<std::pair<std::string, std::string>, ROWS>;

    // The panel's rows, caption and value, for a record.
    static Rows rows(const Statistics& s);

    // Reads the stored record into the value labels, then shows the panel.
    void show() override;
    // Hides the confirmation with the panel.
    void hide(bool notify = true) override;
    // Reset asks first; Yes clears the record and shows the zeros, No keeps it.
    void askReset();
    void onResetYes();
    void onResetNo();
    bool isConfirming() const;

    // Scene set-up.
    std::array<engine::Label*, ROWS> mValues{};
    engine::GameObject* mConfirm = nullptr;

private:
    void refresh();
};

}  // namespace game
