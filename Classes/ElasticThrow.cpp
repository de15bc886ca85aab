/*
 * Throws a node along a movement delta and lets it settle with an elastic ease.
 */
#include "Classes/ElasticThrow.h"

#include "engine/actions/EaseElasticOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/scene/Node.h"

vesu::Point ElasticThrow::targetOf(const vesu::Point& from, const vesu::Point& delta) {
    // The added (1, 1) means a zero delta still moves the target by kReach on both axes.
    return from + (delta + vesu::Point(1, 1)) * kReach;
}

void ElasticThrow::launch(vesu::Node* node, const vesu::Point& delta, float seconds) {
    if (node) springTo(node, targetOf(node->getPosition(), delta), seconds);
}

void ElasticThrow::springTo(vesu::Node* node, const vesu::Point& to, float seconds) {
    if (node) node->runAction(vesu::EaseElasticOut::create(vesu::MoveTo::create(seconds, to), kPeriod));
}
