#pragma once

// A random draw the way the book's hints make it: the POSIX generator
// (srand48/lrand48) is seeded with the current time in whole seconds, then
// drawn. Tests set a fixed seed so the order is the same on every run.
// NOTE: the generator is the process's one lrand48 state; engine thread only.
class ClockSeededDraw {
public:
    // Seeds the generator (the fixed seed if one is set, else the clock's
    // whole seconds) and returns its first value, 0 .. 2^31 - 1.
    long seedAndDraw();
    // The next value of the seeded generator.
    static long draw();

    void setFixedSeed(long seed);
    [[nodiscard]] bool hasFixedSeed() const { return fixed; }

private:
    bool fixed = false;
    long fixedSeed = 0;
};
