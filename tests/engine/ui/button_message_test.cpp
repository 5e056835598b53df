#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/button_message.h"

using namespace engine;

namespace {
class Counter : public Component {
public:
    Counter() {
        named("onClick", [this] { ++clicks; });
    }
    int clicks = 0;
};
}  // namespace

TEST(ButtonMessage, ClickSendsTheNamedMessageToTheTargetUntilItIsGone) {
    World w;
    GameObject& target = w.createObject("GameScreen");
    Counter& counter = target.addComponent<Counter>();
    auto& button = w.createObject("card").addComponent<ButtonMessage>();

    EXPECT_EQ(button.send(), 0);  // no target yet
    button.setTarget(&target);
    EXPECT_EQ(button.send(), 1);
    EXPECT_EQ(counter.clicks, 1);

    // A click the target does not handle goes unanswered without an error line; a message sent
    // directly to no receiver is still reported.
    LogCapture log;
    button.setFunctionName("noSuchHandler");
    EXPECT_EQ(button.send(), 0);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(log.contains("noSuchHandler"));
    EXPECT_EQ(target.sendMessage("noSuchHandler"), 0);
    EXPECT_TRUE(log.contains("[error] sendMessage \"noSuchHandler\" has no receiver on GameScreen"));

    button.setFunctionName("onClick");
    w.destroy(target);
    EXPECT_EQ(button.target(), nullptr);
    EXPECT_EQ(button.send(), 0);
}
