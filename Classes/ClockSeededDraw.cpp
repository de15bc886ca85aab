/*
 * Draws from the POSIX generator after seeding it; unless a seed is fixed, calls within one second
 * return the same value.
 */
#include "Classes/ClockSeededDraw.h"

#include <cstdlib>
#include <ctime>

long ClockSeededDraw::seedAndDraw() {
    srand48(fixed ? fixedSeed : static_cast<long>(std::time(nullptr)));
    return draw();
}

long ClockSeededDraw::draw() {
    return lrand48();
}

void ClockSeededDraw::setFixedSeed(long seed) {
    fixed = true;
    fixedSeed = seed;
}
