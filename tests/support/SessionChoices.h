// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_SESSIONCHOICES_H
#define GVDECOR_TESTS_SESSIONCHOICES_H

// Where a random host session's choices come from: a seeded generator or a fuzzer's bytes.
// The same source replays the same session.
class SessionChoices
{
public:
    virtual ~SessionChoices() = default;

    // 0 .. n - 1.
    virtual int pick(int n) = 0;
    bool chance(int percent) { return pick(100) < percent; }
};

#endif
