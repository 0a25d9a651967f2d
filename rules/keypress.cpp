/*
 * Maps one key press to an action, keeping no state between calls.
 */
#include "rules/keypress.h"

#include "rules/round.h"

namespace mogu {

KeyAction keyAction(const KeyPress& press) {
    using Kind = KeyAction::Kind;
    if (press.modified)
        return {};
    if (press.key == "Enter" || press.key == " ") {
        if (press.repeat)
            return {Kind::Swallowed};
        return press.messageOpen ? KeyAction{Kind::CloseMessage} : KeyAction{};
    }
    const bool holeKey = press.key.size() == 1 && press.key[0] >= '1' && press.key[0] < '1' + Round::kHoles;
    // Tested before the repeat, so while the message is open even a held digit is not swallowed.
    if (!holeKey || press.messageOpen)
        return {};
    if (press.repeat)
        return {Kind::Swallowed};
    // Holes count from 0: "3" gives hole 2.
    return {Kind::Hole, press.key[0] - '1'};
}

} // namespace mogu
